#pragma once
// The standard easing curves. Each maps progress t in 0..1 to an eased
// progress that starts at 0 and ends at 1; back and elastic curves leave
// 0..1 on the way (overshoot), bounce curves touch the ends several times.
#include <string_view>

namespace spin {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Number of curves; Ease values run from 0 to easeCount - 1.
inline constexpr int easeCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress of `t` (meant for 0..1) along `ease`.
float applyEase(Ease ease, float t);

// The curve's name as written in content files ("linear", "outExpo", "inOutBack" ...).
std::string_view easeName(Ease ease);
// Parses a curve name, ignoring case and an optional "ease" prefix ("easeOutQuad",
// "OUTQUAD"); false (and `out` untouched) for an unknown name.
bool easeFromName(std::string_view name, Ease& out);

} // namespace spin
