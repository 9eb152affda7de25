// Exercise rules: which part of an example becomes the gap (drawn many times and counted), the swaps of
// the mixed sets, the examples and buttons an operation and number take from the shipped tables, the
// order of presentation, and the fraction cases, tiles and gaps.
#include "core/math/exercise_rules.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>

#include <gtest/gtest.h>

#include "core/math/fraction_tables.h"
#include "runtime/platform/system.h"
#include "shipped_tables.h"

namespace {

using tw::ExerciseRules;
using tw::MathExample;

// For a share of one half or one third, 3000 draws give a standard deviation of about 0.009, so
// the tolerance of 0.04 used below is more than four of them wide.
constexpr int DRAWS = 3000;

// How often each gap (1 a, 2 b, 3 c) comes up for one example, as shares of DRAWS.
std::array<double, 4> gap_shares(const MathExample& e, const std::string& op, int number) {
    // Slot 0 stands for no gap; it is there so that the gap number can be used directly as the
    // index.
    std::array<int, 4> count{};
    for (int i = 0; i < DRAWS; ++i) {
        // choose_gap may swap the numbers of the example it is given, so each draw starts from a
        // fresh copy.
        MathExample copy = e;
        int gap = ExerciseRules::choose_gap(copy, op, number);
        EXPECT_GE(gap, 1);
        EXPECT_LE(gap, 3);
        // The checks above record a gap outside 1 to 3 but do not stop the loop; the clamp keeps
        // such a value from indexing past the array.
        ++count[(size_t)std::clamp(gap, 0, 3)];
    }
    return {0.0, count[1] / (double)DRAWS, count[2] / (double)DRAWS, count[3] / (double)DRAWS};
}

TEST(ExerciseRules, EachOperationHidesTheNumbersItsRuleAllows) {
    struct Case {
        const char* label;
        MathExample e;
        const char* op;
        int number;
        double a, b, c;  // expected shares of the three gaps
    };
    // Where two gaps are allowed, one is expected twice as often as the other: in 3+4=7 about 2000
    // of the 3000 draws hide the 3 and about 1000 hide the 4.
    const double two = 2.0 / 3.0, one = 1.0 / 3.0;
    const Case cases[] = {
        {"addition hides a or b", {3, 4, 7, "+"}, "Add", 7, two, one, 0},
        {"subtraction hides b or c", {9, 4, 5, "-"}, "Sub", 9, 0, two, one},
        {"one multiplication table hides the product", {6, 7, 42, "*"}, "Mul", 6, 0, 0, 1},
        {"one division table hides the quotient", {42, 6, 7, ":"}, "Div", 6, 0, 0, 1},
        {"all multiplication tables hide a or b", {6, 7, 42, "*"}, "Mul", 320, two, one, 0},
        {"all division tables hide b or c", {42, 6, 7, ":"}, "Div", 420, 0, two, one},
        {"mixed set up to 20 follows the addition rule", {12, 5, 17, "+"}, "AddSub", 120, two, one, 0},
        {"mixed set up to 20 follows the subtraction rule", {17, 5, 12, "-"}, "AddSub", 120, 0, two, one},
    };
    // A fixed seed makes the counts repeatable. The cases draw one after another from the same
    // generator, so adding or moving a case changes the draws of those after it.
    rt::sys::rng().seed(2024);
    for (const Case& c : cases) {
        auto shares = gap_shares(c.e, c.op, c.number);
        // For an expected third, the tolerance accepts 880 to 1120 of the 3000 draws.
        EXPECT_NEAR(shares[1], c.a, 0.04) << c.label;
        EXPECT_NEAR(shares[2], c.b, 0.04) << c.label;
        EXPECT_NEAR(shares[3], c.c, 0.04) << c.label;
    }
}

TEST(ExerciseRules, SwappingSetsSwapHalfTheTimeAndAskForTheSmallNumber) {
    rt::sys::rng().seed(77);
    // 50 + 5 = 55: swapped it reads 5 + 50 = 55 and asks for a, else it asks for b.
    // 55 - 5 = 50: swapped it reads 55 - 50 = 5 and asks for c, else it asks for b.
    struct Case { MathExample plain, turned; int plain_gap, turned_gap; };
    // In all four forms the gap falls on the 5: b in 50+5=55 and 55-5=50, a in 5+50=55, c in
    // 55-50=5. Swapping moves the small number, and the gap has to move with it.
    const Case cases[] = {{{50, 5, 55, "+"}, {5, 50, 55, "+"}, 2, 1}, {{55, 5, 50, "-"}, {55, 50, 5, "-"}, 2, 3}};
    for (int number : {1000, 10000, 10001}) {
        for (const Case& c : cases) {
            int swapped = 0;
            for (int i = 0; i < DRAWS; ++i) {
                MathExample e = c.plain;
                int gap = ExerciseRules::choose_gap(e, "AddSub", number);
                // The swap shows only in the changed example, so it is recognised by comparing all
                // its fields. A result that is neither form ends the test, since its gap could not
                // be judged.
                bool turned = e == c.turned;
                ASSERT_TRUE(turned || e == c.plain) << number;
                EXPECT_EQ(gap, turned ? c.turned_gap : c.plain_gap) << number;
                swapped += turned;
            }
            EXPECT_NEAR(swapped / (double)DRAWS, 0.5, 0.04) << number << " " << c.plain.op;
        }
    }
    // The sets up to 10 and 20 never swap.
    for (int number : {110, 120, 220}) {
        // If these sets swapped half the time as the others do, 200 draws without a single swap
        // would be practically impossible. The returned gap does not matter here.
        for (int i = 0; i < 200; ++i) {
            MathExample e{12, 5, 17, "+"};
            ExerciseRules::choose_gap(e, "AddSub", number);
            EXPECT_EQ(e, (MathExample{12, 5, 17, "+"})) << number;
        }
    }
}

using ExerciseRulesTables = twtest::ShippedTables;

TEST_F(ExerciseRulesTables, ExercisesTakeTheirTablesOrDrawFromThePools) {
    struct Case { const char* op; int number; size_t count; };
    // Addition with 5 holds six examples; the drawn sets take 20, the mixed set up to 20 with 30 examples takes 30.
    const Case cases[] = {{"Add", 5, 6},         {"AddSub", 110, 20}, {"AddSub", 120, 20},  {"AddSub", 220, 30},
                          {"AddSub", 1000, 20},  {"AddSub", 10000, 20}, {"AddSub", 10001, 20}, {"Mul", 320, 20},
                          {"Div", 420, 20},      {"AddSub", 77, 0},   {"Add", 55, 0},       {"Fra", 603, 0}};
    // The last three cases expect nothing: 77 and 55 name no set of their operation, and fractions
    // come from fresh_cases instead.
    for (const Case& c : cases) {
        std::vector<MathExample> got = ExerciseRules::fresh_examples(c.op, c.number);
        EXPECT_EQ(got.size(), c.count) << c.op << " " << c.number;
        if (c.number >= 1000) {
            // The smallest number is the one these sets ask for, and their buttons offer only 0 to
            // 10. An example such as 50+15=65 would have an answer no button shows.
            for (const MathExample& e : got) EXPECT_LE(std::min({e.a, e.b, e.c}), 10) << c.number;
        }
    }
    // A single table comes in table order.
    EXPECT_EQ(ExerciseRules::fresh_examples("Sub", 12), tw::ExampleTables::examples("sExampleArray_Sub_12"));
}

TEST_F(ExerciseRulesTables, ButtonRowsFollowTheOperationAndScrambleOnlyOneMultiplicationTable) {
    std::vector<int> zero_to_ten(11);
    std::iota(zero_to_ten.begin(), zero_to_ten.end(), 0);
    // Addition up to 10 and every mixed set offer the eleven apples 0 .. 10.
    EXPECT_EQ(ExerciseRules::button_values("Add", 5, true), zero_to_ten);
    EXPECT_EQ(ExerciseRules::button_values("AddSub", 220, true).size(), 11u);
    EXPECT_EQ(ExerciseRules::button_values("AddSub", 10000, false), zero_to_ten);
    EXPECT_TRUE(ExerciseRules::button_values("AddSub", 77, true).empty());
    // Fractions have no row of whole numbers; their tiles are texts and come from fraction_tiles.
    EXPECT_TRUE(ExerciseRules::button_values("Fra", 603, true).empty());
    EXPECT_EQ(ExerciseRules::button_values("Add", 15, true), tw::ExampleTables::button_values("sButtonList_Add_From_10"));
    EXPECT_EQ(ExerciseRules::button_values("Sub", 4, true), tw::ExampleTables::button_values("sButtonList_Sub_To_10"));
    EXPECT_EQ(ExerciseRules::button_values("Div", 6, true), tw::ExampleTables::button_values("sButtonList_Div"));
    std::vector<int> seven = tw::ExampleTables::button_values("sButtonList_Mul_7");
    // A shuffle may by chance return the table's own order, which would fail the inequality below.
    // The seed fixes a draw that does not, so a change in how the generator is used may call for
    // another seed.
    rt::sys::rng().seed(5);
    std::vector<int> mixed = ExerciseRules::button_values("Mul", 7, true);
    EXPECT_NE(mixed, seven);
    // The shuffle may only reorder: no value may be lost, added or repeated more often than in the
    // table.
    EXPECT_TRUE(std::is_permutation(mixed.begin(), mixed.end(), seven.begin(), seven.end()));
    EXPECT_EQ(ExerciseRules::button_values("Mul", 7, false), seven);
    EXPECT_EQ(ExerciseRules::button_values("Mul", 320, true), tw::ExampleTables::button_values("sButtonList_Mul_Div"));
}

TEST(ExerciseRules, OrderIsShuffledOnlyInRandomMode) {
    EXPECT_EQ(ExerciseRules::presentation_order(5, false), (std::vector<int>{0, 1, 2, 3, 4}));
    rt::sys::rng().seed(9);
    std::vector<int> random = ExerciseRules::presentation_order(30, true);
    std::vector<int> sorted = random;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the random order must equal the plain one, which shows that each index from 0 to 29
    // occurs exactly once.
    EXPECT_EQ(sorted, ExerciseRules::presentation_order(30, false));
    EXPECT_NE(random, sorted);
    EXPECT_TRUE(ExerciseRules::presentation_order(0, true).empty());
}

TEST(ExerciseRules, FractionExercisesTakeTheirCountTilesAndHoles) {
    std::vector<tw::FractionCase> pool = tw::FractionTables::cases(603);
    std::vector<tw::FractionCase> ordered = ExerciseRules::fresh_cases(603, false);
    ASSERT_EQ(ordered.size(), 16u);
    // The ordered run is the start of the pool, in pool order. This form of std::equal takes its
    // length from the first range, so the pool must hold at least 16 cases.
    EXPECT_TRUE(std::equal(ordered.begin(), ordered.end(), pool.begin()));
    rt::sys::rng().seed(3);
    std::vector<tw::FractionCase> drawn = ExerciseRules::fresh_cases(603, true);
    ASSERT_EQ(drawn.size(), 16u);
    EXPECT_NE(drawn, ordered);
    // Each drawn case must come unchanged from the pool; a case drawn twice would pass.
    for (const tw::FractionCase& c : drawn) EXPECT_NE(std::find(pool.begin(), pool.end(), c), pool.end());
    EXPECT_TRUE(ExerciseRules::fresh_cases(42, true).empty());
    EXPECT_EQ(ExerciseRules::fraction_tiles(603), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    tw::FractionCase c;
    c.holes = {1, 2};
    // Without random mode the first hole listed is taken.
    EXPECT_EQ(ExerciseRules::fraction_gap(c, false), 1);
    std::set<int> seen;
    // The set gathers every gap that turns up, so the comparison fails both when one of the holes
    // is never chosen and when a position outside the holes is.
    for (int i = 0; i < 200; ++i) seen.insert(ExerciseRules::fraction_gap(c, true));
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    c.holes = {};
    EXPECT_EQ(ExerciseRules::fraction_gap(c, true), 2) << "a case without holes asks for the right term";
}

}  // namespace
