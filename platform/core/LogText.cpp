/*
 * Escapes the first maxBytes of the input byte by byte, so the limit counts input bytes and the
 * result can be longer.
 */
#include "platform/core/LogText.h"

namespace spin {

std::string LogText::clean(std::string_view text, std::size_t maxBytes) {
    static constexpr char hex[] = "0123456789abcdef";
    const std::string_view shown = text.substr(0, maxBytes);
    std::string out;
    out.reserve(shown.size() + 24);
    for (char ch : shown) {
        const auto c = static_cast<unsigned char>(ch);
        // Doubled, so a literal \x0a in the input stays distinct from an escaped newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += ch;
        }
    }
    if (shown.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace spin
