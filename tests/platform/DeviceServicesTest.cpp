/*
 * Checks that the device identifier is 32 lowercase hex digits, is made once and then read back
 * from the preferences, and is made anew when the stored text does not have that form.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DeviceId.h"

using namespace spin;

TEST(DeviceIdentifier, IsMadeOnceAndKeptInThePreferences) {
    Engine::reset();
    Prefs::close();
    const std::string id = DeviceId::get();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceId::get(), id);
    EXPECT_EQ(Prefs::getString(DeviceId::key), id);

    // A damaged stored value is replaced, not sent.
    Prefs::setString(DeviceId::key, "../x y");
    const std::string fresh = DeviceId::get();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(Prefs::getString(DeviceId::key), fresh);
    Prefs::close();
}
