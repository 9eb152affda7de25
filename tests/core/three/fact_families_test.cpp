// The case tables of the three-number game: the triples in their stored order, the number of cases and
// lines of each range, the lines of a family (including the two triples stored with the sum in the
// middle), and the arithmetic of every line.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/three/fact_families.h"

namespace {

using tw::FactFamilies;
using tw::FactFamily;

// Keeps the stored order on purpose: a triple held as 6, 12, 6 must come out as "6 12 6", so
// sorting here would hide a change in the tables.
std::string tiles_of(const FactFamily& f) {
    return std::to_string(f.triple[0]) + " " + std::to_string(f.triple[1]) + " " + std::to_string(f.triple[2]);
}

TEST(FactFamilies, TablesHoldTheTriplesInStoredOrder) {
    // The line totals follow from the doubles, which have two lines instead of four. The first
    // table has 22 cases with 3 doubles, so 19 x 4 + 3 x 2 = 82; the second has 30 with 5 doubles,
    // so 25 x 4 + 5 x 2 = 110.
    struct Table { const std::vector<FactFamily>& cases; std::vector<std::string> triples; size_t lines; };
    const Table tables[] = {
        {FactFamilies::set_10(),
         {"2 3 5", "2 5 7", "2 8 10", "3 4 7", "3 6 9", "4 4 8", "4 6 10", "1 2 3", "1 4 5", "1 6 7", "1 8 9",
          "2 4 6", "2 6 8", "3 3 6", "3 5 8", "3 7 10", "4 5 9", "5 5 10", "1 3 4", "1 5 6", "1 7 8", "1 9 10"},
         82},
        {FactFamilies::set_20(),
         {"2 9 11", "3 8 11", "4 7 11", "5 6 11", "10 1 11", "3 9 12", "4 8 12", "5 7 12", "6 12 6", "10 2 12",
          "10 3 13", "9 4 13", "8 5 13", "7 6 13", "10 4 14", "9 5 14", "8 6 14", "7 14 7", "10 5 15", "9 6 15",
          "8 7 15", "10 6 16", "9 7 16", "8 8 16", "10 7 17", "9 8 17", "10 8 18", "9 9 18", "10 9 19",
          "10 10 20"},
         110},
    };
    for (const Table& t : tables) {
        // This has to stop the test on a mismatch, because the loop below uses one index for both
        // lists and would read past the end of the shorter one.
        ASSERT_EQ(t.cases.size(), t.triples.size());
        size_t lines = 0;
        for (size_t i = 0; i < t.cases.size(); ++i) {
            EXPECT_EQ(tiles_of(t.cases[i]), t.triples[i]) << i;
            lines += t.cases[i].lines.size();
        }
        EXPECT_EQ(lines, t.lines);
    }
}

TEST(FactFamilies, FamiliesHaveFourLinesOrTwoForADouble) {
    struct Case { const FactFamily& family; std::set<std::string> lines; };
    const auto& s10 = FactFamilies::set_10();
    const auto& s20 = FactFamilies::set_20();
    const Case cases[] = {
        {s10[0], {"2 + 3 = 5", "3 + 2 = 5", "5 - 3 = 2", "5 - 2 = 3"}},
        {s10[2], {"2 + 8 = 10", "8 + 2 = 10", "10 - 2 = 8", "10 - 8 = 2"}},
        {s10[5], {"4 + 4 = 8", "8 - 4 = 4"}},
        {s20[4], {"1 + 10 = 11", "10 + 1 = 11", "11 - 1 = 10", "11 - 10 = 1"}},
        // Stored with the sum in the middle: the lines still put the sum last and first.
        {s20[8], {"6 + 6 = 12", "12 - 6 = 6"}},
        {s20[17], {"7 + 7 = 14", "14 - 7 = 7"}},
        {s20[29], {"10 + 10 = 20", "20 - 10 = 10"}},
    };
    for (const Case& c : cases) {
        // Going through a set makes the comparison independent of the order of the lines, but it
        // also swallows repeats, which is why the size of the original list is checked as well.
        std::set<std::string> got(c.family.lines.begin(), c.family.lines.end());
        EXPECT_EQ(got, c.lines) << tiles_of(c.family);
        EXPECT_EQ(c.family.lines.size(), c.lines.size()) << "no line twice";
        for (const auto& l : c.lines) EXPECT_TRUE(c.family.has_line(l)) << l;
    }
    // has_line wants the exact text of a line: stored tile order with false arithmetic, a trailing
    // space and an empty operand are all refused.
    EXPECT_FALSE(s20[8].has_line("6 + 12 = 6"));
    EXPECT_FALSE(s10[0].has_line("2 + 3 = 5 "));
    EXPECT_FALSE(s10[0].has_line("2 +  = 5"));
}

TEST(FactFamilies, EveryLineIsTrueAndUsesTheTilesOfItsCase) {
    for (const auto* table : {&FactFamilies::set_10(), &FactFamilies::set_20()}) {
        for (const FactFamily& f : *table) {
            // A multiset ignores order yet keeps repeats, so 6 12 6 matches "12 - 6 = 6" but would
            // not match a line using 6 only once.
            std::multiset<int> tiles(f.triple.begin(), f.triple.end());
            for (const std::string& line : f.lines) {
                std::istringstream in(line);
                int a = 0, b = 0, c = 0;
                char op = 0, eq = 0;
                ASSERT_TRUE(in >> a >> op >> b >> eq >> c) << line;
                EXPECT_EQ(eq, '=') << line;
                // Any operator other than plus or the ASCII minus fails here, even if the numbers
                // would fit.
                EXPECT_TRUE(op == '+' ? a + b == c : op == '-' && a - b == c) << line;
                EXPECT_EQ(std::multiset<int>({a, b, c}), tiles) << line;
            }
        }
    }
}

TEST(FactFamilies, TheStoredRangeChoosesATable) {
    struct Case { int range; size_t cases; };
    // Only 20 selects the larger table; the other values tried, including zero, a negative and 11,
    // end at the 22 cases.
    for (const Case& c : {Case{20, 30}, Case{10, 22}, Case{0, 22}, Case{-20, 22}, Case{11, 22}})
        EXPECT_EQ(FactFamilies::table_for(c.range).size(), c.cases) << c.range;
}

TEST(FactFamilies, TheSixDealingOrdersAreEveryOrderOfThreeTiles) {
    // Three tiles have 3! = 6 orders: each of them must be there once, whatever the sequence.
    std::set<std::array<int, 3>> orders;
    for (const std::array<int, 3>& order : FactFamilies::SHUFFLES) {
        // Sorting a copy leaves the entry itself intact for the set below.
        std::array<int, 3> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<int, 3>{0, 1, 2})) << order[0] << order[1] << order[2];
        orders.insert(order);
    }
    // Every entry was checked to be an arrangement of 0, 1 and 2, so six different ones must be
    // the complete collection.
    EXPECT_EQ(orders.size(), 6u);
}

}  // namespace
