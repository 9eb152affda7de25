// fact_families.cpp: the two case tables and the lines of a family.
#include "core/three/fact_families.h"

#include <algorithm>

namespace tw {

namespace {

// Triples in the order their tiles carry the numbers.
constexpr int TRIPLES_10[][3] = {
    {2, 3, 5}, {2, 5, 7}, {2, 8, 10}, {3, 4, 7}, {3, 6, 9}, {4, 4, 8}, {4, 6, 10}, {1, 2, 3},
    {1, 4, 5}, {1, 6, 7}, {1, 8, 9}, {2, 4, 6}, {2, 6, 8}, {3, 3, 6}, {3, 5, 8}, {3, 7, 10},
    {4, 5, 9}, {5, 5, 10}, {1, 3, 4}, {1, 5, 6}, {1, 7, 8}, {1, 9, 10}};
// Rows keep tile order, so the sum may sit in the middle (6, 12, 6) and the larger addend may come
// first (10, 1, 11). The largest number of a row must equal the sum of the other two: make()
// computes the sum from the two smaller ones and does not check it against the row.
constexpr int TRIPLES_20[][3] = {
    {2, 9, 11}, {3, 8, 11}, {4, 7, 11}, {5, 6, 11}, {10, 1, 11}, {3, 9, 12}, {4, 8, 12}, {5, 7, 12},
    {6, 12, 6}, {10, 2, 12}, {10, 3, 13}, {9, 4, 13}, {8, 5, 13}, {7, 6, 13}, {10, 4, 14}, {9, 5, 14},
    {8, 6, 14}, {7, 14, 7}, {10, 5, 15}, {9, 6, 15}, {8, 7, 15}, {10, 6, 16}, {9, 7, 16}, {8, 8, 16},
    {10, 7, 17}, {9, 8, 17}, {10, 8, 18}, {9, 9, 18}, {10, 9, 19}, {10, 10, 20}};

template <size_t N>
std::vector<FactFamily> make_table(const int (&triples)[N][3]) {
    std::vector<FactFamily> out;
    out.reserve(N);
    for (const auto& t : triples) out.push_back(FactFamilies::make(t[0], t[1], t[2]));
    return out;
}

// The spacing is part of the contract, since has_line() compares whole strings and
// TileBoard::line() spells its text the same way. line(12, '-', 6, 6) gives "12 - 6 = 6".
std::string line(int left, char op, int right, int result) {
    return std::to_string(left) + " " + op + " " + std::to_string(right) + " = " + std::to_string(result);
}

}  // namespace

bool FactFamily::has_line(const std::string& text) const {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The table is built on the first call and lives until the program ends, so references to it and
// its entries stay valid.
const std::vector<FactFamily>& FactFamilies::set_10() {
    static const std::vector<FactFamily> table = make_table(TRIPLES_10);
    return table;
}

const std::vector<FactFamily>& FactFamilies::set_20() {
    static const std::vector<FactFamily> table = make_table(TRIPLES_20);
    return table;
}

const std::vector<FactFamily>& FactFamilies::table_for(int range) { return range == 20 ? set_20() : set_10(); }

FactFamily FactFamilies::make(int a, int b, int c) {
    // The two smaller numbers are the addends wherever the table stores the sum.
    std::array<int, 3> sorted = {a, b, c};
    // Only the sorted copy loses the tile order; the triple keeps it. For 6, 12, 6 the copy
    // becomes 6, 6, 12, and lines_of(6, 6) works the 12 out again.
    std::sort(sorted.begin(), sorted.end());
    return {{a, b, c}, lines_of(sorted[0], sorted[1])};
}

std::vector<std::string> FactFamilies::lines_of(int a, int b) {
    int c = a + b;
    // With equal addends, swapping them would repeat both lines, so 4 and 4 give just "4 + 4 = 8"
    // and "8 - 4 = 4".
    if (a == b) return {line(a, '+', a, c), line(c, '-', a, a)};
    return {line(a, '+', b, c), line(b, '+', a, c), line(c, '-', a, b), line(c, '-', b, a)};
}

}  // namespace tw
