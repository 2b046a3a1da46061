#pragma once
// Whole-number sums that stop at the ends of int instead of wrapping: money and
// level numbers grow for as long as someone plays, and a wrap would turn a
// fortune negative (and is undefined behaviour besides).
namespace spin {

class Saturating {
public:
    static int add(int a, int b);
    static int mul(int a, int b);
    // The whole part of v, held to the range of int (0 for NaN).
    static int toInt(double v);
};

} // namespace spin
