// libFuzzer target: the stored-value readers over a preferences file of any
// bytes. The input becomes prefs.db in a folder of this process's own; the store
// opens it (checking, moving aside or keeping it in memory), then every reader
// the game uses runs over it, including the roster's unlock statuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "roster/PlayerPresfManager.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("fuzz-prefs-" + std::to_string(::getpid()));
    static const bool quiet = (spin::Log::setQuiet(true), true);
    (void)quiet;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path file = dir / spin::Prefs::fileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    spin::Prefs::open(file.string());
    for (const char* key : {"currentLevel", "loopCount", "money", "bestScore", "home", "TouchpadValue", "PlayerName",
                            "selectedPlayer", "consecutiveDay", "receivedRewardDayNum", "PlayerStats_1"}) {
        (void)spin::Prefs::getInt(key, 1);
        (void)spin::Prefs::getFloat(key, 0.5f);
        (void)spin::Prefs::getString(key, "x");
        (void)spin::Prefs::hasKey(key);
    }
    spin::PlayerPresfManager::Init(8);
    for (int i = 0; i < 8; ++i) (void)spin::PlayerPresfManager::Prefs_GetPlayerStats(i);
    (void)spin::PlayerPresfManager::Prefs_Selected_Player_Num();
    (void)spin::PlayerPresfManager::Prefs_ConsecutiveDay();
    spin::Prefs::setInt("money", 1); // a save after reading must work or fail softly
    spin::Prefs::close();
    return 0;
}
