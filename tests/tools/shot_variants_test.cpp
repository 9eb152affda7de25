// Shot variants: which screen each opens with which math choice, and the start panels' screen.
#include <gtest/gtest.h>

#include "services/prefs/prefs.h"
#include "support/harness.h"
#include "support/warning_log.h"
#include "tools/shot/shot_token.h"
#include "tools/shot/shot_variants.h"

namespace {

struct VariantRow {
    const char* name;
    const char* screen;
    const char* operation;
    int number;
};

const VariantRow VARIANTS[] = {
    {"math_select_number", "math_select_number", "Add", 5},
    {"math_select_div", "math_select_number", "Div", 5},
    {"math_select_addsub", "math_select_number", "AddSub", 110},
    {"math_game", "math_game", "Add", 5},
    {"math_statistic", "math_statistic", "Add", 5},
    {"fraction_menu", "math_select_number", "Fra", 603},
    {"fraction_game", "math_game", "Fra", 603},
    {"fraction_parts", "math_game", "Fra", 601},
    {"fraction_equal", "math_game", "Fra", 608},
    {"fraction_stats", "math_statistic", "Fra", 603},
};

TEST(ShotVariants, EachVariantSetsItsChoiceAndOpensItsScreen) {
    twtest::Harness rt;
    tw::Prefs prefs;
    prefs.hold_saves(true);
    for (const VariantRow& row : VARIANTS) {
        SCOPED_TRACE(row.name);
        const tw::ShotVariant* v = tw::find_shot_variant(row.name);
        ASSERT_NE(v, nullptr);
        prefs.set_string("selectedOperation", "Mul");
        prefs.set_int("selectedNumber", 2);
        EXPECT_TRUE(tw::apply_shot_variant(*v, &prefs));
        EXPECT_EQ(prefs.get_string("selectedOperation"), row.operation);
        EXPECT_EQ(prefs.get_int("selectedNumber"), row.number);
        // The marker and the language do not change the screen a variant opens.
        auto spec = tw::parse_shot_token(std::string(row.name) + "_played:ru@20");
        ASSERT_TRUE(spec.has_value());
        EXPECT_EQ(tw::shot_screen_file(*spec), row.screen);
    }
}

TEST(ShotVariants, OtherShotsOpenTheirOwnScreen) {
    const std::pair<const char*, const char*> cases[] = {
        {"start_settings", "start_scene"}, {"start_languages:ar", "start_scene"}, {"start_scene", "start_scene"},
        {"paint_resume", "paint"},         {"select_level_pressed", "select_level"},
        {"math_select_difficulty", "math_select_difficulty"}, {"math_three_game", "math_three_game"}};
    for (const auto& [token, screen] : cases) {
        auto spec = tw::parse_shot_token(token);
        ASSERT_TRUE(spec.has_value()) << token;
        EXPECT_EQ(tw::shot_screen_file(*spec), screen) << token;
        EXPECT_EQ(tw::find_shot_variant(spec->base), nullptr) << token;
    }
}

TEST(ShotVariants, WithoutPreferencesAWarningNamesTheMissingService) {
    twtest::WarningLog warnings;
    EXPECT_FALSE(tw::apply_shot_variant(*tw::find_shot_variant("fraction_game"), nullptr));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("preferences"), std::string::npos);
}

}  // namespace
