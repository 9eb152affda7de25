// The developer tools' storage switches: with them on, finishing an exercise neither records a result
// nor removes the saved exercise, in memory or in the preferences file.
#include <gtest/gtest.h>

#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "services/service_env.h"

namespace {

using tw::MathResults;
using tw::MathSession;

struct SwitchEnv {
    twtest::ServiceEnv env;
    std::unique_ptr<tw::ServiceHost> host = std::make_unique<tw::ServiceHost>(env.options());
    SwitchEnv() { MathSession::suppress_persist = MathResults::suppress_persist = false; }
    ~SwitchEnv() { MathSession::suppress_persist = MathResults::suppress_persist = false; }
    tw::Prefs& prefs() { return *host->prefs(); }
};

TEST(MathStorageSwitches, SuppressedAppendRecordsNothing) {
    SwitchEnv s;
    MathResults::suppress_persist = true;
    EXPECT_FALSE(MathResults::append("Add", 5, 42.0, 1).has_value());
    EXPECT_FALSE(s.prefs().has_key("DataResultNumberAdd5Index0"));
    EXPECT_FALSE(s.env.user.exists("tintwise.cfg"));
    // Switched off again, the same call records under the first index.
    MathResults::suppress_persist = false;
    EXPECT_EQ(MathResults::append("Add", 5, 42.0, 1), 0);
    EXPECT_TRUE(s.prefs().has_key("DataResultNumberAdd5Index0"));
}

TEST(MathStorageSwitches, SuppressedClearKeepsTheSavedExercise) {
    SwitchEnv s;
    s.prefs().set_string("MathSession_Add_5_1", "kept");
    ASSERT_TRUE(s.prefs().save());
    std::string file = s.env.user.read("tintwise.cfg");
    MathSession::suppress_persist = true;
    MathSession::clear("Add", 5);
    EXPECT_EQ(s.prefs().get_string("MathSession_Add_5_1"), "kept");
    EXPECT_EQ(s.env.user.read("tintwise.cfg"), file);
    MathSession::suppress_persist = false;
    MathSession::clear("Add", 5);
    EXPECT_FALSE(s.prefs().has_key("MathSession_Add_5_1"));
}

}  // namespace
