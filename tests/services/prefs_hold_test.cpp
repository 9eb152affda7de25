// Held preferences: while saves are held nothing reaches the file, not even the save when the store
// ends; the changes stay readable in memory.
#include <gtest/gtest.h>

#include "service_env.h"
#include "services/prefs/prefs.h"

namespace {

TEST(PrefsHold, HeldSavesLeaveTheFileAsItWas) {
    twtest::ServiceEnv env;
    env.user.write("tintwise.cfg", "[prefs]\nselectedNumber=3\n");
    {
        tw::Prefs prefs;
        prefs.hold_saves(true);
        prefs.set_int("selectedNumber", 603);
        prefs.set_string("selectedOperation", "Fra");
        EXPECT_FALSE(prefs.save());
        EXPECT_TRUE(prefs.is_changed());
        EXPECT_EQ(prefs.get_int("selectedNumber"), 603);
        EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nselectedNumber=3\n");
    }  // the closing save is held too
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nselectedNumber=3\n");
}

TEST(PrefsHold, ReleasedSavesWriteWhatChangedMeanwhile) {
    twtest::ServiceEnv env;
    tw::Prefs prefs;
    prefs.hold_saves(true);
    prefs.set_int("a", 1);
    EXPECT_FALSE(prefs.save());
    EXPECT_FALSE(env.user.exists("tintwise.cfg"));
    prefs.hold_saves(false);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\na=1\n");
}

}  // namespace
