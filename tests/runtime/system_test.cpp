// system_test.cpp: locale lookup, build-kind queries, view size listeners, clipboard, time and Rng.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "runtime/platform/system.h"

namespace sys = rt::sys;

namespace {

// Sets environment variables for one scope and puts the old values back after.
class EnvOverride {
public:
    // The value saved is the one from before the first call for a name. A second set of the same
    // name in one scope skips the save, so the destructor still restores the original and not an
    // earlier override. A null value unsets the variable.
    void set(const char* name, const char* value) {
        if (!_saved.count(name)) {
            const char* old = std::getenv(name);
            // nullopt marks a variable that did not exist, which the destructor must unset again;
            // an empty string would be a different state. The old text is copied here because
            // setenv may invalidate the pointer from getenv.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvOverride() {
        for (auto& [name, value] : _saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

}  // namespace

TEST(System, LocaleComesFromTheEnvironmentWithEnglishLast) {
    // A null field means the variable is unset. "fr_CA:en" yields its first entry,
    // "de_AT.UTF-8@euro" loses everything from the dot on, and "C" or "POSIX" count as no
    // language, so another variable or finally "en" answers.
    struct Case {
        const char *language, *lang, *lc_all, *expected;
    } cases[] = {
        {nullptr, "pt_BR.UTF-8", nullptr, "pt_BR"},
        {"fr_CA:en", "C", nullptr, "fr_CA"},
        {nullptr, "C", "de_AT.UTF-8@euro", "de_AT"},
        {nullptr, "ja", nullptr, "ja"},
        {nullptr, "C.UTF-8", "POSIX", "en"},
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        // Built inside the loop so each case is undone before the next. All three variables are
        // set or unset each time, which keeps the machine's own locale out of the result.
        EnvOverride env;
        env.set("LANGUAGE", c.language);
        env.set("LANG", c.lang);
        env.set("LC_ALL", c.lc_all);
        EXPECT_EQ(sys::locale(), c.expected) << "LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST(System, PlatformAndBuildQueries) {
#ifdef __linux__
    EXPECT_EQ(sys::os_name(), "Linux");
    EXPECT_FALSE(sys::is_web());
    EXPECT_FALSE(sys::is_mobile());
#endif
    // rfind with position 0 can match only at the very start, so a result of 0 means the string
    // begins with this prefix. The rest of the SDL version is left open.
    EXPECT_EQ(sys::runtime_version().rfind("Tintwise runtime 1.0 (SDL 2.", 0), 0u);
#ifndef NDEBUG
    EXPECT_TRUE(sys::is_debug_build());
#endif
}

TEST(System, DevEnvironmentFollowsTheSwitchAndElseTheBuildTree) {
    EnvOverride env;
    // The switch has to win over the build tree: the program runs from inside the project, where
    // the unset case below answers true.
    env.set("TINTWISE_DEV", "0");
    EXPECT_FALSE(sys::is_dev_env());
    EXPECT_EQ(sys::project_root(), "");
    env.set("TINTWISE_DEV", "1");
    EXPECT_TRUE(sys::is_dev_env());
    EXPECT_EQ(sys::project_root(), TW_SOURCE_DIR);
    // The test program itself runs from a build folder inside the project.
    env.set("TINTWISE_DEV", nullptr);
    EXPECT_TRUE(sys::is_dev_env());
}

TEST(System, ResizeListenersHearEachChangeOnce) {
    // The view size outlives a single test, so a known size is set first. No listener of this test
    // exists yet, so this call cannot be counted.
    sys::set_view_size({1024, 768});
    int calls_a = 0, calls_b = 0;
    int a = sys::add_resize_listener([&] { ++calls_a; });
    int b = sys::add_resize_listener([&] { ++calls_b; });
    sys::set_view_size({1024, 768});  // unchanged: nobody is told
    EXPECT_EQ(calls_a + calls_b, 0);
    sys::set_view_size({1280, 720});
    EXPECT_EQ(sys::view_size(), rt::Vec2(1280, 720));
    EXPECT_EQ(calls_a, 1);
    EXPECT_EQ(calls_b, 1);
    sys::remove_resize_listener(a);
    sys::set_view_size({800, 600});
    EXPECT_EQ(calls_a, 1);
    EXPECT_EQ(calls_b, 2);
    // The listeners capture local counters by reference, so both must be gone before the test
    // returns; otherwise a later size change would write to dead stack memory.
    sys::remove_resize_listener(b);
    sys::set_view_size({1024, 768});
}

TEST(System, ListenerRemovingAnotherDuringNotificationIsSafe) {
    sys::set_view_size({640, 480});
    int later_calls = 0;
    // Declared before the first lambda, which captures it by reference. The lambda reads it only
    // when notified, and by then it holds the second listener's real id.
    int later = 0;
    int first = sys::add_resize_listener([&] { sys::remove_resize_listener(later); });
    later = sys::add_resize_listener([&] { ++later_calls; });
    sys::set_view_size({320, 240});
    // The first listener removes the second in the middle of the same notification, so the second
    // must be skipped even though it was registered when the size changed.
    EXPECT_EQ(later_calls, 0);
    sys::remove_resize_listener(first);
    sys::set_view_size({1024, 768});
}

TEST(System, ClipboardRoundTripWithoutVideo) {
    EXPECT_TRUE(sys::set_clipboard("Ünïcode 色 ✓"));
    EXPECT_EQ(sys::clipboard(), "Ünïcode 色 ✓");
    EXPECT_TRUE(sys::set_clipboard(""));
    EXPECT_EQ(sys::clipboard(), "");
}

TEST(System, TimeQueries) {
    uint64_t t0 = sys::ticks_ms();
    // Greater or equal, because both reads can fall within the same millisecond.
    EXPECT_GE(sys::ticks_ms(), t0);
    EXPECT_GT(sys::unix_time(), 1700000000);
    sys::DateTime d = sys::local_datetime();
    EXPECT_GE(d.year, 2023);
    EXPECT_TRUE(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31);
    // Second 60 is allowed for a leap second.
    EXPECT_TRUE(d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 && d.second <= 60);
}

TEST(System, QuitFlagAndArgs) {
    sys::set_args({"--frames", "3"});
    EXPECT_EQ(sys::args(), (std::vector<std::string>{"--frames", "3"}));
    EXPECT_FALSE(sys::quit_requested());
    sys::quit();
    EXPECT_TRUE(sys::quit_requested());
    // The quit flag and the arguments are shared by the whole process, so both are put back for
    // the tests that follow.
    sys::reset_quit();
    EXPECT_FALSE(sys::quit_requested());
    sys::set_args({});
}

TEST(Rng, SameSeedSameSequence) {
    sys::Rng a(42), b(42), c(43);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.next_u32());
        sb.push_back(b.next_u32());
        sc.push_back(c.next_u32());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Seeding again must discard the state left by 16 draws and restart the sequence at its first
    // number.
    a.seed(42);
    EXPECT_EQ(a.next_u32(), sa[0]);
}

TEST(Rng, RandiRangeStaysInsideInclusiveBounds) {
    struct Case {
        int lo, hi;
    } cases[] = {{0, 0}, {1, 6}, {-3, 3}, {5, 1}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
    sys::Rng rng(7);
    for (const Case& c : cases) {
        // Bounds may be given in reverse: {5, 1} is checked as 1 to 5, while the generator still
        // gets them in the original order.
        int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = rng.randi_range(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // The subtraction is done in long long because INT_MAX - INT_MIN overflows int. Small
        // ranges must produce every value: {1, 6} has a difference of 5 and needs 6 distinct
        // results, which 2000 draws leave ample room for.
        if (static_cast<long long>(hi) - lo < 10) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1));
        }
    }
}

TEST(Rng, RandfIsInsideTheHalfOpenUnitRange) {
    sys::Rng rng(9);
    // Each starts at the opposite end of the range, so the first draw replaces both.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        float f = rng.randf();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // With 10000 even draws about 100 fall below 0.01 and as many above 0.99, so the output must
    // really reach both ends.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    float r = rng.randf_range(-0.06f, 0.06f);
    EXPECT_TRUE(r >= -0.06f && r < 0.06f);
}

TEST(Rng, ShuffleIsASeededPermutation) {
    std::vector<int> base(20);
    for (int i = 0; i < 20; ++i) base[i] = i;
    std::vector<int> a = base, b = base;
    sys::Rng r1(5), r2(5);
    r1.shuffle(a);
    r2.shuffle(b);
    EXPECT_EQ(a, b);
    // A fair shuffle could return the starting order, but the seed is fixed, so this result is the
    // same on every run.
    EXPECT_NE(a, base);
    // Sorting back to the start order proves that no element was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, base);
    std::vector<int> empty;
    r1.shuffle(empty);
    EXPECT_TRUE(empty.empty());
}
