// The math screens in every language: every card and button caption fits its box, and (with
// TW_CAPTURE_DIR set) captures of each screen in several scripts and sizes for a person to look at.
#include <gtest/gtest.h>

#include <functional>

#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "core/toolkit/bm_label.h"
#include "math_test_support.h"
#include "screens/look_support.h"
#include "services/loc/languages.h"

namespace {

using twtest::GameHarness;

// Writes the two preferences that tell the math screens which operation and number to open with,
// so it has to run before `go`. The random or order mode keeps whatever value it had, unlike in
// choose_exercise.
void choose(GameHarness& game, const std::string& op, int number) {
    game.host->prefs()->set_string("selectedOperation", op);
    game.host->prefs()->set_int("selectedNumber", number);
}

TEST(MathScreensLook, EveryCaptionFitsItsCardInEveryLanguage) {
    // One screen to open and the exercise chosen for it; MathSelectNumber comes three times
    // because the operation decides which menu is checked.
    struct Visit { const char* screen; const char* op; int number; };
    const Visit visits[] = {{"MathSelectDifficulty", "Add", 1}, {"MathSelectNumber", "AddSub", 110},
                            {"MathSelectNumber", "Mul", 3},     {"MathSelectNumber", "Fra", 601},
                            {"MathGame", "Add", 5},            {"MathStatistic", "AddSub", 110}};
    for (int lang = 0; lang < (int)tw::LANGS.size(); ++lang) {
        // Each language gets a harness of its own, with the index into LANGS passed as text, so
        // nothing chosen under one language carries over to the next.
        GameHarness game(1024, 768, std::to_string(lang));
        for (const Visit& v : visits) {
            choose(game, v.op, v.number);
            game.go(v.screen, 0.1f);
            ASSERT_NE(game.screen(), nullptr);
            twtest::for_each_captioned_button(game.screen()->world, [&](tw::TkNode* n, tw::BmLabel* l) {
                // The measured text is held against the button's own sprite box, with half a unit
                // allowed for rounding. A failure prints language code, screen, node and text,
                // enough to find the caption without a debugger.
                rt::Vec2 size = l->measure();
                EXPECT_LE(size.x, n->sprite_box.w + 0.5f)
                    << tw::LANGS[(size_t)lang].code << " " << v.screen << " " << n->name() << ": " << l->text();
                EXPECT_LE(size.y, n->sprite_box.h + 0.5f)
                    << tw::LANGS[(size_t)lang].code << " " << v.screen << " " << n->name() << ": " << l->text();
            });
        }
    }
}

TEST(MathScreensLook, CapturesOfEveryScreen) {
    if (!std::getenv("TW_CAPTURE_DIR")) GTEST_SKIP() << "set TW_CAPTURE_DIR to write the captures";
    twtest::for_each_capture_setting([](GameHarness& game, const std::string& tag, int) {
        // Seeds Add 5 with a half-done exercise and three finished runs, whose values go 40, 75,
        // 110 and 3, 2, 1. The menu and chart captures of Add 5 then have something to show.
        tw::MathSession::store("Add", 5, {{1, 4, 5, "+"}, {2, 3, 5, "+"}, {0, 5, 5, "+"}}, {0, 1, 2}, 2, 30.0, 1);
        for (int run = 0; run < 3; ++run) tw::MathResults::append("Add", 5, 40.0 + 35.0 * run, 3 - run);
        game.go("MathSelectDifficulty");
        game.capture("math_operations_" + tag);
        const std::pair<const char*, int> menus[] = {{"Add", 5}, {"Mul", 3}, {"AddSub", 110}, {"Fra", 601}};
        for (const auto& [op, number] : menus) {
            choose(game, op, number);
            game.go("MathSelectNumber");
            game.capture(std::string("math_numbers_") + op + "_" + tag);
        }
        // Add is played with 12 here, so the exercise stored above for Add 5 is not the one that
        // opens.
        const std::pair<const char*, int> games[] = {{"Add", 12}, {"Mul", 7}, {"Fra", 601}, {"Fra", 603}};
        for (const auto& [op, number] : games) {
            choose(game, op, number);
            game.go("MathGame");
            std::string name = std::string("math_game_") + op + std::to_string(number);
            game.capture(name + "_" + tag);
            // A wrong answer, a tile held on the gap, then the right answer with its praise.
            int right = twtest::board_answer(game);
            tw::MathGame* g = twtest::math_game(game);
            for (tw::NumberApple* b : g->number_buttons())
                if (b->value() != right) {
                    // One wrong answer is enough for the picture, so the loop stops at the first
                    // apple that does not carry the right value.
                    twtest::answer(game, b->value());
                    break;
                }
            game.capture(name + "_wrong_" + tag);
            if (tw::NumberApple* b = twtest::apple_with(g, right)) {
                twtest::drag_to(game, b, twtest::gap_on_screen(g));
                game.capture(name + "_dropped_" + tag);
            }
            // OK judges the apple still lying on the gap from the drag above, so this tap must
            // follow the dropped capture.
            game.tap("ButtonOK", 0.4f);
            game.capture(name + "_right_" + tag);
        }
        // Runs were appended for Add 5 only, so Fra 601 gets a chart without any runs from this
        // test.
        for (const auto& [op, number] : {std::pair{"Add", 5}, std::pair{"Fra", 601}}) {
            choose(game, op, number);
            game.go("MathStatistic");
            game.capture(std::string("math_stats_") + op + "_" + tag);
        }
    });
}

}  // namespace
