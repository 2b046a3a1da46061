/*
 * Adds and multiplies with overflow-checking builtins, choosing the int limit from the signs of
 * the operands.
 */
#include "core/Saturating.h"

#include <climits>

namespace spin {

int Saturating::add(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum overflows only when both operands have the same sign, so b alone gives the direction.
    return b > 0 ? INT_MAX : INT_MIN;
}

int Saturating::mul(int a, int b) {
    int out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    // Equal signs mean the true product is positive; a zero operand never gets here.
    return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

} // namespace spin
