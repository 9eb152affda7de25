// Fraction tables: the eight sets, their generated cases and their answer tiles.
#include "core/math/fraction_tables.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using tw::FractionCase;
using tw::FractionTables;
using tw::FractionTerm;

// A case written out: left, middle, right, operator, holes, picture.
FractionCase make(FractionTerm l, FractionTerm m, FractionTerm r, const char* op, std::vector<int> holes,
                  bool photo = false) {
    // Terms go into slots 0 to 2 as left, middle and right, the numbers that holes refers to. A
    // term written {} in a call stays empty, which is how a case without a middle term is spelled.
    return FractionCase{{l, m, r}, op, std::move(holes), photo};
}

// Pins the size of each pool and tile row, so a change in how cases are generated shows up as a
// changed number.
TEST(FractionTables, SetsPoolsAndTiles) {
    // One row holds the values expected for one set code: the count stored in the set, the size of
    // its generated pool, the number of tiles and the pie fraction.
    struct Case { int code; const char* kind; int count; size_t pool; size_t tiles; FractionTerm pie; };
    for (const Case& c : {Case{601, "parts", 16, 22, 7, {3, 4}}, Case{602, "addsub", 12, 14, 4, {1, 4}},
                          Case{603, "addsub", 16, 36, 6, {2, 3}}, Case{604, "addsub", 16, 110, 10, {3, 5}},
                          Case{605, "add", 20, 165, 10, {2, 8}}, Case{606, "sub", 20, 165, 10, {5, 8}},
                          Case{607, "whole", 16, 62, 10, {8, 8}}, Case{608, "equal", 16, 32, 9, {1, 2}}}) {
        // The rows share the same assertion lines, so the trace adds the set code to a failure
        // message.
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(FractionTables::is_fraction_number(c.code));
        auto set = FractionTables::set_of(c.code);
        // This has to be an ASSERT because the lines below dereference set.
        ASSERT_TRUE(set);
        EXPECT_EQ(set->kind, c.kind);
        EXPECT_EQ(set->count, c.count);
        EXPECT_EQ(set->pie, c.pie);
        EXPECT_EQ(set->label, "labelFractionSet" + std::to_string(c.code));
        std::vector<FractionCase> pool = FractionTables::cases(c.code);
        EXPECT_EQ(pool.size(), c.pool);
        // The pool must hold at least count cases. Set 603 is the tightest in proportion to none
        // of its limits: 36 cases against a count of 16, while set 602 has 14 against 12.
        EXPECT_GE(pool.size(), static_cast<size_t>(c.count));
        std::vector<std::string> tiles = FractionTables::digits(pool);
        // The size is asserted first so that front() and back() are not called on an empty list.
        ASSERT_EQ(tiles.size(), c.tiles);
        EXPECT_EQ(tiles.front(), "1");
        // The last tile shows the same number as there are tiles: set 601 has seven tiles, from
        // "1" to "7".
        EXPECT_EQ(tiles.back(), std::to_string(c.tiles));
        // At scale 1.0 no more than ten tiles fit across the view.
        EXPECT_LE(tiles.size(), 10u);
    }
}

TEST(FractionTables, CodesAndLookups) {
    // 600 and 609 sit directly outside the range 601 to 608; the others cover a small number, zero
    // and a negated valid code.
    for (int code : {600, 609, 10, 0, -601}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(FractionTables::is_fraction_number(code));
        EXPECT_FALSE(FractionTables::set_of(code));
        // An unknown code yields an empty pool and not an error, so callers can loop over the
        // result without a check.
        EXPECT_TRUE(FractionTables::cases(code).empty());
    }
    EXPECT_EQ(FractionTables::first_code(), 601);
    EXPECT_EQ(std::string(FractionTables::OPERATION), "Fra");
    // Even an empty pool gives the tile "1", so the tile list has a first element.
    EXPECT_EQ(FractionTables::digits({}), std::vector<std::string>{"1"});
}

// Compares cases by position, so the order of generation is part of what is tested here, not just
// the content.
TEST(FractionTables, FirstCasesOfTheSets) {
    std::vector<FractionCase> s603 = FractionTables::cases(603);
    ASSERT_GE(s603.size(), 2u);
    // All three slots are holes, so both parts and the result are asked for.
    EXPECT_EQ(s603[0], make({1, 3}, {1, 3}, {2, 3}, "+", {0, 1, 2}));
    // The subtraction is the preceding sum read backwards: 1/3 + 1/3 = 2/3 becomes 2/3 - 1/3 =
    // 1/3.
    EXPECT_EQ(s603[1], make({2, 3}, {1, 3}, {1, 3}, "-", {0, 1, 2}));

    std::vector<FractionCase> s608 = FractionTables::cases(608);
    ASSERT_GE(s608.size(), 3u);
    // Equality cases leave the middle term empty and ask for the right side. Here 1/2 is widened
    // by the factor 2 to 2/4.
    EXPECT_EQ(s608[0], make({1, 2}, {}, {2, 4}, "=", {2}));
    // The same pair with its sides exchanged comes directly after it, before the next factor.
    EXPECT_EQ(s608[1], make({2, 4}, {}, {1, 2}, "=", {2}));
    EXPECT_EQ(s608[2], make({1, 2}, {}, {3, 6}, "=", {2}));
    for (const FractionCase& c : s608)  // fifths use only the factor 2: 15 is beyond 12
        for (const FractionTerm& t : c.terms) EXPECT_NE(t.denominator, 15);

    std::vector<FractionCase> s601 = FractionTables::cases(601);
    // Both sides are the same fraction and the picture flag is set, unlike in the other sets
    // checked in this test.
    EXPECT_EQ(s601.front(), make({1, 2}, {}, {1, 2}, "=", {2}, true));
    EXPECT_EQ(s601.back(), make({7, 8}, {}, {7, 8}, "=", {2}, true));

    std::vector<FractionCase> s607 = FractionTables::cases(607);
    ASSERT_GE(s607.size(), 2u);
    // The whole, 2/2, is given and the two parts are the holes.
    EXPECT_EQ(s607[0], make({1, 2}, {1, 2}, {2, 2}, "+", {0, 1}));
    // In the subtraction the whole moves to slot 0, so the holes move to slots 1 and 2.
    EXPECT_EQ(s607[1], make({2, 2}, {1, 2}, {1, 2}, "-", {1, 2}));
}

TEST(FractionTables, EveryCaseIsTrueAndAnswerable) {
    // Looping over SETS itself means that a newly added set is checked without touching this test.
    for (const tw::FractionSet& set : FractionTables::SETS) {
        SCOPED_TRACE(set.code);
        std::vector<FractionCase> pool = FractionTables::cases(set.code);
        std::vector<std::string> tiles = FractionTables::digits(pool);
        for (const FractionCase& c : pool) {
            const FractionTerm &l = c.terms[0], &m = c.terms[1], &r = c.terms[2];
            ASSERT_FALSE(l.empty());
            ASSERT_FALSE(r.empty());
            for (const FractionTerm& t : c.terms) {
                if (t.empty()) continue;
                EXPECT_GE(t.numerator, 1);
                // A numerator may equal its denominator, as in 2/2 or 8/8, but a term may not
                // exceed one whole.
                EXPECT_LE(t.numerator, t.denominator);
                EXPECT_LE(t.denominator, 12);
            }
            if (c.op == "+") {
                ASSERT_FALSE(m.empty());
                // Numerators are added directly, as in 1/3 + 1/3 = 2/3, where 1 + 1 = 2.
                EXPECT_EQ(l.numerator + m.numerator, r.numerator);
            } else if (c.op == "-") {
                ASSERT_FALSE(m.empty());
                EXPECT_EQ(l.numerator - m.numerator, r.numerator);
            } else {
                EXPECT_EQ(c.op, "=");
                EXPECT_TRUE(m.empty());
                // Cross multiplication compares the two fractions without dividing: 1/2 = 3/6
                // holds because 1 * 6 equals 3 * 2.
                EXPECT_EQ(l.numerator * r.denominator, r.numerator * l.denominator);
            }
            ASSERT_FALSE(c.holes.empty());
            for (int h : c.holes) {
                // The range is asserted before h is used as an index into terms.
                ASSERT_TRUE(h >= 0 && h <= 2);
                const FractionTerm& gap = c.terms[static_cast<size_t>(h)];
                // A hole may not point at the empty middle slot of an equality case.
                ASSERT_FALSE(gap.empty());
                // The answer to a hole is its numerator, so that number must be among the tiles
                // built from the same pool.
                EXPECT_NE(std::find(tiles.begin(), tiles.end(), std::to_string(gap.numerator)), tiles.end());
            }
        }
    }
}

}  // namespace
