#pragma once
// This installation's device identifier: 32 random hexadecimal digits made
// the first time it is asked for and kept in the stored preferences, so it
// stays the same across runs and says nothing about the machine it runs on.
#include <string>
#include <string_view>

namespace spin {

class DeviceId {
public:
    // The identifier stored under `key`, made and stored on first use.
    static std::string get(std::string_view key);
};

} // namespace spin
