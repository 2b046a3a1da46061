/*
 * Checks that a device identifier is made on first request, stored in the preferences and returned
 * from there while the stored value is well formed.
 */
#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DeviceId.h"

using namespace spin;

TEST(DeviceIdentifier, IsMadeOnceAndKeptInThePreferences) {
    Engine::reset();
    Prefs::close();
    const std::string id = DeviceId::get(keys::deviceId);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceId::get(keys::deviceId), id);
    EXPECT_EQ(keys::deviceId.get(), id);

    // A damaged stored value is replaced, not sent.
    keys::deviceId.set("../x y");
    // The value just set has neither the length nor the digits checked above.
    const std::string fresh = DeviceId::get(keys::deviceId);
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(keys::deviceId.get(), fresh);
    Prefs::close();
}
