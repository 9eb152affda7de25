// fact_families.h: the case tables of the three-number game. A case is the triple of numbers shown on
// the number tiles (in the order the tiles carry them) and the lines of its fact family. The lines are
// built from the sorted triple, so a triple stored with its sum in the middle ("6 12 6") still yields
// "6 + 6 = 12" and "12 - 6 = 6".
#pragma once
#include <array>
#include <string>
#include <vector>

namespace tw {

struct FactFamily {
    std::array<int, 3> triple;       // as the tiles "Number1", "Number2", "Number3" show it
    std::vector<std::string> lines;  // every correct line, "a + b = c" with single spaces

    // Whether a line belongs to the family (the order of the lines does not matter).
    bool has_line(const std::string& line) const;
};

struct FactFamilies {
    // The six orders in which three number tiles are dealt to the three home places.
    static constexpr std::array<std::array<int, 3>, 6> SHUFFLES = {
        {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}}};

    // Sums up to 10: 22 cases.
    static const std::vector<FactFamily>& set_10();
    // Sums from 11 to 20: 30 cases.
    static const std::vector<FactFamily>& set_20();
    // The table a stored range choice selects: 20 the larger range, every other value the smaller.
    static const std::vector<FactFamily>& table_for(int range);
    // A case from three numbers in tile order; its lines come from the numbers sorted.
    static FactFamily make(int a, int b, int c);
    // The lines of a family whose two addends are `a` and `b`: four, or two for a double.
    static std::vector<std::string> lines_of(int a, int b);
};

}  // namespace tw
