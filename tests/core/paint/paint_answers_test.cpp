// The rules for what the paint screen writes: seven different numbers on the pots whatever the pool,
// the pools of each difficulty, and the example texts as a child reads them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/paint/paint_answers.h"

namespace {

TEST(PotNumbers, SevenDifferentNumbersWhateverThePool) {
    struct Case { std::vector<int> pool; std::array<int, 7> pots; };
    const Case cases[] = {
        {{9, 3, 5, 1, 7, 2, 8, 4}, {9, 3, 5, 1, 7, 2, 8}},
        {{3, 1}, {3, 1, 2, 4, 5, 6, 7}},        // the pool's numbers stay; the gaps take 2, 4, 5, ...
        {{}, {1, 2, 3, 4, 5, 6, 7}},
        {{12, 20, 11}, {12, 20, 11, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(tw::paint_pot_numbers(c.pool), c.pots);
}

TEST(PotNumbers, PoolsAndExampleTexts) {
    EXPECT_EQ(tw::paint_answer_pool({}, false, 1, 10), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(tw::paint_answer_pool({}, false, 0, 3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    std::vector<tw::MathExample> ex = {{1, 1, 2, "+"}, {2, 1, 3, "+"}, {1, 2, 3, "+"}, {2, 2, 4, "+"}};
    EXPECT_EQ(tw::paint_answer_pool(ex, true, 1, 10), (std::vector<int>{2, 3, 4}));
    struct Text { tw::MathExample e; const char* text; };
    const Text texts[] = {{{2, 3, 5, "+"}, "2 + 3"}, {{9, 4, 5, "-"}, "9 − 4"}, {{3, 4, 12, "*"}, "3 × 4"},
                          {{12, 3, 4, ":"}, "12 : 3"}};
    for (const Text& t : texts) EXPECT_EQ(tw::paint_example_text(t.e), t.text);
    EXPECT_EQ(tw::paint_table_for(1), "");
    EXPECT_EQ(tw::paint_table_for(9), "");
    EXPECT_EQ(tw::paint_table_for(3), "paint_sExampleArray_Add_From_10");
    EXPECT_EQ(tw::paint_table_for(4), "paint_sExampleArray_Sub_To_10");
}

}  // namespace
