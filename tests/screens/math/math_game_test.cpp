// The math game with whole numbers as a child plays it: the board of an exercise, dragging apples onto
// the gap, right and wrong answers, finishing, leaving half-way and resuming, quitting the game, the
// gap rules of the drawn sets and the button rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "core/math/example_tables.h"
#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "core/math_widgets/math_progress.h"
#include "math_test_support.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/files.h"
#include "runtime/platform/system.h"
#include "runtime/scene/particles.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace {

using namespace twtest;

// Drives the whole-number board as a player would: start() stores an exercise and opens it, the
// support helpers drag apples and tap OK, and the tests then read the result from the screen, from
// the stored session or from the preferences. A second start() in one test opens a new board, so
// the game pointer is taken again from its return value.
struct MathGameTest : ::testing::Test {
    GameHarness game;
    tw::MathGame* start(const std::string& op, int number, int random_cases = 1) {
        choose_exercise(game, op, number, random_cases);
        game.go("MathGame");
        return math_game(game);
    }
    // Looks up the game anew at each call, so it also works after a screen change. Without a game
    // or a counter it gives a text that matches no expected count, and the check fails with a
    // message instead of a crash.
    std::string counter() {
        tw::MathGame* g = math_game(game);
        return g && g->progress() ? g->progress()->label()->text() : "<none>";
    }
    // Visibility is taken through the whole tree, so a button inside a hidden parent counts as not
    // shown, and so does a name that is not found.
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
        // Three signs of the gap must agree in every slot: the text is a question mark, the apple
        // picture is hidden, and checked_slot() names this node. The count after the loop then
        // requires exactly one such slot.
        bool gap = slot_text(game, slot) == "?";
        gaps += gap;
        EXPECT_EQ(n->spr->visible, !gap) << slot;
        EXPECT_EQ(n == g->checked_slot(), gap) << slot;
    }
    EXPECT_EQ(gaps, 1);
    EXPECT_EQ(tw::find_tk_node(game.node("ExampleForm"), "Ravno")->label->text(), "=");
    // OK and Next stand on the same spot, so only one of them may be visible at a time.
    EXPECT_EQ(game.node("ButtonOK")->position, game.node("ButtonNext")->position);
    EXPECT_TRUE(shown("ButtonOK"));
    EXPECT_FALSE(shown("ButtonNext"));
}

TEST_F(MathGameTest, AnsweringEveryExampleRecordsTheRunAndClearsTheSavedExercise) {
    tw::MathGame* g = start("Add", 5);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 6; ++i) {
        // Passing false stops on the solved example, which lets is_success() be read before Next
        // is tapped. After the sixth answer Next is left for the checks on the finished board.
        ASSERT_TRUE(solve_current(game, false)) << i;
        EXPECT_TRUE(g->is_success()) << i;
        if (i < 5) game.tap("ButtonNext", 0.3f);
    }
    EXPECT_TRUE(g->is_end());
    EXPECT_EQ(g->count_error(), 0);
    EXPECT_EQ(counter(), "6 / 6");
    EXPECT_TRUE(game.host->prefs()->has_key("DataResultNumberAdd5Index0"));
    EXPECT_FALSE(tw::MathSession::peek("Add", 5).has_value());
    EXPECT_EQ(game.node("ButtonNext")->find_label()->text(), game.host->loc()->t("labelButtonEnd"));
    // On a finished exercise this button no longer leads to an example but closes the screen.
    // Closing is also the moment when an unfinished run is stored, hence the second look for a
    // session afterwards.
    game.tap("ButtonNext", 0.5f);
    EXPECT_EQ(game.host->screens()->current_file(), "math_select_number");
    EXPECT_FALSE(tw::MathSession::peek("Add", 5).has_value()) << "a finished exercise is not stored on close";
}

TEST_F(MathGameTest, AWrongAnswerCountsOnceAndOkThenWaitsForANewDrop) {
    tw::MathGame* g = start("Add", 5);
    int right = board_answer(game);
    // Picks a neighbour of the right answer that is still on the 0 to 10 buttons: 4 gives 5, while
    // 10 gives 9.
    ASSERT_TRUE(answer(game, right + 1 <= 10 ? right + 1 : right - 1));
    EXPECT_FALSE(g->is_success());
    EXPECT_EQ(g->count_error(), 1);
    EXPECT_TRUE(shown("ButtonOK"));
    game.tap("ButtonOK", 0.3f);  // nothing armed any more
    EXPECT_EQ(g->count_error(), 1);
    EXPECT_FALSE(g->is_success());
    EXPECT_EQ(counter(), "0 / 6");
}

TEST_F(MathGameTest, OkWithNothingDroppedDoesNothing) {
    tw::MathGame* g = start("Add", 5);
    // With no apple on the gap there is no pending number, and OK must treat that as no answer at
    // all, neither right nor wrong.
    game.tap("ButtonOK", 0.3f);
    EXPECT_FALSE(g->is_success());
    EXPECT_EQ(g->count_error(), 0);
}

TEST_F(MathGameTest, LeavingHalfWayResumesTheSameExercise) {
    tw::MathGame* g = start("Add", 5);
    ASSERT_TRUE(solve_current(game));
    // The second example is solved without moving on and Next is tapped by hand, so the board is
    // left with two done and the third one asking.
    ASSERT_TRUE(solve_current(game, false));
    game.tap("ButtonNext", 0.3f);
    // Copies of the drawn examples and their order: the board they come from is closed before they
    // are compared with the resumed one.
    std::vector<tw::MathExample> examples = g->examples();
    std::vector<int> order = g->order();
    game.step_seconds(3.0f);
    double elapsed = g->elapsed();
    EXPECT_GE(elapsed, 3.0) << "time runs on every frame";
    game.tap("ButtonExit", 0.5f);
    auto peek = tw::MathSession::peek("Add", 5);
    ASSERT_TRUE(peek.has_value());
    EXPECT_EQ(peek->done, 2);
    EXPECT_EQ(peek->total, 6);
    auto saved = tw::MathSession::load_session("Add", 5);
    ASSERT_TRUE(saved.has_value());
    EXPECT_NEAR(saved->elapsed, elapsed, 0.1);

    g = start("Add", 5);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->examples(), examples);
    EXPECT_EQ(g->order(), order);
    // The counter tells how many are done and index() which one is on the board, counted from 1,
    // so 2 done goes with index 3.
    EXPECT_EQ(g->index(), 3);
    EXPECT_EQ(counter(), "2 / 6");
    EXPECT_GE(g->elapsed(), elapsed) << "the clock goes on from the stored time";
    // order() holds positions in examples(), so the third example shown is the one at order[2],
    // which need not be the third in the list. The reference points into the local copy and stays
    // valid whatever happens to the screen.
    const tw::MathExample& third = examples[order[2]];
    const std::string shown_values[3] = {slot_text(game, "A"), slot_text(game, "B"), slot_text(game, "C")};
    const int values[3] = {third.a, third.b, third.c};
    // The gap may be in any slot and shows no number, so it is passed over. For 2 + 3 = 5 with the
    // gap in B, the board reads 2, ? and 5, and only A and C are compared.
    for (int i = 0; i < 3; ++i)
        if (shown_values[i] != "?") {
            EXPECT_EQ(shown_values[i], std::to_string(values[i]));
        }
    // Four of the six examples are left. The first three move on to the next one, the last stays
    // on the board so that the end can be read.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(solve_current(game, i < 3));
    EXPECT_TRUE(g->is_end());
    EXPECT_FALSE(tw::MathSession::peek("Add", 5).has_value());
}

TEST_F(MathGameTest, QuittingTheGameMidExerciseKeepsItForTheNextRun) {
    tw::MathGame* g = start("Sub", 7);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(solve_current(game));
    // A wrong answer and five seconds after the last store: only the screen's close can keep them.
    int right = board_answer(game);
    ASSERT_TRUE(answer(game, right == 0 ? 1 : right - 1));
    ASSERT_EQ(g->count_error(), 1);
    game.step_seconds(5.0f);
    // Both values are noted while the old board exists; after the host is gone they are what the
    // stored session is measured against.
    double elapsed = g->elapsed();
    int total = g->total();
    // The program ends: services go while the screen is still the current one.
    game.host.reset();
    // A second run is put together by hand: only the service host is new, while the harness keeps
    // its runtime and tree. The new host therefore has to be attached to that tree and given its
    // screens before go() can open one.
    tw::ServiceOptions opts;
    opts.log_options = tw::GameLogOptions();
    // A fixed system locale keeps the new host's language from depending on the machine that runs
    // the test.
    opts.loc_options.system_locale = [] { return std::string("en_US"); };
    game.host = std::make_unique<tw::ServiceHost>(std::move(opts));
    game.host->screens()->attach(&game.rt->tree());
    tw::register_screens(*game.host->screens());
    // The session is read before the screen opens, so these values come from what the closing run
    // stored and not from the resumed board.
    auto saved = tw::MathSession::load_session("Sub", 7);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->done, 1);
    EXPECT_EQ(saved->total(), total);
    EXPECT_EQ(saved->errors, 1);
    EXPECT_GE(saved->elapsed, 5.0);
    EXPECT_NEAR(saved->elapsed, elapsed, 0.1);
    // No exercise is chosen here: the new host has to find the earlier choice, Sub 7, in the
    // stored preferences, and the board then resumes behind the one solved example.
    game.go("MathGame");
    ASSERT_NE(math_game(game), nullptr);
    EXPECT_EQ(math_game(game)->index(), 2);
    EXPECT_EQ(math_game(game)->count_error(), 1);
}

TEST_F(MathGameTest, OrderModeShowsSingleTablesInTableOrder) {
    const std::pair<const char*, int> cases[] = {{"Add", 5}, {"Sub", 12}, {"Mul", 4}, {"Div", 6}};
    for (const auto& [op, number] : cases) {
        tw::MathGame* g = start(op, number, 0);
        ASSERT_NE(g, nullptr) << op;
        // The name of a table is built from the operation and the number, as in
        // sExampleArray_Add_5, and its entries are taken in file order to compare with the board.
        std::vector<tw::MathExample> table =
            tw::ExampleTables::examples(std::string("sExampleArray_") + op + "_" + std::to_string(number));
        ASSERT_EQ(g->total(), (int)table.size()) << op;
        for (int i = 0; i < g->total(); ++i) EXPECT_EQ(g->order()[i], i) << op;
        // The board shows the first entry of the table.
        const int values[3] = {table[0].a, table[0].b, table[0].c};
        const char* slots[3] = {"A", "B", "C"};
        // Only the slots that show a number are compared; the gap reads as a question mark.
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
            // close_var() numbers the slots from 1, so 3 is C, the result. It is asked on every
            // example of the run, since a single one could have its gap there by chance.
            EXPECT_EQ(g->close_var(), 3) << op << " " << i;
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
            // The gap must be a number the 0 to 10 buttons can give, looked for from the right:
            // 250-246=4 asks for slot 3, 240+6=246 for slot 2 as 246 is too large, and 7+250=257
            // for slot 1.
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
    EXPECT_EQ(g->number_buttons().size(), 11u);
    // This number has no examples to draw from. The board opens with no apples left over from the
    // exercise before it, and the counter shows a total of 1 although total() is 0.
    g = start("AddSub", 77);
    EXPECT_EQ(g->total(), 0);
    EXPECT_TRUE(g->number_buttons().empty());
    EXPECT_EQ(counter(), "0 / 1");
}

TEST_F(MathGameTest, MultiplicationButtonsAreScrambledOnlyInRandomModeOfOneTable) {
    // Each case names the button list the row is made from and whether the row may differ from it
    // in order. Number 320 uses the list shared by multiplication and division and keeps its order
    // even in random mode.
    struct Case { int number; int random; bool scrambled; const char* list; };
    const Case cases[] = {{7, 1, true, "sButtonList_Mul_7"}, {7, 0, false, "sButtonList_Mul_7"},
                          {320, 1, false, "sButtonList_Mul_Div"}, {320, 0, false, "sButtonList_Mul_Div"}};
    for (const Case& c : cases) {
        // The same seed before each start makes the shuffle repeatable, so a scrambled row cannot
        // match the list's order in one run and differ in another.
        rt::sys::rng().seed(1234);
        tw::MathGame* g = start("Mul", c.number, c.random);
        std::vector<int> list = tw::ExampleTables::button_values(c.list);
        std::vector<int> row;
        for (tw::NumberApple* b : g->number_buttons()) row.push_back(b->value());
        // Compared without regard to order but with repeats counted: a shuffle may neither lose an
        // apple nor add or double one. The next check looks at the order alone.
        EXPECT_EQ(std::multiset<int>(row.begin(), row.end()), std::multiset<int>(list.begin(), list.end()));
        EXPECT_EQ(row != list, c.scrambled) << c.number << " random " << c.random;
        // Left to right along one row.
        auto buttons = g->number_buttons();
        // The list of buttons follows the places in the row even when the values are scrambled, so
        // position i is the same spot on the board whatever number stands there.
        for (size_t i = 1; i < buttons.size(); ++i)
            EXPECT_GT(buttons[i]->position.x, buttons[i - 1]->position.x);
    }
}

TEST_F(MathGameTest, OnlyADropNearerThanTheSnapDistanceLandsWhereTheGapIsDrawn) {
    tw::MathGame* g = start("Add", 5);
    // Shift the example form well beyond the snap distance, so a gap taken from the slot's position in its
    // parent would miss the slot the child sees.
    tw::TkNode* form = game.node("ExampleForm");
    // The shift is about 139 units long (the root of 120 squared plus 70 squared), more than twice
    // the distances tried below.
    form->position += rt::Vec2{120.0f, 70.0f};
    game.step_seconds(0.1f);
    int right = board_answer(game);
    tw::NumberApple* b = apple_with(g, right);
    ASSERT_NE(b, nullptr);
    rt::Vec2 home = b->position;
    rt::Vec2 seen = g->checked_slot()->to_global({0, 0});
    // The two drops close in on the limit from both sides: 58 pixels to the right is too far and
    // the apple goes home, 56 pixels below is near enough and it is taken.
    drag_to(game, b, seen + rt::Vec2{58.0f, 0.0f});
    EXPECT_EQ(g->pending_number(), -1);
    EXPECT_LT(b->position.distance_to(home), 0.01f) << "an apple released away from the gap goes home";
    drag_to(game, b, seen + rt::Vec2{0.0f, 56.0f});
    EXPECT_EQ(g->pending_number(), right);
    // A snapped apple is moved onto the slot itself: it was let go 56 pixels lower, yet ends
    // within a hundredth of a pixel of the slot's own place.
    EXPECT_NEAR(b->global_position().x, seen.x, 0.01f);
    EXPECT_NEAR(b->global_position().y, seen.y, 0.01f);
}

TEST_F(MathGameTest, AnAppleLandingOnATakenGapSendsTheOtherHome) {
    // Both orders: a wrong apple then the right one, and the right one then a wrong one. What is drawn on
    // the gap is always the value OK judges.
    for (bool right_last : {true, false}) {
        SCOPED_TRACE(right_last ? "wrong, then right" : "right, then wrong");
        tw::MathGame* g = start("Add", 7);
        TwoDrops d = drop_two(game, right_last);
        // A null check that stops the test, because the apple found here is dereferenced two lines
        // further on.
        ASSERT_NE(top_apple_at_gap(g), nullptr);
        EXPECT_EQ(top_apple_at_gap(g), d.second);
        // The apple drawn on top and the number kept for OK are held separately. If the second
        // drop updated only one of them, the child would see one answer and be judged on another.
        EXPECT_EQ(top_apple_at_gap(g)->value(), g->pending_number());
        EXPECT_LT(d.first->position.distance_to(d.first_home), 0.01f);
        game.tap("ButtonOK", 0.3f);
        EXPECT_EQ(g->is_success(), right_last);
        EXPECT_EQ(g->count_error(), right_last ? 0 : 1);
    }
}

TEST_F(MathGameTest, AWrongAppleGoesHomeAfterOkAndTheRightOneThenStandsAlone) {
    // Add 5: drop a wrong apple, OK, drop the right one, OK: the board shows only the right number.
    tw::MathGame* g = start("Add", 5);
    int right = board_answer(game);
    tw::NumberApple* wrong = apple_with(g, right == 0 ? 1 : right - 1);
    // Noted before the first drag, as the apple's position changes with it; both returns below are
    // measured against this point.
    rt::Vec2 home = wrong->position;
    ASSERT_TRUE(answer(game, wrong->value()));
    EXPECT_LT(wrong->position.distance_to(home), 0.01f);
    EXPECT_EQ(g->checked_slot()->label->text(), "?") << "the free gap asks again";
    ASSERT_TRUE(answer(game, right));
    EXPECT_TRUE(g->is_success());
    EXPECT_EQ(top_apple_at_gap(g)->value(), right);
    // While the praise shows, no other apple can be laid on the gap.
    drag_to(game, wrong, gap_on_screen(g));
    EXPECT_EQ(top_apple_at_gap(g)->value(), right);
    EXPECT_LT(wrong->position.distance_to(home), 0.01f);
}

TEST_F(MathGameTest, AnAppleReleasedAwayFromTheGapNeverBlocksTheGame) {
    tw::MathGame* g = start("Add", 5);
    int right = board_answer(game);
    tw::NumberApple* b = apple_with(g, right);
    rt::Vec2 home = b->position;
    // Outside the window, over OK, over Back, over the title.
    std::vector<rt::Vec2> spots = {{-200.0f, 900.0f}, {1200.0f, -100.0f}};
    for (const char* name : {"ButtonOK", "ButtonExit", "PanelUp"}) spots.push_back(game.node(name)->global_position());
    for (rt::Vec2 at : spots) {
        drag_to(game, b, at);
        EXPECT_LT(b->position.distance_to(home), 0.01f) << at.x << "," << at.y;
        EXPECT_EQ(b->rotation, 0.0f);
        // Letting an apple go over Back or OK must not count as pressing the button: the math
        // screen has to stay the current one.
        EXPECT_EQ(game.host->screens()->current_file(), "math_game");
    }
    // A release that never came (the window lost the pointer): the next press ends that drag, and the
    // apple goes home.
    tw::NumberApple* other = apple_with(g, right == 0 ? 1 : 0);
    game.rt->press(b->global_position());
    // The drag is left hanging far from the gap with no release. The next press lands on another
    // apple, and that press has to finish the first drag before starting its own.
    game.rt->move({900.0f, 160.0f});
    game.rt->press(other->global_position());
    game.rt->release(other->global_position());
    game.step_seconds(0.3f);
    EXPECT_LT(b->position.distance_to(home), 0.01f);
    // The apple whose drag was broken off can still be dragged and judged, so no drag state is
    // left behind.
    ASSERT_TRUE(answer(game, right));
    EXPECT_TRUE(g->is_success());
}

TEST_F(MathGameTest, FinishingTheExerciseIsCelebrated) {
    tw::MathGame* g = start("Add", 5);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(solve_current(game));
    EXPECT_EQ(g->celebration(), nullptr) << "only the last answer is celebrated";
    // Counts the particle emitters that are direct children of the world: the cast gives null for
    // other nodes, and each comparison adds 0 or 1.
    auto bursts = [&] {
        int n = 0;
        for (const auto& c : g->world->children()) n += dynamic_cast<rt::ParticleEmitter*>(c.get()) != nullptr;
        return n;
    };
    // Taken just before the last answer, so bursts still alive from earlier answers are not
    // counted as part of the celebration.
    int before = bursts();
    ASSERT_TRUE(solve_current(game, false));
    ASSERT_TRUE(g->is_end());
    ASSERT_NE(g->celebration(), nullptr);
    EXPECT_EQ(g->celebration()->text(), game.host->loc()->t("labelPaintWellDone"));
    EXPECT_GE(bursts() - before, 4) << "bursts over the board besides the one at the gap";
    game.step_seconds(0.5f);
    EXPECT_TRUE(g->celebration()->is_visible_in_tree());
    // The word stands whole inside the 4:3 view, big: taller than the praise line.
    rt::Vec2 size = g->celebration()->measure();
    rt::Vec2 at = g->celebration()->position;
    // The word is centred on its position and the world's origin is the middle of the view, so
    // half the width is added on each side and held against 512, half of the view's 1024.
    EXPECT_LE(at.x + size.x / 2.0f, 512.0f);
    EXPECT_GE(at.x - size.x / 2.0f, -512.0f);
    EXPECT_GT(size.y, game.node("ButtonMessage")->find_label()->measure().y * 2.0f);
}

TEST_F(MathGameTest, NextShowsTheNextExampleWithEveryButtonHome) {
    tw::MathGame* g = start("Add", 5);
    // Recorded before the first drag. The comparison after Next goes by index, so it also requires
    // the apples to keep their order in the row from one example to the next.
    std::vector<rt::Vec2> homes;
    for (tw::NumberApple* b : g->number_buttons()) homes.push_back(b->position);
    ASSERT_TRUE(solve_current(game, false));
    game.tap("ButtonNext", 0.6f);
    EXPECT_EQ(g->index(), 2);
    EXPECT_TRUE(shown("ButtonOK"));
    EXPECT_FALSE(shown("ButtonNext"));
    auto buttons = g->number_buttons();
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->position, homes[i]) << i;
    EXPECT_EQ(counter(), "1 / 6");
}

// Walks through button rows of different lengths and numbers of different widths, in a 4:3 and a
// 16:9 window. Edges are compared in window pixels after to_global(), so the scale of the row and
// of the window is included; the example slots are measured in their own coordinates instead.
TEST(MathGameWindow, EveryNumberIsWholeAndInsideItsApple) {
    struct Exercise { const char* op; int number; };
    const Exercise exercises[] = {{"Add", 5}, {"Add", 15}, {"Sub", 4}, {"Sub", 15}, {"Mul", 7}, {"Div", 6},
                                  {"Mul", 320}, {"AddSub", 10000}, {"Fra", 601}, {"Fra", 603}, {"Fra", 604}};
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        GameHarness game(w, h);
        for (const Exercise& e : exercises) {
            SCOPED_TRACE(std::string(e.op) + " " + std::to_string(e.number) + " at " + std::to_string(w));
            choose_exercise(game, e.op, e.number);
            game.go("MathGame");
            tw::MathGame* g = math_game(game);
            auto row = g->number_buttons();
            ASSERT_FALSE(row.empty());
            const rt::Rect body = tw::NumberApple::BODY;
            for (size_t i = 0; i < row.size(); ++i) {
                // The apple's body stays in the window.
                rt::Vec2 left = row[i]->to_global({body.x, 0.0f});
                rt::Vec2 right = row[i]->to_global({body.x + body.w, 0.0f});
                EXPECT_GE(left.x, 0.0f) << row[i]->value();
                EXPECT_LE(right.x, (float)w) << row[i]->value();
                // Its digits lie on its body, and the next apple, drawn over it, starts right of them.
                tw::BmLabel* label = row[i]->label();
                // The number is centred on its label's origin, so half its measured width to each
                // side gives the two ends of the digits.
                float half = label->measure().x / 2.0f;
                rt::Vec2 digits_left = label->to_global({-half, 0.0f});
                rt::Vec2 digits_right = label->to_global({half, 0.0f});
                EXPECT_GT(digits_left.x, left.x) << row[i]->value();
                EXPECT_LT(digits_right.x, right.x) << row[i]->value();
                // The last apple has no neighbour that could cover its digits.
                if (i + 1 < row.size()) {
                    EXPECT_LT(digits_right.x, row[i + 1]->to_global({body.x, 0.0f}).x) << row[i]->value();
                }
            }
        }
        // The example slots: a four-digit number stays on its apple.
        bool long_number = false;
        for (int set : {10000, 10001}) {
            choose_exercise(game, "AddSub", set);
            game.go("MathGame");
            for (int k = 0; k < 20; ++k) {
                for (const char* name : {"A", "B", "C"}) {
                    tw::TkNode* slot = tw::find_tk_node(game.node("ExampleForm"), name);
                    // Shorter texts, the question mark among them, are passed over. The flag set
                    // next proves that at least one long number was measured, as otherwise the
                    // loop could pass without checking anything.
                    if (slot->label->text().size() < 4) continue;
                    long_number = true;
                    // The label's place and width are in the slot's own coordinates, so the limits
                    // are scaled instead: -61 x 1.08 = -65.88 on the left and 55 x 1.08 = 59.4 on
                    // the right.
                    float half = slot->label->measure().x / 2.0f;
                    // The slot's apple is the 128-pixel picture at 1.08; its body spans x -61 .. 55 of it.
                    EXPECT_GE(slot->label->position.x - half, -61.0f * 1.08f) << slot->label->text();
                    EXPECT_LE(slot->label->position.x + half, 55.0f * 1.08f) << slot->label->text();
                }
                // The twentieth example is measured but not solved, since there is no further one
                // to move on to.
                if (k + 1 < 20) {
                    ASSERT_TRUE(solve_current(game));
                }
            }
        }
        EXPECT_TRUE(long_number) << "the set up to 10000 shows numbers of four digits";
    }
}

TEST(MathGameWindow, AppleLandsOnTheGapSeenInAWideWindow) {
    // Neither window has the 1024 x 768 size of the view: 1080 / 768 is about 1.41 and 600 / 768
    // about 0.78. An aim that mixed view units with window pixels would be off in opposite
    // directions in the two.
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
        drag_to(game, apple_with(g, right), seen);
        EXPECT_EQ(g->pending_number(), right) << w << "x" << h;
        game.tap("ButtonOK", 0.3f);
        EXPECT_TRUE(g->is_success()) << w << "x" << h;
    }
}

TEST(MathGameTables, MissingExerciseLeavesAnInertBoardThatCanBeLeft) {
    GameHarness game;
    // Add has no table for 55. The screen still opens, with a total of 0, a counter and a log
    // entry, and OK has nothing to judge.
    choose_exercise(game, "Add", 55);
    game.go("MathGame");
    tw::MathGame* g = math_game(game);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->total(), 0);
    EXPECT_EQ(g->progress()->label()->text(), "0 / 1");
    game.tap("ButtonOK", 0.3f);
    EXPECT_FALSE(g->is_success());
    EXPECT_NE(game.host->log()->get_log_text().find("[Math] no examples"), std::string::npos);
    // Leaving must work without an example on the board; Escape leads to the number menu, where a
    // finished exercise ends too.
    game.rt->key(rt::KeyCode::Escape);
    game.step_seconds(0.3f);
    EXPECT_EQ(game.host->screens()->current_file(), "math_select_number");
}

}  // namespace

namespace {

// The game's layouts, fonts, texts and pictures copied into a tree of its own with another tables file
// (the file layer refuses links that lead out of the resource tree).
struct TablesOverride {
    // Declared before files, whose initialiser uses its path: members are built in the order of
    // declaration and destroyed in reverse, so the redirection ends before the directory object
    // goes.
    twtest::TempDir dir;
    twtest::RedirectedFiles files{dir.path()};
    // Builds the whole tree first and resets the tables last, so that tables already read from the
    // real resources are not used and the next lookup reads the given text.
    explicit TablesOverride(const std::string& tables) {
        namespace fs = std::filesystem;
        fs::path real = fs::path(twtest::res_dir()) / "assets";
        fs::create_directories(fs::path(dir.path()) / "assets");
        for (const char* part : {"layout", "fonts", "locale", "DataResource", "fx"})
            fs::copy(real / part, fs::path(dir.path()) / "assets" / part, fs::copy_options::recursive);
        dir.write("assets/data/math_tables.json", tables);
        tw::ExampleTables::reset();
    }
    // Drops the test's tables so that a later test does not get them. This body runs before the
    // members are destroyed, so the redirection is still in force here and nothing may look up a
    // table at this point.
    ~TablesOverride() { tw::ExampleTables::reset(); }
};

TEST(MathGameTables, DrawnSetsSkipExamplesNoButtonAnswers) {
    twtest::GameHarness game;
    // Half the pool has no number on the 0..10 buttons; a run must never meet one of those.
    nlohmann::json pool = nlohmann::json::array();
    // The unanswerable half: 103+203=306 for i = 3, and no number in it is below 100.
    for (int i = 0; i < 20; ++i) pool.push_back(std::to_string(100 + i) + "+" + std::to_string(200 + i) + "=" +
                                                std::to_string(300 + 2 * i));
    // The answerable half: 103+3=106 for i = 13. The second number is i % 10, so a button from 0
    // to 9 always fits it.
    for (int i = 0; i < 20; ++i) pool.push_back(std::to_string(90 + i) + "+" + std::to_string(i % 10) + "=" +
                                                std::to_string(90 + i + i % 10));
    nlohmann::json tables = {{"sExampleArray_Random_1000", pool},
                             {"sButtonList_Add_To_10", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    // The game above was built with the real files; from here to the end of the test it reads the
    // copied tree with these tables.
    TablesOverride data(tables.dump());
    // Three rounds, because the examples are drawn at random and one draw could miss the bad half
    // by luck.
    for (int round = 0; round < 3; ++round) {
        twtest::choose_exercise(game, "AddSub", 1000);
        game.go("MathGame");
        tw::MathGame* g = twtest::math_game(game);
        ASSERT_NE(g, nullptr);
        // A full run needs all twenty answerable examples, so the bad ones have to be left out
        // without making the run shorter.
        ASSERT_EQ(g->total(), 20);
        for (const tw::MathExample& e : g->examples()) EXPECT_LE(std::min({e.a, e.b, e.c}), 10);
        for (int i = 0; i < g->total(); ++i) ASSERT_TRUE(twtest::solve_current(game, i + 1 < g->total())) << i;
        // Each round is played to its end, so that the next start() finds no half-done session to
        // resume and draws again.
        EXPECT_TRUE(g->is_end());
    }
}

}  // namespace
