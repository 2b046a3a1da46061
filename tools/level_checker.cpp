// Checks the game's level files: level_checker [--levels DIR] [--no-play] [FILE...]
// Prints one line per problem and exits with 1 when there is any (2 when the
// command line is wrong), 0 and one summary line when every level is sound.
// A folder's levels are also played through by the autopilot (testing/LevelPlay):
// a level it cannot finish is a problem.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelChecker.h"
#include "platform/core/Log.h"
#include "testing/LevelPlay.h"

int main(int argc, char** argv) {
    CLI::App app{"Checks level files for content a player could not get through"};
    std::string dir = spin::defaultLevelsDir();
    std::vector<std::string> files;
    app.add_option("--levels", dir, "folder of level files (levelNN.json)");
    app.add_option("files", files, "check these files instead of a folder");
    bool noPlay = false;
    app.add_flag("--no-play", noPlay, "leave out playing each level of the folder through");
    CLI11_PARSE(app, argc, argv);

    spin::Log::setQuiet(true); // the pieces' own build logs are not problems
    spin::registerGameScenes(dir);
    std::vector<std::string> problems;
    if (files.empty()) {
        problems = spin::LevelChecker::checkFolder(dir);
        if (!noPlay)
            for (std::string& line : spin::playFolder(dir)) problems.push_back(std::move(line));
    } else {
        for (const std::string& f : files)
            for (std::string& line : spin::LevelChecker::checkFile(f)) problems.push_back(std::move(line));
    }
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    if (!problems.empty()) return 1;
    std::printf("level_checker: %zu level file(s) sound\n",
                files.empty() ? spin::levelFiles(dir).size() : files.size());
    return 0;
}
