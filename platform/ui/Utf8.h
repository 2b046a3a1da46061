#pragma once
// UTF-8 helpers for interface text: decoding one code point at a time,
// counting code points and finding byte offsets. Malformed bytes decode as
// U+FFFD one byte at a time, so bad text never stops a loop.
#include <cstddef>
#include <string>
#include <string_view>

namespace spin::utf8 {

// Decodes the code point starting at byte `i` and moves `i` past it.
char32_t next(std::string_view s, std::size_t& i);
// Number of code points in `s`.
std::size_t length(std::string_view s);
// Byte offset of code point number `index` (the end of `s` when past it).
std::size_t offsetOf(std::string_view s, std::size_t index);
// Appends the UTF-8 encoding of `c` to `out`.
void append(std::string& out, char32_t c);

} // namespace spin::utf8
