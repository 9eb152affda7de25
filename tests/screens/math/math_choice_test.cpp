// The math menus' stored choice as every math screen reads it: the operation and number a menu wrote,
// the defaults where nothing is stored, a number beyond int, and a fraction number that names no set.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "screens/math/math_menu_parts.h"
#include "screens/screen_fixture.h"

namespace {

using twtest::GameHarness;

TEST(MathChoice, ReadsWhatTheMenusStoredWithItsDefaultsAndLimits) {
    struct Case {
        std::optional<const char*> operation;
        std::optional<int64_t> number;
        const char* want_operation;
        int want_number;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "Add", 10},
        {"Sub", 7, "Sub", 7},
        {"Mul", std::nullopt, "Mul", 10},
        {std::nullopt, 320, "Add", 320},
        {"Div", 5000000000, "Div", 2147483647},
        {"Add", -5000000000, "Add", -2147483647 - 1},
        {"Fra", 603, "Fra", 603},
        {"Fra", 10, "Fra", 601},  // no fraction set: the first one
        {"Fra", 609, "Fra", 601},
    };
    GameHarness game;
    tw::Prefs* prefs = game.host->prefs();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.want_operation) + " " + std::to_string(c.want_number));
        prefs->erase("selectedOperation");
        prefs->erase("selectedNumber");
        if (c.operation) prefs->set_string("selectedOperation", *c.operation);
        if (c.number) prefs->set_int("selectedNumber", *c.number);
        tw::MathChoice choice = tw::read_math_choice();
        EXPECT_EQ(choice.operation, c.want_operation);
        EXPECT_EQ(choice.number, c.want_number);
    }
}

TEST(MathChoice, WithoutPreferencesTheChoiceIsAdditionOfTen) {
    GameHarness game(1024, 768, "", [](tw::ServiceOptions& o) { o.prefs = false; });
    tw::MathChoice choice = tw::read_math_choice();
    EXPECT_EQ(choice.operation, "Add");
    EXPECT_EQ(choice.number, 10);
}

}  // namespace
