/*
 * Holds the process's one games service in a function-local static. current() builds the local
 * service whenever the slot is empty, at first use or after install(nullptr).
 */
#include "platform/services/GamesService.h"

#include "platform/services/LocalGamesService.h"

namespace spin {
namespace {
std::unique_ptr<GamesService>& slot() {
    static std::unique_ptr<GamesService> service;
    return service;
}
} // namespace

GamesService& GamesService::current() {
    if (!slot()) slot() = std::make_unique<LocalGamesService>();
    return *slot();
}

void GamesService::install(std::unique_ptr<GamesService> service) {
    // References taken from current() before this end with the old service.
    slot().reset();
    slot() = std::move(service);
}

} // namespace spin
