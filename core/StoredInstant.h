#pragma once
// An instant kept in the stored preferences: UTC seconds since 1970 written
// as decimal text (an int key would end in 2038 and cannot hold a clock set
// a century off).
#include <optional>

namespace spin {

struct TextKey;

class StoredInstant {
public:
    // The instant stored under `key`; nothing when absent or, with one log line, not a number.
    static std::optional<long long> read(const TextKey& key);
    static void write(const TextKey& key, long long utcSeconds);
};

} // namespace spin
