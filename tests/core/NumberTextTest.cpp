// Amounts on the screens group their digits in threes.
#include <gtest/gtest.h>

#include <climits>

#include "core/NumberText.h"

using namespace spin;

// Checks that amounts get a comma between each group of three digits, for whole numbers up to both
// ends of long long and for numbers already written as text. The minus sign goes after the dollar
// sign and is not counted as a digit.
TEST(NumberText, DigitsGroupInThreesFromTheRight) {
    const struct {
        long long value;
        const char* money;
    } cases[] = {
        {0, "$0"},
        {7, "$7"},
        {999, "$999"},
        {1000, "$1,000"},
        {12990, "$12,990"},
        {100000, "$100,000"},
        {1234567, "$1,234,567"},
        {-4500, "$-4,500"},
        {LLONG_MAX, "$9,223,372,036,854,775,807"},
        {LLONG_MIN, "$-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText::money(c.value), c.money) << c.value;
    EXPECT_EQ(numberText::grouped(28800), "28,800");
    // Five bytes hold four characters and the ending zero, so "x123,456" is cut to "x123".
    char tiny[5];
    EXPECT_EQ(numberText::format(tiny, sizeof tiny, "x", 123456), "x123") << "a short buffer is cut, never overrun";
}

TEST(NumberText, AWrittenNumberGroupsOnlyItsWholePart) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"600", "600"}, {"12000", "12,000"}, {"12000.5", "12,000.5"}, {"0.125", "0.125"}, {"-1500", "-1,500"}, {"", ""},
    };
    // Digits after the point are copied as they stand, so "12000.5" becomes "12,000.5", and empty
    // text stays empty.
    for (const auto& c : cases) EXPECT_EQ(numberText::groupedDecimal(c.in), c.out) << c.in;
}
