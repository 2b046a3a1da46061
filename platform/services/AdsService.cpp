/*
 * Holds the process's one ads service in a function-local static. current() fills an empty slot
 * with the local service, so install(nullptr) takes effect at the next call.
 */
#include "platform/services/AdsService.h"

#include "platform/services/LocalAdsService.h"

namespace spin {
namespace {
std::unique_ptr<AdsService>& slot() {
    static std::unique_ptr<AdsService> service;
    return service;
}
} // namespace

AdsService& AdsService::current() {
    if (!slot()) slot() = std::make_unique<LocalAdsService>();
    return *slot();
}

void AdsService::install(std::unique_ptr<AdsService> service) {
    // The old service is destroyed here, so references taken from current() before this end with
    // it.
    slot().reset();
    slot() = std::move(service);
}

} // namespace spin
