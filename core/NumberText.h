#pragma once
// Amounts as the screens show them: the digits of the whole part in groups
// of three ("$12,990", "+1,500", "$12,000/hr"), so that large sums read at a glance.
#include <cstddef>
#include <string>
#include <string_view>

namespace spin::numberText {

// `prefix` then `value` grouped, written into `buf` (no allocation: per-frame
// labels use it); the view points into `buf`. 32 bytes hold any value.
std::string_view format(char* buf, std::size_t size, std::string_view prefix, long long value);
// "12,990".
std::string grouped(long long value);
// "$12,990".
std::string money(long long value);
// The whole part of a number already written out, grouped: "12000.5" -> "12,000.5".
std::string groupedDecimal(std::string_view number);

} // namespace spin::numberText
