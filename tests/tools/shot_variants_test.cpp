// Shot variants: each math shot chooses an exercise the game deals and opens its screen; the start
// panels' screen.
#include <gtest/gtest.h>

#include "core/math/example_tables.h"
#include "core/math/exercise_rules.h"
#include "core/math/fraction_tables.h"
#include "services/prefs/prefs.h"
#include "support/harness.h"
#include "support/warning_log.h"
#include "tools/shot/shot_token.h"
#include "tools/shot/shot_variants.h"

namespace {

// What each math shot stands for: the screen it opens, the operation it chooses, and the number where
// the shot's name says which (addition of 5 for the three plain math shots; the fraction set named
// "parts" or "equal"). Every other number only has to be one the game deals an exercise for.
struct VariantRow {
    const char* name;
    const char* screen;
    const char* operation;
    int number;                // 0: any number with an exercise
    const char* fraction_kind;  // the kind of fraction set the shot names, or null
};

const VariantRow VARIANTS[] = {
    {"math_select_number", "math_select_number", "Add", 5, nullptr},
    {"math_game", "math_game", "Add", 5, nullptr},
    {"math_statistic", "math_statistic", "Add", 5, nullptr},
    {"math_select_div", "math_select_number", "Div", 0, nullptr},
    {"math_select_addsub", "math_select_number", "AddSub", 0, nullptr},
    {"fraction_menu", "math_select_number", "Fra", 0, nullptr},
    {"fraction_game", "math_game", "Fra", 0, nullptr},
    {"fraction_parts", "math_game", "Fra", 0, "parts"},
    {"fraction_equal", "math_game", "Fra", 0, "equal"},
    {"fraction_stats", "math_statistic", "Fra", 0, nullptr},
};

TEST(ShotVariants, EachVariantChoosesAnExerciseTheGameDealsAndOpensItsScreen) {
    twtest::Harness rt;
    tw::ExampleTables::reset();
    tw::Prefs prefs;
    prefs.hold_saves(true);
    for (const VariantRow& row : VARIANTS) {
        SCOPED_TRACE(row.name);
        const tw::ShotVariant* v = tw::find_shot_variant(row.name);
        ASSERT_NE(v, nullptr);
        prefs.set_string("selectedOperation", "Mul");
        prefs.set_int("selectedNumber", 2);
        EXPECT_TRUE(tw::apply_shot_variant(*v, &prefs));
        const std::string operation = prefs.get_string("selectedOperation");
        const int number = (int)prefs.get_int("selectedNumber");
        EXPECT_EQ(operation, row.operation);
        if (row.number) {
            EXPECT_EQ(number, row.number);
        }
        if (operation == "Fra") {
            auto set = tw::FractionTables::set_of(number);
            ASSERT_TRUE(set.has_value()) << number;
            EXPECT_FALSE(tw::FractionTables::cases(number).empty()) << number;
            if (row.fraction_kind) {
                EXPECT_EQ(set->kind, row.fraction_kind);
            }
        } else {
            EXPECT_FALSE(tw::ExerciseRules::fresh_examples(operation, number).empty()) << operation << number;
        }
        // The marker and the language do not change the screen a variant opens.
        auto spec = tw::parse_shot_token(std::string(row.name) + "_played:ru@20");
        ASSERT_TRUE(spec.has_value());
        EXPECT_EQ(tw::shot_screen_file(*spec), row.screen);
    }
    tw::ExampleTables::reset();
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
