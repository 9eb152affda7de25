// The math game with whole numbers as a child plays it: the board of an exercise, dragging apples onto
// the gap, right and wrong answers, finishing, leaving half-way and resuming, quitting the game, the
// gap rules of the drawn sets and the button rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "core/math/example_tables.h"
#include "core/math/math_progress.h"
#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "math_test_support.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/files.h"
#include "runtime/platform/system.h"
#include "support/temp_dir.h"

namespace {

using namespace twtest;

// Plays whole-number exercises in one harness per test: start opens an exercise, the shared
// helpers read the board and drag apples, and the tests compare the screen's state with what it
// shows.
struct MathGameTest : ::testing::Test {
    GameHarness game;
    // Sets the preferences first, since the screen takes its exercise from them when it opens.
    // Each start opens the screen anew, so use the returned pointer from then on, not one from an
    // earlier call.
    tw::MathGame* start(const std::string& op, int number, int random_cases = 1) {
        choose_exercise(game, op, number, random_cases);
        game.go("MathGame");
        return math_game(game);
    }
    std::string counter() {
        tw::MathGame* g = math_game(game);
        return g && g->progress() ? g->progress()->label()->text() : "<none>";
    }
    // A node counts as shown only when its parents are visible too.
    bool shown(const char* name) {
        tw::TkNode* n = game.node(name);
        return n && n->is_visible_in_tree();
    }
};

TEST_F(MathGameTest, AdditionWithFiveShowsItsBoard) {
    tw::MathGame* g = start("Add", 5);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->total(), 6);
    EXPECT_EQ(g->number_buttons().size(), 11u);
    EXPECT_EQ(counter(), "0 / 6");
    int gaps = 0;
    for (const char* slot : {"A", "B", "C"}) {
        tw::TkNode* n = tw::find_tk_node(game.node("ExampleForm"), slot);
        ASSERT_NE(n, nullptr);
        // Exactly one slot may read "?". That slot must have its picture hidden and be the one
        // checked_slot returns, while the other two must not.
        bool gap = slot_text(game, slot) == "?";
        gaps += gap;
        EXPECT_EQ(n->spr->visible, !gap) << slot;
        EXPECT_EQ(n == g->checked_slot(), gap) << slot;
    }
    EXPECT_EQ(gaps, 1);
    EXPECT_EQ(tw::find_tk_node(game.node("ExampleForm"), "Ravno")->label->text(), "=");
    // Both buttons share one place, so at any time only one of them may be visible.
    EXPECT_EQ(game.node("ButtonOK")->position, game.node("ButtonNext")->position);
    EXPECT_TRUE(shown("ButtonOK"));
    EXPECT_FALSE(shown("ButtonNext"));
}

TEST_F(MathGameTest, AnsweringEveryExampleRecordsTheRunAndClearsTheSavedExercise) {
    tw::MathGame* g = start("Add", 5);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 6; ++i) {
        // Next is left unpressed so that is_success can be read while the answered example is
        // still on the board.
        ASSERT_TRUE(solve_current(game, false)) << i;
        EXPECT_TRUE(g->is_success()) << i;
        // After the sixth example Next would close the screen, and `g` is still read below.
        if (i < 5) game.tap("ButtonNext", 0.3f);
    }
    EXPECT_TRUE(g->is_end());
    EXPECT_EQ(g->count_error(), 0);
    EXPECT_EQ(counter(), "6 / 6");
    // The key is made of operation, number and run index; the first run goes to index 0.
    EXPECT_TRUE(game.host->prefs()->has_key("DataResultNumberAdd5Index0"));
    // The saved exercise is gone as soon as the last answer is right, before the button is
    // pressed. The same check after closing shows that leaving does not store it again.
    EXPECT_FALSE(tw::MathSession::peek("Add", 5).has_value());
    EXPECT_EQ(game.node("ButtonNext")->find_label()->text(), game.host->loc()->t("labelButtonEnd"));
    game.tap("ButtonNext", 0.5f);
    EXPECT_EQ(game.host->screens()->current_file(), "math_select_number");
    EXPECT_FALSE(tw::MathSession::peek("Add", 5).has_value()) << "a finished exercise is not stored on close";
}

TEST_F(MathGameTest, AWrongAnswerCountsOnceAndOkThenWaitsForANewDrop) {
    tw::MathGame* g = start("Add", 5);
    int right = board_answer(game);
    // Picks a neighbour that is still on the apples 0 to 10: a right answer of 4 gives 5, one of
    // 10 gives 9.
    ASSERT_TRUE(answer(game, right + 1 <= 10 ? right + 1 : right - 1));
    EXPECT_FALSE(g->is_success());
    EXPECT_EQ(g->count_error(), 1);
    EXPECT_TRUE(shown("ButtonOK"));
    // A wrong answer uses up the drop, so a second OK without a new one must not count another
    // mistake.
    game.tap("ButtonOK", 0.3f);  // nothing armed any more
    EXPECT_EQ(g->count_error(), 1);
    EXPECT_FALSE(g->is_success());
    EXPECT_EQ(counter(), "0 / 6");
}

TEST_F(MathGameTest, OkWithNothingDroppedDoesNothing) {
    tw::MathGame* g = start("Add", 5);
    game.tap("ButtonOK", 0.3f);
    EXPECT_FALSE(g->is_success());
    EXPECT_EQ(g->count_error(), 0);
}

TEST_F(MathGameTest, LeavingHalfWayResumesTheSameExercise) {
    tw::MathGame* g = start("Add", 5);
    ASSERT_TRUE(solve_current(game));
    ASSERT_TRUE(solve_current(game, false));
    game.tap("ButtonNext", 0.3f);
    // Examples, order and time are copied out because the screen closes below, and the resumed one
    // is compared with them.
    std::vector<tw::MathExample> examples = g->examples();
    std::vector<int> order = g->order();
    game.step_seconds(3.0f);
    double elapsed = g->elapsed();
    EXPECT_GE(elapsed, 3.0) << "time runs on every frame";
    game.tap("ButtonExit", 0.5f);
    auto peek = tw::MathSession::peek("Add", 5);
    ASSERT_TRUE(peek.has_value());
    // Two examples were answered and Next was pressed after the second, so the third is on the
    // board but does not count as done.
    EXPECT_EQ(peek->done, 2);
    EXPECT_EQ(peek->total, 6);
    auto saved = tw::MathSession::load_session("Add", 5);
    ASSERT_TRUE(saved.has_value());
    // The time was read shortly before Exit was tapped, hence the tolerance.
    EXPECT_NEAR(saved->elapsed, elapsed, 0.1);

    g = start("Add", 5);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->examples(), examples);
    EXPECT_EQ(g->order(), order);
    // index counts from 1: with two examples done the third is on the board, and its entry is
    // order[2].
    EXPECT_EQ(g->index(), 3);
    EXPECT_EQ(counter(), "2 / 6");
    EXPECT_GE(g->elapsed(), elapsed) << "the clock goes on from the stored time";
    // order holds positions in the example list, so the third example shown is found through it
    // and not at examples[2].
    const tw::MathExample& third = examples[order[2]];
    const std::string shown_values[3] = {slot_text(game, "A"), slot_text(game, "B"), slot_text(game, "C")};
    const int values[3] = {third.a, third.b, third.c};
    // The slot with the gap hides its number and is skipped; the other two must match the stored
    // example.
    for (int i = 0; i < 3; ++i)
        if (shown_values[i] != "?") {
            EXPECT_EQ(shown_values[i], std::to_string(values[i]));
        }
    // Four of the six examples are left. Next is pressed after the first three only, so the screen
    // is still there for the checks on `g`.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(solve_current(game, i < 3));
    EXPECT_TRUE(g->is_end());
    EXPECT_FALSE(tw::MathSession::peek("Add", 5).has_value());
}

TEST_F(MathGameTest, QuittingTheGameMidExerciseKeepsItForTheNextRun) {
    tw::MathGame* g = start("Sub", 7);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(solve_current(game, false));
    // Read now, since `g` is not to be used once the services are gone.
    int total = g->total();
    // The program ends: services go while the screen is still the current one.
    game.host.reset();
    // A second set of services stands for the next start of the program. It joins the tree that is
    // still running and has the screens registered again before go opens one, so only what was
    // stored can bring the exercise back.
    tw::ServiceOptions opts;
    opts.log_options = tw::GameLogOptions();
    opts.loc_options.system_locale = [] { return std::string("en_US"); };
    game.host = std::make_unique<tw::ServiceHost>(std::move(opts));
    game.host->screens()->attach(&game.rt->tree());
    tw::register_screens(*game.host->screens());
    auto peek = tw::MathSession::peek("Sub", 7);
    ASSERT_TRUE(peek.has_value());
    EXPECT_EQ(peek->done, 1);
    EXPECT_EQ(peek->total, total);
    game.go("MathGame");
    ASSERT_NE(math_game(game), nullptr);
    // One example was done before the program ended, so the exercise goes on at the second.
    EXPECT_EQ(math_game(game)->index(), 2);
}

TEST_F(MathGameTest, OrderModeShowsSingleTablesInTableOrder) {
    const std::pair<const char*, int> cases[] = {{"Add", 5}, {"Sub", 12}, {"Mul", 4}, {"Div", 6}};
    for (const auto& [op, number] : cases) {
        tw::MathGame* g = start(op, number, 0);
        ASSERT_NE(g, nullptr) << op;
        // The table's name is built from the exercise, for example sExampleArray_Mul_4.
        std::vector<tw::MathExample> table =
            tw::ExampleTables::examples(std::string("sExampleArray_") + op + "_" + std::to_string(number));
        ASSERT_EQ(g->total(), (int)table.size()) << op;
        // In order mode the order is simply 0, 1, 2 and so on, so nothing is shuffled.
        for (int i = 0; i < g->total(); ++i) EXPECT_EQ(g->order()[i], i) << op;
        // The board shows the first entry of the table.
        const int values[3] = {table[0].a, table[0].b, table[0].c};
        const char* slots[3] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            if (slot_text(game, slots[i]) != "?") {
                EXPECT_EQ(slot_text(game, slots[i]), std::to_string(values[i])) << op;
            }
    }
}

TEST_F(MathGameTest, SingleTableMultiplicationAndDivisionAskForTheResult) {
    for (const char* op : {"Mul", "Div"}) {
        tw::MathGame* g = start(op, 6);
        for (int i = 0; i < g->total(); ++i) {
            // close_var counts the slots from 1, so 3 is the result on the right.
            EXPECT_EQ(g->close_var(), 3) << op << " " << i;
            // Next is held back on the last example, since it would end the screen while the loop
            // still asks `g` for its total.
            ASSERT_TRUE(solve_current(game, i + 1 < g->total())) << op << " " << i;
        }
    }
}

TEST_F(MathGameTest, DrawnMixedSetsAskForTheLastSmallNumber) {
    for (int number : {1000, 10000, 10001}) {
        tw::MathGame* g = start("AddSub", number);
        ASSERT_EQ(g->total(), 20) << number;
        for (int i = 0; i < g->total(); ++i) {
            const tw::MathExample& e = g->examples()[g->order()[i]];
            // The result is asked for if it is at most 10, else the second number, else the first.
            // So 15-8=7 asks for 7, 12+5=17 asks for 5, and 9+20=29 asks for 9.
            int want = e.c <= 10 ? 3 : e.b <= 10 ? 2 : 1;
            EXPECT_EQ(g->close_var(), want) << number << ": " << e.a << e.op << e.b << "=" << e.c;
            ASSERT_TRUE(solve_current(game, i + 1 < g->total())) << number << " " << i;
        }
        EXPECT_EQ(g->count_error(), 0);
    }
}

TEST_F(MathGameTest, DrawnMixedSetTakesThirtyFromItsPool) {
    tw::MathGame* g = start("AddSub", 220);
    EXPECT_EQ(g->total(), 30);
    EXPECT_EQ(g->number_buttons().size(), tw::ExampleTables::button_values("sButtonList_Add_To_10").size());
    // There is no set with the number 77: the board opens with no examples and no apples, and the
    // counter shows "0 / 1" although the total is 0.
    g = start("AddSub", 77);
    EXPECT_EQ(g->total(), 0);
    EXPECT_TRUE(g->number_buttons().empty());
    EXPECT_EQ(counter(), "0 / 1");
}

TEST_F(MathGameTest, MultiplicationButtonsAreScrambledOnlyInRandomModeOfOneTable) {
    struct Case { int number; int random; bool scrambled; const char* list; };
    const Case cases[] = {{7, 1, true, "sButtonList_Mul_7"}, {7, 0, false, "sButtonList_Mul_7"},
                          {320, 1, false, "sButtonList_Mul_Div"}, {320, 0, false, "sButtonList_Mul_Div"}};
    for (const Case& c : cases) {
        // A fixed seed makes the shuffle the same on each run. Left to chance, it could now and
        // then return the list in its own order and fail the check below.
        rt::sys::rng().seed(1234);
        tw::MathGame* g = start("Mul", c.number, c.random);
        std::vector<int> list = tw::ExampleTables::button_values(c.list);
        std::vector<int> row;
        for (tw::NumberApple* b : g->number_buttons()) row.push_back(b->value());
        // Compared without regard to order but with repeats counted, so a shuffle may move values
        // but not lose or double one.
        EXPECT_EQ(std::multiset<int>(row.begin(), row.end()), std::multiset<int>(list.begin(), list.end()));
        // Only the single table in random mode may differ from its list; the mixed set 320 keeps
        // the list's order in both modes.
        EXPECT_EQ(row != list, c.scrambled) << c.number << " random " << c.random;
        // Left to right along one row.
        auto buttons = g->number_buttons();
        for (size_t i = 1; i < buttons.size(); ++i)
            EXPECT_GT(buttons[i]->position.x, buttons[i - 1]->position.x);
    }
}

TEST_F(MathGameTest, ButtonRowsStartAtTheLeftWithTheirStep) {
    // Eleven buttons step 2.4 units of 38.4, ten or fewer step 2.6 units.
    const std::pair<const char*, float> cases[] = {{"Add", 92.16f}, {"Mul", 99.84f}};
    for (const auto& [op, step] : cases) {
        tw::MathGame* g = start(op, 3, 0);
        auto buttons = g->number_buttons();
        ASSERT_GE(buttons.size(), 2u) << op;
        EXPECT_NEAR(buttons[0]->position.x, -460.8f, 0.01f) << op;
        EXPECT_NEAR(buttons[0]->position.y, 230.4f, 0.01f) << op;
        // With a unit of 38.4 the steps are 2.4 * 38.4 = 92.16 for the row of Add and 2.6 * 38.4 =
        // 99.84 for that of Mul.
        EXPECT_NEAR(buttons[1]->position.x - buttons[0]->position.x, step, 0.01f) << op;
    }
}

TEST_F(MathGameTest, OnlyADropNearerThanTheSnapDistanceLands) {
    tw::MathGame* g = start("Add", 5);
    int right = board_answer(game);
    tw::NumberApple* b = apple_with(g, right);
    ASSERT_NE(b, nullptr);
    rt::Vec2 gap = gap_on_screen(g);
    // A release 58 pixels away misses and one 56 pixels away lands, which holds the snap distance
    // between the two. A miss arms nothing, so the pending number stays -1.
    drag_to(game, b, gap + rt::Vec2{58.0f, 0.0f});
    EXPECT_EQ(g->pending_number(), -1);
    EXPECT_NEAR(b->global_position().x, gap.x + 58.0f, 0.5f) << "it stays where it was released";
    // The second drag starts from where the apple was left, as drag_to takes its present position.
    // It comes from below instead of the side, and the apple must still end exactly on the gap.
    drag_to(game, b, gap + rt::Vec2{0.0f, 56.0f});
    EXPECT_EQ(g->pending_number(), right);
    EXPECT_NEAR(b->global_position().x, gap.x, 0.01f);
    EXPECT_NEAR(b->global_position().y, gap.y, 0.01f);
}

TEST_F(MathGameTest, NextShowsTheNextExampleWithEveryButtonHome) {
    tw::MathGame* g = start("Add", 5);
    std::vector<rt::Vec2> homes;
    // Home places are noted before any apple is moved.
    for (tw::NumberApple* b : g->number_buttons()) homes.push_back(b->position);
    ASSERT_TRUE(solve_current(game, false));
    game.tap("ButtonNext", 0.6f);
    EXPECT_EQ(g->index(), 2);
    EXPECT_TRUE(shown("ButtonOK"));
    EXPECT_FALSE(shown("ButtonNext"));
    auto buttons = g->number_buttons();
    // The places are compared exactly, so an apple still on its way home would fail; the 0.6
    // seconds given to the tap have to be enough.
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->position, homes[i]) << i;
    EXPECT_EQ(counter(), "1 / 6");
}

TEST(MathGameWindow, AppleLandsOnTheGapSeenInAWideWindow) {
    // One window is wider in shape than the other, so a gap worked out in the wrong coordinates
    // would miss in at least one of them.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{800, 600}}) {
        GameHarness game(w, h);
        choose_exercise(game, "Add", 5);
        game.go("MathGame");
        tw::MathGame* g = math_game(game);
        ASSERT_NE(g, nullptr);
        int right = board_answer(game);
        tw::TkNode* slot = g->checked_slot();
        ASSERT_NE(slot, nullptr);
        // Aim at the slot's picture as drawn, not at a position taken from one parent's coordinates.
        rt::Vec2 seen = slot->to_global({0, 0});
        // The point comes from the slot itself and not from snap_point, so the test also notices
        // when the two drift apart.
        drag_to(game, apple_with(g, right), seen);
        EXPECT_EQ(g->pending_number(), right) << w << "x" << h;
        game.tap("ButtonOK", 0.3f);
        EXPECT_TRUE(g->is_success()) << w << "x" << h;
    }
}

TEST(MathGameTables, MissingExerciseLeavesAnInertBoardThatCanBeLeft) {
    GameHarness game;
    choose_exercise(game, "Add", 55);
    game.go("MathGame");
    tw::MathGame* g = math_game(game);
    ASSERT_NE(g, nullptr);
    // No examples were found for Add 55, yet the screen opens: OK does nothing, a log line says
    // why, and Escape still leads back to the number menu.
    EXPECT_EQ(g->total(), 0);
    EXPECT_EQ(g->progress()->label()->text(), "0 / 1");
    game.tap("ButtonOK", 0.3f);
    EXPECT_FALSE(g->is_success());
    EXPECT_NE(game.host->log()->get_log_text().find("[Math] no examples"), std::string::npos);
    game.rt->key(rt::KeyCode::Escape);
    game.step_seconds(0.3f);
    EXPECT_EQ(game.host->screens()->current_file(), "math_select_number");
}

}  // namespace

namespace {

// The game's layouts, fonts, texts and pictures copied into a tree of its own with another tables file
// (the file layer refuses links that lead out of the resource tree).
struct TablesOverride {
    // Holds the copied resource tree, which the resource root points to from the constructor on,
    // so the object must live as long as anything is read from there.
    twtest::TempDir dir;
    // Copies the real assets that the screens need, writes `tables` in place of the real tables
    // file and then turns the resource root to the copy.
    explicit TablesOverride(const std::string& tables) {
        namespace fs = std::filesystem;
        fs::path real = fs::path(twtest::res_dir()) / "assets";
        fs::create_directories(fs::path(dir.path()) / "assets");
        for (const char* part : {"layout", "fonts", "locale", "DataResource", "fx"})
            fs::copy(real / part, fs::path(dir.path()) / "assets" / part, fs::copy_options::recursive);
        dir.write("assets/data/math_tables.json", tables);
        rt::files::set_res_root(dir.path());
        // Comes after the root has been changed, so that the next lookup reads the new file and
        // not tables loaded before.
        tw::ExampleTables::reset();
    }
    // Drops the test's tables, so that later tests do not go on using them.
    ~TablesOverride() { tw::ExampleTables::reset(); }
};

TEST(MathGameTables, DrawnSetsSkipExamplesNoButtonAnswers) {
    twtest::GameHarness game;
    // Half the pool has no number on the 0..10 buttons; a run must never meet one of those.
    nlohmann::json pool = nlohmann::json::array();
    // In these 20 examples all three numbers are above 10, as in 103+203=306, so no gap could be
    // answered with an apple.
    for (int i = 0; i < 20; ++i) pool.push_back(std::to_string(100 + i) + "+" + std::to_string(200 + i) + "=" +
                                                std::to_string(300 + 2 * i));
    // These 20 have a second number from 0 to 9, as in 103+3=106, so that number can be the gap.
    for (int i = 0; i < 20; ++i) pool.push_back(std::to_string(90 + i) + "+" + std::to_string(i % 10) + "=" +
                                                std::to_string(90 + i + i % 10));
    nlohmann::json tables = {{"sExampleArray_Random_1000", pool},
                             {"sButtonList_Add_To_10", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    // Declared after the harness and so destroyed before it: the tables are reset while the game's
    // services still exist.
    TablesOverride data(tables.dump());
    // The set is drawn at random, so one good round could be luck; three make a slip more likely
    // to show.
    for (int round = 0; round < 3; ++round) {
        twtest::choose_exercise(game, "AddSub", 1000);
        game.go("MathGame");
        tw::MathGame* g = twtest::math_game(game);
        ASSERT_NE(g, nullptr);
        // The pool holds just 20 examples that can be answered, as many as a run takes, so leaving
        // out the others must not make the run shorter.
        ASSERT_EQ(g->total(), 20);
        // An example can be answered when its smallest number is at most 10, because some slot
        // then has an apple to fill it.
        for (const tw::MathExample& e : g->examples()) EXPECT_LE(std::min({e.a, e.b, e.c}), 10);
        for (int i = 0; i < g->total(); ++i) ASSERT_TRUE(twtest::solve_current(game, i + 1 < g->total())) << i;
        EXPECT_TRUE(g->is_end());
    }
}

}  // namespace
