/*
 * Turns the stored upgrade values into race figures and offline pay, reading and limiting the keys
 * afresh on each call, so nothing is cached between a purchase and its effect.
 */
#include "home/UpgradeEffects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "core/StoredKeys.h"

namespace spin {
namespace {
// A stored top speed of 90 reads as 120 and one of 200 as 180.
float stored(const UpgradeKeys& keys, float base) {
    return std::clamp(static_cast<float>(keys.currentValue.get()), base, UpgradeEffects::bound(keys));
}
} // namespace

float UpgradeEffects::topSpeedValue() {
    return stored(keys::topSpeed, baseTopSpeed);
}

float UpgradeEffects::boostPowerValue() {
    return stored(keys::boostPower, baseBoostPower);
}

float UpgradeEffects::earningAmountValue() {
    // No bound: the rate only grows with what the player pays for it.
    return std::max(static_cast<float>(keys::earningAmount.currentValue.get()), 0.0f);
}

int UpgradeEffects::topSpeedFor(int topSpeed) {
    return static_cast<int>(std::lround(static_cast<double>(topSpeed) * topSpeedValue() / baseTopSpeed));
}

float UpgradeEffects::accellerationFor(float accelleration) {
    return accelleration * boostPowerValue() / baseBoostPower;
}

int UpgradeEffects::offlineEarnings(int minutes) {
    if (minutes <= 0) return 0;
    // 50 minutes at a rate of 650 come to 541.67, paid as 541.
    const long double pay = static_cast<long double>(minutes) * earningAmountValue() / 60;
    return static_cast<int>(std::min<long double>(std::floor(pay), INT_MAX / 2));
}

float UpgradeEffects::bound(const UpgradeKeys& stored) {
    // Matched by address, so a copy of the key struct would get no bound.
    if (&stored == &keys::topSpeed) return maxTopSpeed;
    if (&stored == &keys::boostPower) return maxBoostPower;
    return std::numeric_limits<float>::infinity();
}

} // namespace spin
