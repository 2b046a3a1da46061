/*
 * Signs in to the games service, loads its achievements and passes progress reports on. start()
 * asks, ProcessAuthentication() takes the answer and SetupAchievements() matches the service's
 * entries to the configured ids. IsAuthenticated is class-level, so while it is true a later
 * component skips the sign-in and the loading with it.
 */
#include "services/Achievement.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "services/LocalGCManager.h"

namespace spin {
namespace {

std::string percentText(double p) {
    char buf[32];
    // %g drops trailing zeros: 50.0 becomes "50" and 12.5 stays "12.5".
    std::snprintf(buf, sizeof buf, "%g", p);
    return buf;
}

} // namespace

void Achievement::awake() {
    // The first component stays registered; a second one does not replace it.
    if (instance && instance.get() != this) return;
    instance = this;
}

void Achievement::start() {
    if (IsAuthenticated || !LocalGCManager::platformSignsIn()) return;
    // The answer may come after this component is destroyed, so the callback tests a Ref.
    Ref<Achievement> self = this;
    GamesService::current().authenticate([self](bool ok) {
        if (self) self->ProcessAuthentication(ok);
    });
}

void Achievement::onDestroy() {
    // A component that was never registered must not clear the registered one.
    if (instance.get() == this) instance.reset();
}

void Achievement::ProcessAuthentication(bool success) {
    if (!success) {
        Log::info("Authentication failed");
        return;
    }
    IsAuthenticated = true;
    Log::info("Achievement Authentication successful");
    Log::info(LocalGCManager::userReport(GamesService::current().localPlayer()));
    SetupAchievements();
}

std::vector<std::string> Achievement::describeLoaded(const std::vector<GameAchievement>& loaded) {
    if (loaded.empty()) return {"No achievements returned"};
    std::string list = "My achievements:\n";
    for (const GameAchievement& a : loaded)
        list += "\t" + a.id + " " + percentText(a.percentCompleted) + " " + (a.completed ? "true" : "false") + " " +
                a.lastReportedDate + "\n";
    return {"Got " + std::to_string(loaded.size()) + " achievement instances", list};
}

void Achievement::SetupAchievements() {
    achievements.resize(acheivementsID.size());
    Ref<Achievement> self = this;
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        // Starts as a blank entry holding just the id, and stays so if the service returns no
        // match.
        achievements[i] = GameAchievement{};
        achievements[i].id = acheivementsID[i];
        GamesService::current().loadAchievements([self](const std::vector<GameAchievement>& loaded) {
            for (const std::string& line : describeLoaded(loaded)) Log::info(line);
            // The answer is logged even when the component is gone; the entries need it alive.
            if (!self) return;
            // Each answer is matched against all entries, so the order in which answers arrive
            // does not matter.
            for (GameAchievement& mine : self->achievements)
                for (const GameAchievement& a : loaded)
                    if (a.id == mine.id) mine = a;
        });
    }
}

void Achievement::ReportProgress(const std::string& id, std::int64_t progress) {
    if (!IsAuthenticated) {
        Log::info("Failed: User not authenticated!");
        return;
    }
    GamesService::current().reportProgress(id, static_cast<double>(progress), [](bool ok) {
        Log::info(ok ? "Reported score successfully" : "Failed to report score");
    });
}

} // namespace spin
