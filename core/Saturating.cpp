/*
 * Tries the exact operation first and picks an end of int only on overflow.
 */
#include "core/Saturating.h"

#include <climits>
#include <cmath>

namespace spin {

int Saturating::add(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum overflows only when both operands share a sign, so b's sign decides.
    return b > 0 ? INT_MAX : INT_MIN;
}

int Saturating::mul(int a, int b) {
    int out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

int Saturating::toInt(double v) {
    if (std::isnan(v)) return 0;
    // Range is checked before the cast, which is undefined outside int.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::trunc(v));
}

} // namespace spin
