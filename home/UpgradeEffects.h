#pragma once
// What the three upgrade cards give. Top speed scales the top's forward speed
// by its value / 120 and boost power the strength of its drive bursts by its
// value / 6; earning amount is the offline rate, its value per hour paid by
// the whole minute. At level 1 (120 mph, 6.0 Gs, $600/hr) each gives the
// game's base figures. Speed and boost stop at a bound that keeps every level
// winnable (and still losable); a card at its bound says MAX and sells no
// more, so it never shows a value the race does not give.
namespace spin {

struct UpgradeKeys;

class UpgradeEffects {
public:
    // The values shown at level 1, and stored under the "...CurrentValue" keys.
    static constexpr float baseTopSpeed = 120;
    static constexpr float baseBoostPower = 6;
    static constexpr float baseEarningAmount = 600;
    // The highest values sold (level 4 of each with the default increments):
    // with both there the autopilot still finishes all twelve levels and a run
    // that never steers still loses each (the level tests play it).
    static constexpr float maxTopSpeed = 180;
    static constexpr float maxBoostPower = 36;

    // The stored values, kept between their level-1 value and their bound.
    static float topSpeedValue();
    static float boostPowerValue();
    static float earningAmountValue();

    // The top's forward speed target for a base of `topSpeed` (200 in the scenes).
    static int topSpeedFor(int topSpeed);
    // The drive bursts' base acceleration for a base of `accelleration` (50 in the scenes).
    static float accellerationFor(float accelleration);
    // Money for `minutes` whole minutes away at the earning card's rate, rounded
    // down; never more than half the largest int, so that its double fits too.
    static int offlineEarnings(int minutes);

    // The highest value the upgrade stored under `stored` sells (none for earning amount).
    static float bound(const UpgradeKeys& stored);
    // A card at this value sells no more.
    static bool atBound(const UpgradeKeys& stored, float value) { return value >= bound(stored); }
};

} // namespace spin
