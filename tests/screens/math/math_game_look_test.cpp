// The math game as a child sees it: the word of praise at the finish fits in every language; with
// TW_CAPTURE_DIR set, captures of the eleven-apple row, a wrong apple
// replaced by the right one, an apple let go outside the window, a fraction tile on the right-hand gap,
// four-digit numbers, and the finish, in several scripts and sizes for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "math_test_support.h"
#include "runtime/platform/system.h"
#include "screens/look_support.h"
#include "services/loc/languages.h"

namespace {

using twtest::GameHarness;

TEST(MathGameLook, TheWordOfPraiseStandsWholeInTheViewInEveryLanguage) {
    for (int lang = 0; lang < (int)tw::LANGS.size(); ++lang) {
        GameHarness game(1024, 768, std::to_string(lang));
        twtest::choose_exercise(game, "Add", 1);
        game.go("MathGame");
        tw::MathGame* g = twtest::math_game(game);
        ASSERT_GT(g->total(), 0);
        for (int i = 0; i < g->total(); ++i) ASSERT_TRUE(twtest::solve_current(game, i + 1 < g->total()));
        game.step_seconds(0.5f);
        tw::BmLabel* word = g->celebration();
        ASSERT_NE(word, nullptr) << tw::LANGS[(size_t)lang].code;
        EXPECT_FALSE(word->text().empty());
        EXPECT_NE(word->text(), "labelPaintWellDone") << tw::LANGS[(size_t)lang].code;
        // Whole in the 4:3 view (1024 wide, the world's origin at its centre) and above the apples' row,
        // which stands at y 230.4 with the tops of its apples' bodies near y 200.
        rt::Vec2 size = word->measure();
        EXPECT_LE(word->position.x + size.x / 2.0f, 512.0f) << tw::LANGS[(size_t)lang].code << ": " << word->text();
        EXPECT_GE(word->position.x - size.x / 2.0f, -512.0f) << tw::LANGS[(size_t)lang].code << ": " << word->text();
        EXPECT_LT(word->position.y + size.y / 2.0f, 200.0f)
            << tw::LANGS[(size_t)lang].code << ": " << word->text();
    }
}

TEST(MathGameLook, CapturesOfTheBoardsAndTheFinish) {
    if (!std::getenv("TW_CAPTURE_DIR")) GTEST_SKIP() << "set TW_CAPTURE_DIR to write the captures";
    twtest::for_each_capture_setting([](GameHarness& game, const std::string& tag, int) {
        rt::sys::rng().seed(11);
        twtest::choose_exercise(game, "Add", 7);
        game.go("MathGame");
        tw::MathGame* g = twtest::math_game(game);
        int right = twtest::board_answer(game);
        int wrong = right == 0 ? 1 : right - 1;
        // The right apple first, then a wrong one on top of it: the right one goes home.
        twtest::drag_to(game, twtest::apple_with(g, right), twtest::gap_on_screen(g));
        twtest::drag_to(game, twtest::apple_with(g, wrong), twtest::gap_on_screen(g));
        game.step_seconds(0.6f);
        game.capture("math_replaced_" + tag);
        // Let go outside the window: it comes back to the row.
        twtest::drag_to(game, twtest::apple_with(g, 10), {-200.0f, 900.0f});
        game.step_seconds(0.6f);
        game.capture("math_released_outside_" + tag);
        for (int i = 0; i < g->total(); ++i) ASSERT_TRUE(twtest::solve_current(game, i + 1 < g->total()));
        game.step_seconds(0.25f);
        game.capture("math_finished_" + tag);
        game.step_seconds(1.0f);
        game.capture("math_finished_later_" + tag);

        twtest::choose_exercise(game, "AddSub", 10001);
        game.go("MathGame");
        game.step_seconds(0.6f);
        game.capture("math_long_numbers_" + tag);

        rt::sys::rng().seed(603);
        twtest::choose_exercise(game, "Fra", 603);
        game.go("MathGame");
        g = twtest::math_game(game);
        tw::TkNode* c = tw::find_tk_node(game.node("ExampleForm"), "C");
        for (int i = 0; i < 15 && !(g->gap_slate() && g->gap_slate()->parent() == c); ++i)
            ASSERT_TRUE(twtest::solve_current(game));
        twtest::drag_to(game, g->number_buttons().back(), twtest::gap_on_screen(g));
        game.step_seconds(0.8f);
        game.capture("math_fraction_right_gap_" + tag);
    });
}

}  // namespace
