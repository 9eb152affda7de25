// Math sessions: one unfinished exercise per operation, number and order mode in the preferences.
#include "core/math/math_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "services/game_data.h"
#include "services/service_env.h"

namespace {

using tw::MathExample;
using tw::MathSession;

// Each row is a, b, c and the operator. With six examples, done may range from 0 to 5.
const std::vector<MathExample> SIX = {{0, 5, 5, "+"}, {1, 4, 5, "+"}, {2, 3, 5, "+"},
                                      {3, 2, 5, "+"}, {4, 1, 5, "+"}, {5, 0, 5, "+"}};
// A permutation of the indexes into SIX. It is unsorted so that an order lost or rebuilt while
// loading would differ from it.
const std::vector<int> ORDER = {3, 0, 5, 1, 4, 2};

// All services on temporary folders; the two switches are off before and after.
struct SessionEnv {
    // Declared before host, which takes its options from here; the host is therefore destroyed
    // first.
    twtest::ServiceEnv env;
    std::unique_ptr<tw::ServiceHost> host = std::make_unique<tw::ServiceHost>(env.options());
    // The switches are static and outlive a test. Resetting them in the destructor as well covers
    // a test that leaves early through a failed ASSERT while a switch is on.
    SessionEnv() { MathSession::ignore_prefs = MathSession::suppress_persist = false; }
    ~SessionEnv() { MathSession::ignore_prefs = MathSession::suppress_persist = false; }
    tw::Prefs& prefs() { return *host->prefs(); }
    // Changes the mode of the running host, and the next call of key() already follows it.
    void set_mode(int random_cases) { host->data()->random_cases = random_cases; }
    // Ends the run and starts the next one on the same preferences file.
    void restart() {
        // The old host must be gone before the new one is built. Assigning directly would
        // construct the second while the first still has the same preferences file in use.
        host.reset();
        host = std::make_unique<tw::ServiceHost>(env.options());
    }
};

// The last part of the key is the order mode, so switching the mode selects another entry for the
// same exercise.
TEST(MathSession, KeysFollowOperationNumberAndOrderMode) {
    SessionEnv s;
    s.set_mode(1);
    EXPECT_EQ(MathSession::key("Add", 5), "MathSession_Add_5_1");
    EXPECT_EQ(MathSession::key("AddSub", 10001), "MathSession_AddSub_10001_1");
    s.set_mode(0);
    EXPECT_EQ(MathSession::key("Add", 5), "MathSession_Add_5_0");
    EXPECT_EQ(MathSession::key("Fra", 603), "MathSession_Fra_603_0");
}

// Whatever "RandomCases" holds, the next run keeps its exercises under the key of mode 1 or 0 only.
TEST(MathSession, AStoredOrderModeIsClampedBeforeItNamesAKey) {
    // store writes one form of the setting, and key is what the following run must produce from
    // it. Whole numbers are clamped to 0 or 1, the real number 0.7 gives 0, and text falls back to
    // 1.
    struct Case { const char* what; std::function<void(tw::Prefs&)> store; const char* key; };
    const Case cases[] = {
        {"2", [](tw::Prefs& p) { p.set_int("RandomCases", 2); }, "MathSession_Add_5_1"},
        {"-4", [](tw::Prefs& p) { p.set_int("RandomCases", -4); }, "MathSession_Add_5_0"},
        {"huge", [](tw::Prefs& p) { p.set_int("RandomCases", 9000000000000000000LL); }, "MathSession_Add_5_1"},
        {"below int", [](tw::Prefs& p) { p.set_int("RandomCases", -9000000000000000000LL); }, "MathSession_Add_5_0"},
        {"text", [](tw::Prefs& p) { p.set_string("RandomCases", "mixed"); }, "MathSession_Add_5_1"},
        {"real", [](tw::Prefs& p) { p.set_float("RandomCases", 0.7); }, "MathSession_Add_5_0"},
        {"1", [](tw::Prefs& p) { p.set_int("RandomCases", 1); }, "MathSession_Add_5_1"},
        {"0", [](tw::Prefs& p) { p.set_int("RandomCases", 0); }, "MathSession_Add_5_0"},
    };
    for (const Case& c : cases) {
        // A fresh environment for each row keeps one stored setting from reaching the next.
        SessionEnv s;
        c.store(s.prefs());
        s.prefs().save();
        // The setting is written behind the running host's back, so a restart is needed for it to
        // take effect.
        s.restart();
        EXPECT_EQ(MathSession::key("Add", 5), c.key) << c.what;
        // The last character of the expected key is the mode digit; subtracting '0' turns "1" into
        // 1.
        EXPECT_EQ(tw::GameData::stored_order_mode(&s.prefs()), c.key[std::strlen(c.key) - 1] - '0') << c.what;
    }
    // Without preferences the mode is 1, the same fallback as for a text value.
    EXPECT_EQ(tw::GameData::stored_order_mode(nullptr), 1);
}

// No explicit save comes between store and restart, so store itself must have written the file.
TEST(MathSession, StoredExerciseResumesAfterARestart) {
    SessionEnv s;
    MathSession::store("Add", 5, SIX, ORDER, 2, 33.5, 1);
    s.restart();
    auto ex = MathSession::load_session("Add", 5);
    ASSERT_TRUE(ex);
    EXPECT_EQ(ex->examples, SIX);
    EXPECT_EQ(ex->order, ORDER);
    EXPECT_EQ(ex->done, 2);
    EXPECT_DOUBLE_EQ(ex->elapsed, 33.5);
    EXPECT_EQ(ex->errors, 1);
    // peek reports just the progress, here 2 of 6, while load_session returns the examples as
    // well.
    auto p = MathSession::peek("Add", 5);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->done, 2);
    EXPECT_EQ(p->total, 6);
    EXPECT_FALSE(MathSession::peek("Add", 6));
    EXPECT_FALSE(MathSession::peek("Sub", 5));
}

TEST(MathSession, EachOrderModeKeepsItsOwnExercise) {
    SessionEnv s;
    s.set_mode(1);
    MathSession::store("Add", 5, SIX, ORDER, 1, 0.0, 0);
    s.set_mode(0);
    // The entry written in mode 1 is hidden in mode 0 but not removed, as switching back shows.
    EXPECT_FALSE(MathSession::peek("Add", 5));
    s.set_mode(1);
    ASSERT_TRUE(MathSession::peek("Add", 5));
    EXPECT_EQ(MathSession::peek("Add", 5)->done, 1);
}

// The valid range is 0 <= done < total. With six examples, 0 is accepted, while 6 and -1 are
// refused.
TEST(MathSession, DoneMustLieBeforeTheLastExample) {
    SessionEnv s;
    MathSession::store("Add", 5, SIX, ORDER, 0, 0.0, 0);
    ASSERT_TRUE(MathSession::peek("Add", 5));
    EXPECT_EQ(MathSession::peek("Add", 5)->done, 0);
    // Storing done = total, done < 0 or no examples writes nothing: the entry stays as it was.
    MathSession::store("Add", 5, SIX, ORDER, 6, 0.0, 0);
    MathSession::store("Add", 5, SIX, ORDER, -1, 0.0, 0);
    MathSession::store("Add", 5, std::vector<MathExample>{}, {}, 0, 0.0, 0);
    ASSERT_TRUE(MathSession::peek("Add", 5));
    EXPECT_EQ(MathSession::peek("Add", 5)->done, 0);
    // A hand-written entry whose done equals its total loads as absent, and is left in place.
    s.prefs().set_string("MathSession_Sub_5_1",
                         R"({"v": 1, "done": 1, "elapsed": 0, "errors": 0, "order": [0], "examples": [[5, 1, 4, "-"]]})");
    // The entry has one example and done is 1, so nothing would be left to resume. Its key ends in
    // 1 because that is the mode when no setting is stored.
    EXPECT_FALSE(MathSession::load_session("Sub", 5));
    EXPECT_TRUE(s.prefs().has_key("MathSession_Sub_5_1"));
    EXPECT_TRUE(twtest::ring_has(*s.host->log(), "saved exercise ignored"));
}

TEST(MathSession, ClearRemovesTheExerciseAndSaves) {
    SessionEnv s;
    MathSession::store("Mul", 7, {{7, 2, 14, "*"}, {7, 3, 21, "*"}}, {0, 1}, 1, 4.0, 0);
    ASSERT_TRUE(MathSession::peek("Mul", 7));
    // clear must also write the file; otherwise the exercise would come back after the restart
    // below.
    MathSession::clear("Mul", 7);
    EXPECT_FALSE(MathSession::peek("Mul", 7));
    EXPECT_FALSE(s.prefs().is_changed());  // already written
    s.restart();
    EXPECT_FALSE(MathSession::peek("Mul", 7));
    MathSession::clear("Mul", 7);  // nothing there: no harm
    // Clearing an absent entry does not even mark the preferences as changed.
    EXPECT_FALSE(s.prefs().is_changed());
}

// store and load_session also carry fraction cases, which arrive in cases and not in examples.
TEST(MathSession, FractionExercisesRoundTrip) {
    SessionEnv s;
    tw::FractionCase c;
    c.terms = {{{1, 3}, {1, 3}, {2, 3}}};
    c.holes = {0, 1, 2};
    MathSession::store("Fra", 603, std::vector<tw::FractionCase>{c, c}, {1, 0}, 1, 2.0, 0);
    auto ex = MathSession::load_session("Fra", 603);
    ASSERT_TRUE(ex);
    EXPECT_EQ(ex->cases.size(), 2u);
    // Compares a whole case, so terms and holes must both survive the round trip.
    EXPECT_EQ(ex->cases[1], c);
    // The same entry read as another operation's exercise is refused.
    s.prefs().set_string("MathSession_Add_603_1", s.prefs().get_string("MathSession_Fra_603_1"));
    // The text is valid for "Fra" but holds fraction cases, so the operation in the key has to
    // match the kind of content.
    EXPECT_FALSE(MathSession::load_session("Add", 603));
}

TEST(MathSession, SwitchesForDeveloperTools) {
    SessionEnv s;
    MathSession::store("Add", 5, SIX, ORDER, 2, 0.0, 0);
    MathSession::ignore_prefs = true;
    // The entry is still stored; ignore_prefs only hides it from reading.
    EXPECT_FALSE(MathSession::load_session("Add", 5));
    EXPECT_FALSE(MathSession::peek("Add", 5));
    MathSession::ignore_prefs = false;
    MathSession::suppress_persist = true;
    // Would move done from 2 to 4 if the switch let it through.
    MathSession::store("Add", 5, SIX, ORDER, 4, 0.0, 0);
    MathSession::store("Sub", 5, SIX, ORDER, 1, 0.0, 0);
    MathSession::suppress_persist = false;
    // done is still 2, so the existing entry was not overwritten, and the check after it shows
    // that no new one was created.
    EXPECT_EQ(MathSession::peek("Add", 5)->done, 2);
    EXPECT_FALSE(MathSession::peek("Sub", 5));
}

TEST(MathSession, WithoutPreferencesNothingIsFoundOrKept) {
    twtest::ServiceEnv env;
    tw::ServiceOptions o = env.options();
    // The host runs without preferences here, so store, load_session and clear must cope with
    // having none.
    o.prefs = false;
    tw::ServiceHost host(o);
    MathSession::store("Add", 5, SIX, ORDER, 2, 0.0, 0);
    EXPECT_FALSE(MathSession::load_session("Add", 5));
    MathSession::clear("Add", 5);
    // No preferences file may appear as a side effect of these calls.
    EXPECT_FALSE(env.user.exists("tintwise.cfg"));
}

}  // namespace
