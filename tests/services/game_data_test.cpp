// Shared game state: start values from the preferences, result keys and the palette.
#include "services/game_data.h"

#include <gtest/gtest.h>

#include "runtime/platform/files.h"
#include "services/prefs/prefs.h"
#include "service_env.h"

namespace {

using tw::GameData;

// The parts of a result key are joined without separators: "GOOD", difficulty 2 and level 12 give
// GOOD212.
TEST(GameData, ResultKeys) {
    GameData d;
    d.difficulty_coeff = 2;
    EXPECT_EQ(d.paint_key("GOOD", 12), "PaintDataResultNumberGOOD212");
    EXPECT_EQ(d.paint_key("ALL", 1), "PaintDataResultNumberALL21");
    d.difficulty_coeff = 7;
    EXPECT_EQ(d.paint_key("DATE_TIME", 20), "PaintDataResultNumberDATE_TIME720");

    struct Case { const char* op; int random_cases; const char* key; };
    // Only "Mul" with random_cases at 0 gets the extra NotRandomCases part, which keeps its
    // results apart from the random ones. "Add" has one key for both modes.
    for (const Case& c : {Case{"Mul", 0, "DataResultNumberMulNotRandomCases5Index0"},
                          Case{"Mul", 1, "DataResultNumberMul5Index0"},
                          Case{"Add", 0, "DataResultNumberAdd5Index0"},
                          Case{"Add", 1, "DataResultNumberAdd5Index0"}}) {
        d.random_cases = c.random_cases;
        EXPECT_EQ(d.math_key(c.op, 5, 0), c.key);
    }
}

// Index 0 gives the first colour and 99 the seventh, so a bad index still yields a colour.
TEST(GameData, PaletteIsClampedToItsSevenColours) {
    EXPECT_EQ(GameData::palette_color(1), rt::Color(1.0f, 32 / 255.0f, 32 / 255.0f));
    EXPECT_EQ(GameData::palette_color(6), rt::Color(38 / 255.0f, 92 / 255.0f, 250 / 255.0f));
    EXPECT_EQ(GameData::palette_color(0), GameData::palette_color(1));  // clamped, never out of range
    EXPECT_EQ(GameData::palette_color(99), GameData::palette_color(7));
}

// The level menu offers levels 1 to max_levels: each of them must be a level the game ships, and the
// twenty pictures must all be offered.
TEST(GameData, AFreshGameOffersEveryShippedLevelAndNoOther) {
    twtest::RedirectedFiles files(twtest::res_dir());
    // Without the built resources every lookup would fail, so the test is skipped instead.
    if (!rt::files::res_exists("levels/level01.json")) GTEST_SKIP() << "resource tree not baked";
    // Levels below 10 are padded to two digits: 7 becomes level07.json and 20 stays level20.json.
    auto level_file = [](int level) {
        std::string n = std::to_string(level);
        return "levels/level" + std::string(n.size() < 2 ? "0" : "") + n + ".json";
    };
    GameData d;
    EXPECT_EQ(d.max_levels, 20);
    for (int level = 1; level <= d.max_levels; ++level) EXPECT_TRUE(rt::files::res_exists(level_file(level))) << level;
    EXPECT_FALSE(rt::files::res_exists(level_file(d.max_levels + 1)));
}

TEST(GameData, TakesLanguageAndOrderModeFromThePreferences) {
    twtest::ServiceEnv env;
    {
        // With no file yet, the defaults apply: language 0 and random order on.
        tw::Prefs empty;
        GameData d(&empty);
        EXPECT_EQ(d.language_index, 0);
        EXPECT_EQ(d.random_cases, 1);
    }
    // The file is written before the second Prefs is made, which reads it on construction.
    env.user.write("tintwise.cfg", "[prefs]\nLngI=8\nRandomCases=0\n");
    tw::Prefs prefs;
    GameData d(&prefs);
    EXPECT_EQ(d.language_index, 8);
    EXPECT_EQ(d.random_cases, 0);
}

}  // namespace
