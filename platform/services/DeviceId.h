#pragma once
// This installation's device identifier: 32 random hexadecimal digits made
// the first time it is asked for and kept in the stored preferences, so it
// stays the same across runs and says nothing about the machine it runs on.
#include <string>

namespace spin {

class DeviceId {
public:
    // The stored identifier, made and stored on first use.
    static std::string get();
    // The preferences key that holds it.
    static constexpr const char* key = "DeviceUniqueIdentifier";
};

} // namespace spin
