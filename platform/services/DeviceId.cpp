/*
 * Returns the id stored in the preferences, or draws a new one from the random device and stores
 * it when the stored text is not 32 lowercase hexadecimal digits.
 */
#include "platform/services/DeviceId.h"

#include <random>

#include "platform/prefs/Prefs.h"

namespace spin {

namespace {
bool wellFormed(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
} // namespace

std::string DeviceId::get(std::string_view key) {
    std::string id = Prefs::getString(key);
    if (wellFormed(id)) return id;
    std::random_device entropy;
    static constexpr char digits[] = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 8; ++i) {
        const unsigned v = entropy();
        // Eight draws of four digits make 32, lowest bits first: 0x1a2b adds "b2a1".
        for (int k = 0; k < 4; ++k) id += digits[(v >> (k * 4)) & 15];
    }
    Prefs::setString(key, id);
    return id;
}

} // namespace spin
