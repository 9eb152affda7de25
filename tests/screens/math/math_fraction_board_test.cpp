// The math game with fractions: the slates of a set, the centred tile row, a tile covering and
// uncovering the gap, whole sets answered to the end, the picture and two-term forms, the gaps the
// sets may ask for, and the widest tile row.
#include <gtest/gtest.h>

#include <set>

#include "core/math/math_session.h"
#include "core/math_widgets/apple_pie.h"
#include "core/math_widgets/fraction_slate.h"
#include "core/math_widgets/math_progress.h"
#include "core/toolkit/juice.h"
#include "math_test_support.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"

namespace {

using namespace twtest;

// Each test has a game of its own and may call start() several times in it. The tests take the
// board pointer again from each start() and read slates and tiles through it, because a new board
// has its own nodes.
struct FractionBoardTest : ::testing::Test {
    GameHarness game;
    // The choice is stored first and the screen opened second, so the board is built from this
    // set. With random_cases at 0 the cases come in table order.
    tw::MathGame* start(int set, int random_cases = 1) {
        choose_exercise(game, "Fra", set, random_cases);
        game.go("MathGame");
        return math_game(game);
    }
    // Null when the slot is not in the example form or its child called Slate is of another type.
    // Comparing the result with gap_slate() tells which of the three slots is the one asking.
    tw::FractionSlate* slate(const char* slot) {
        tw::TkNode* n = tw::find_tk_node(game.node("ExampleForm"), slot);
        return n ? dynamic_cast<tw::FractionSlate*>(n->find_child("Slate")) : nullptr;
    }
};

TEST_F(FractionBoardTest, SetWithThirdsAndSixthsShowsThreeSlatesAndSixTiles) {
    tw::MathGame* g = start(603);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->total(), 16);
    EXPECT_EQ(g->number_buttons().size(), 6u);
    const char* slots[3] = {"A", "B", "C"};
    // Stays -1 if none of the three slates is the one the game names as its gap; the check after
    // the loop stops the test before the index is used.
    int gap = -1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(slate(slots[i]), nullptr) << slots[i];
        if (slate(slots[i]) == g->gap_slate()) gap = i;
    }
    ASSERT_GE(gap, 0);
    EXPECT_FALSE(tw::find_tk_node(game.node("ExampleForm"), "A")->spr->visible);
    EXPECT_EQ(g->gap_slate()->numerator_label()->text(), "?");
    // Stepping on by one with wrap-around gives a slate that cannot be the gap: a gap at 1 gives
    // 2, and a gap at 2 gives (2 + 1) % 3 = 0, slot A.
    tw::FractionSlate* after = slate(slots[(gap + 1) % 3]);
    EXPECT_FALSE(after->is_hole);
    EXPECT_EQ(after->numerator_label()->text(), std::to_string(after->numerator));
    EXPECT_GE(after->numerator, 1);
    // Six tiles or fewer stand at scale 1.2, centred on the middle of the view.
    auto tiles = g->number_buttons();
    // Positions count from the middle of the view, so the two ends of a centred row cancel out:
    // six tiles 120 apart run from -300 to 300.
    EXPECT_NEAR(tiles.front()->position.x + tiles.back()->position.x, 0.0f, 0.01f);
    EXPECT_NEAR(tiles[1]->position.x - tiles[0]->position.x, 120.0f, 0.01f);
    EXPECT_FLOAT_EQ(tiles[0]->scale.x, 1.2f);
}

TEST_F(FractionBoardTest, SnapPointIsJustAboveTheGapNumerator) {
    tw::MathGame* g = start(603);
    // hole_global() is in window coordinates and snap_point() in the world's, so the hole is
    // brought into the world before the two are compared. With y growing downwards, a positive
    // difference puts the snap point above the hole.
    rt::Vec2 hole = g->world->to_local(g->gap_slate()->hole_global());
    EXPECT_NEAR(g->snap_point().x, hole.x, 0.001f);
    EXPECT_NEAR(hole.y - g->snap_point().y, 10.512f, 0.001f);
}

TEST_F(FractionBoardTest, ATileOnTheGapCoversItAndLiftingItUncovers) {
    tw::MathGame* g = start(603);
    tw::NumberApple* tile = g->number_buttons()[2];
    drag_to(game, tile, gap_on_screen(g));
    game.step_seconds(0.5f);
    EXPECT_EQ(g->pending_number(), tile->value());
    // Two sizes are read: the resting one kept by Juice, and the one the tile has at this moment,
    // which the half second above has let settle. Both are below the 1.2 of this set's row.
    EXPECT_LT(tw::Juice::base_scale(tile).x, 1.0f);
    EXPECT_NEAR(tile->scale.x, 0.72f, 0.02f);
    EXPECT_TRUE(g->gap_slate()->covered);
    EXPECT_FALSE(g->gap_slate()->numerator_label()->visible);
    EXPECT_GT(tile->z_index, 220);

    // Dropping the tile 200 pixels below the gap undoes the cover: the numerator label hidden
    // under the tile comes back and still asks.
    drag_to(game, tile, gap_on_screen(g) + rt::Vec2{0.0f, 200.0f});
    EXPECT_FALSE(g->gap_slate()->covered);
    EXPECT_TRUE(g->gap_slate()->numerator_label()->visible);
    EXPECT_EQ(g->gap_slate()->numerator_label()->text(), "?");
}

TEST_F(FractionBoardTest, ASecondTileOnTheGapSendsTheFirstHomeInBothOrders) {
    for (bool right_last : {true, false}) {
        SCOPED_TRACE(right_last ? "wrong, then right" : "right, then wrong");
        tw::MathGame* g = start(603);
        // The helper drops two tiles on the same gap, the right one last or first as told, and
        // keeps the first one's home so that its return can be measured.
        TwoDrops d = drop_two(game, right_last);
        tw::NumberApple* second = d.second;
        ASSERT_EQ(top_apple_at_gap(g), second);
        EXPECT_EQ(second->value(), g->pending_number());
        EXPECT_LT(d.first->position.distance_to(d.first_home), 0.01f);
        EXPECT_NEAR(d.first->scale.x, g->row_scale(), 0.02f) << "back at the row's size";
        EXPECT_TRUE(g->gap_slate()->covered);
        // Lifting the second one off leaves the gap free and asking.
        drag_to(game, second, gap_on_screen(g) + rt::Vec2{0.0f, 200.0f});
        EXPECT_FALSE(g->gap_slate()->covered);
        // A pending number of -1 means that OK has nothing to judge. The tile is therefore laid on
        // the gap again before OK is tapped.
        EXPECT_EQ(g->pending_number(), -1);
        drag_to(game, second, gap_on_screen(g));
        game.tap("ButtonOK", 0.3f);
        EXPECT_EQ(g->is_success(), right_last);
        if (!right_last) {
            EXPECT_FALSE(g->gap_slate()->covered) << "the wrong tile went home after OK";
            EXPECT_EQ(g->gap_slate()->numerator_label()->text(), "?");
        }
    }
}

TEST_F(FractionBoardTest, ATileReleasedOutsideTheWindowGoesHome) {
    tw::MathGame* g = start(603);
    int right = board_answer(game);
    tw::NumberApple* tile = apple_with(g, right);
    rt::Vec2 home = tile->position;
    // Each point is off the window along at least one axis: x is -200 in the first, y is -100 in
    // the second.
    for (rt::Vec2 at : {rt::Vec2{-200.0f, 900.0f}, rt::Vec2{1200.0f, -100.0f}}) {
        drag_to(game, tile, at);
        EXPECT_LT(tile->position.distance_to(home), 0.01f);
        EXPECT_NEAR(tile->scale.x, g->row_scale(), 0.02f);
    }
    // The same number must still answer the example, so two releases outside have not left the
    // tile stuck or the gap taken.
    ASSERT_TRUE(answer(game, right));
    EXPECT_TRUE(g->is_success());
}

TEST_F(FractionBoardTest, ATileOnAnyGapLeavesTheCounterAndThePraiseReadable) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        GameHarness wide(w, h);
        // Seeding before the screen opens fixes the drawn run, so the check after the loop that A,
        // B and C each served as the gap does not depend on luck.
        rt::sys::rng().seed(603);
        choose_exercise(wide, "Fra", 603);
        wide.go("MathGame");
        tw::MathGame* g = math_game(wide);
        std::set<std::string> gaps;
        for (int i = 0; i < g->total(); ++i) {
            gaps.insert(g->gap_slate()->parent()->name());
            // A tile on the gap against the counter's text, in window pixels: the apple's body and, above
            // it, its stem and leaf (x -4 .. 52, y -66 .. -26 of the 128 x 140 picture).
            tw::NumberApple* tile = g->number_buttons().back();
            drag_to(wide, tile, gap_on_screen(g));
            wide.step_seconds(0.5f);
            ASSERT_EQ(g->on_gap(), tile);
            tw::BmLabel* label = g->progress()->label();
            rt::Vec2 size = label->measure();
            // The counter's text ends at its label's origin and runs to the left, so its box goes
            // from (-width, 0) to (0, height). Both corners are turned into window pixels, as the
            // tile's are below.
            rt::Vec2 c0 = label->to_global({-size.x, 0.0f}), c1 = label->to_global({0.0f, size.y});
            const rt::Rect body = tw::NumberApple::BODY;
            // The two parts are tested one by one, because a single box around both would also
            // take in the empty corners beside the stem.
            for (rt::Rect part : {body, rt::Rect{-4.0f, -66.0f, 56.0f, 40.0f}}) {
                rt::Vec2 t0 = tile->to_global(part.position()), t1 = tile->to_global({part.right(), part.bottom()});
                // Two boxes are apart as soon as one axis separates them; boxes that merely touch
                // count as overlapping. For example, a tile part ending at x 800 is clear of text
                // starting at 810 whatever their heights.
                bool apart = t1.x < c0.x || c1.x < t0.x || t1.y < c0.y || c1.y < t0.y;
                EXPECT_TRUE(apart) << w << "x" << h << " gap " << g->gap_slate()->parent()->name();
            }
            ASSERT_TRUE(solve_current(wide, i + 1 < g->total()));
            // The praise line keeps clear of the counter.
            tw::BmLabel* praise = wide.node("ButtonMessage")->find_label();
            // The praise is centred on its label's origin, so its left end lies half its width
            // before it.
            float praise_left = praise->to_global({-praise->measure().x / 2.0f, 0.0f}).x;
            EXPECT_LT(c1.x, praise_left) << praise->text();
        }
        EXPECT_EQ(gaps, (std::set<std::string>{"A", "B", "C"})) << "every gap was tried";
    }
}

TEST_F(FractionBoardTest, AnsweringEveryCaseRevealsItAndRecordsTheRun) {
    tw::MathGame* g = start(603);
    for (int i = 0; i < 16; ++i) {
        // Read while the gap still asks; it is compared with what the solved slate shows
        // afterwards.
        int want = board_answer(game);
        ASSERT_TRUE(solve_current(game, false)) << i;
        ASSERT_TRUE(g->is_success()) << i;
        EXPECT_TRUE(g->gap_slate()->solved);
        EXPECT_EQ(g->gap_slate()->numerator, want);
        EXPECT_EQ(g->gap_slate()->numerator_label()->text(), std::to_string(want));
        // Not every case draws its pie, so the number of pieces is compared only where one is
        // visible.
        if (g->gap_slate()->pie()->visible) {
            EXPECT_EQ(g->gap_slate()->pie()->num(), want);
        }
        // Next is left alone after the sixteenth answer, so the end state is read from the
        // finished board and not from the screen that follows it.
        if (i < 15) game.tap("ButtonNext", 0.3f);
    }
    EXPECT_TRUE(g->is_end());
    EXPECT_EQ(g->count_error(), 0);
    EXPECT_TRUE(game.host->prefs()->has_key("DataResultNumberFra603Index0"));
    EXPECT_FALSE(tw::MathSession::peek("Fra", 603).has_value());
}

TEST_F(FractionBoardTest, PictureSetShowsTheAppleAloneOnTheLeft) {
    tw::MathGame* g = start(601);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(slate("A")->photo);
    EXPECT_FALSE(slate("B")->visible);
    EXPECT_FALSE(tw::find_tk_node(game.node("ExampleForm"), "Operaion")->is_visible_in_tree());
    EXPECT_FLOAT_EQ(tw::find_tk_node(game.node("ExampleForm"), "A")->position.x, -140.0f);
    EXPECT_FLOAT_EQ(tw::find_tk_node(game.node("ExampleForm"), "C")->position.x, 140.0f);
    EXPECT_FLOAT_EQ(slate("A")->pie()->radius(), 78.0f);
    int right = board_answer(game);
    // A wrong answer that is never 0: a right answer of 1 gives 2, a right answer of 4 gives 3.
    ASSERT_TRUE(answer(game, right == 1 ? 2 : right - 1));
    EXPECT_EQ(g->count_error(), 1);
    EXPECT_FALSE(g->is_success());
}

TEST_F(FractionBoardTest, EqualSetAsksForTheRightTermAndWholeSetNeverForTheWhole) {
    for (int set : {608, 607}) {
        tw::MathGame* g = start(set);
        for (int i = 0; i < g->total(); ++i) {
            const tw::FractionSlate* gap = g->gap_slate();
            ASSERT_NE(gap, nullptr);
            if (set == 608) EXPECT_EQ(gap, slate("C")) << i;
            else EXPECT_NE(gap->numerator, gap->denominator) << i << ": the whole is never the gap";
            // The last case is solved without moving on, which keeps the board open for the error
            // count below.
            ASSERT_TRUE(solve_current(game, i + 1 < g->total())) << set << " " << i;
        }
        EXPECT_EQ(g->count_error(), 0) << set;
    }
}

TEST_F(FractionBoardTest, OrderModeTakesTheFirstCasesAndTheirFirstHole) {
    tw::MathGame* g = start(602, 0);
    ASSERT_EQ(g->total(), 12);
    // The set of halves and quarters begins with 1/2 + 1/2 = 2/2, asked for its left numerator.
    EXPECT_EQ(slate("A")->denominator, 2);
    EXPECT_EQ(g->gap_slate(), slate("A"));
    // order() holds positions in the list of cases, so an untouched order has each entry equal to
    // its own index.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(g->order()[i], i);
}

TEST_F(FractionBoardTest, TheWidestTileRowFitsTheView) {
    tw::MathGame* g = start(604);
    auto tiles = g->number_buttons();
    ASSERT_EQ(tiles.size(), 10u);
    for (tw::NumberApple* t : tiles) {
        // Both edges go from the tile through its scale into the world, where the 1024-wide view
        // reaches from -512 to 512. At scale 1, a tile at x 450 would end at 504 and pass, one at
        // 470 at 524 and fail.
        rt::Vec2 left = g->world->to_local(t->to_global({-54.0f, 0.0f}));
        rt::Vec2 right = g->world->to_local(t->to_global({54.0f, 0.0f}));
        EXPECT_GE(left.x, -512.0f) << t->value();
        EXPECT_LE(right.x, 512.0f) << t->value();
    }
}

TEST_F(FractionBoardTest, AFractionExerciseResumesWithItsCases) {
    tw::MathGame* g = start(605);
    ASSERT_TRUE(solve_current(game));
    // A copy, taken before leaving, since g is then replaced by the pointer to the reopened board.
    auto cases = g->cases();
    game.tap("ButtonExit", 0.5f);
    g = start(605);
    EXPECT_EQ(g->cases(), cases);
    // index() counts from 1: with one case solved, the second is on the board.
    EXPECT_EQ(g->index(), 2);
    EXPECT_EQ(g->number_buttons().size(), 10u);
}

// 42 is a stored number like any other, and the board falls back on set 601, just as
// read_math_choice() does for a fraction number without a set.
TEST_F(FractionBoardTest, ANumberThatIsNoSetOpensTheFirstSet) {
    tw::MathGame* g = start(42);
    EXPECT_EQ(g->current_number(), 601);
    EXPECT_EQ(g->total(), 16);
}

}  // namespace
