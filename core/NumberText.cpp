/*
 * Groups digits by counting how many are still to come, and puts a comma wherever that number is a
 * multiple of three. grouped() and money() wrap format() with a local buffer and copy the result
 * into a string before the buffer goes away.
 */
#include "core/NumberText.h"

#include <charconv>

namespace spin::numberText {

// Output that doesn't fit is cut at `size`, with no terminating zero. A minus sign follows the
// prefix: "$" with -1500 gives "$-1,500".
std::string_view format(char* buf, std::size_t size, std::string_view prefix, long long value) {
    std::size_t n = prefix.copy(buf, size);
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    if (ec != std::errc()) return {buf, n};
    const char* d = digits;
    if (*d == '-') {
        if (n < size) buf[n++] = '-';
        ++d;
    }
    const auto count = static_cast<std::size_t>(end - d);
    for (std::size_t i = 0; i < count && n < size; ++i) {
        // For 12990 the count is 5, so the comma comes before index 2, where three digits remain.
        if (i > 0 && (count - i) % 3 == 0) {
            if (n + 2 > size) break; // no room for the comma and a digit after it
            buf[n++] = ',';
        }
        buf[n++] = d[i];
    }
    return {buf, n};
}

std::string grouped(long long value) {
    char buf[32];
    return std::string(format(buf, sizeof buf, "", value));
}

std::string money(long long value) {
    char buf[32];
    return std::string(format(buf, sizeof buf, "$", value));
}

std::string groupedDecimal(std::string_view number) {
    std::size_t start = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
    std::size_t end = start;
    while (end < number.size() && number[end] >= '0' && number[end] <= '9') ++end;
    std::string out(number.substr(0, start));
    for (std::size_t i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0) out += ',';
        out += number[i];
    }
    out += number.substr(end);
    return out;
}

} // namespace spin::numberText
