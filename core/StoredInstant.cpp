/*
 * Turns an instant into decimal text and back, accepting on reading only text that is a number
 * from its first character to its last.
 */
#include "core/StoredInstant.h"

#include <charconv>
#include <string>

#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace spin {

std::optional<long long> StoredInstant::read(const TextKey& key) {
    if (!Prefs::hasKey(key)) return std::nullopt;
    const std::string text = key.get();
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character that is no digit, so "12ab" yields
    // 12 and only the end check rejects it.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        Log::info("Stored \"" + std::string(key.name) + "\" \"" + text + "\" is not a time; it is left out");
        return std::nullopt;
    }
    return value;
}

void StoredInstant::write(const TextKey& key, long long utcSeconds) {
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, utcSeconds);
    // to_chars writes no terminating null, so the length is taken from end.
    key.set(std::string_view(text, static_cast<std::size_t>(end - text)));
}

} // namespace spin
