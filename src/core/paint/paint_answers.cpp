// paint_answers.cpp: difficulty tables, the answer pool, pot numbers and example texts.
#include "core/paint/paint_answers.h"

#include <algorithm>
#include <unordered_set>

namespace tw {

std::string paint_table_for(int coefficient) {
    switch (coefficient) {
    case 2: return "paint_sExampleArray_Add_To_10";
    case 3: return "paint_sExampleArray_Add_From_10";
    case 4: return "paint_sExampleArray_Sub_To_10";
    case 5: return "paint_sExampleArray_Sub_From_10";
    case 6: return "paint_sExampleArray_Mul";
    case 7: return "paint_sExampleArray_Div";
    default: return "";
    }
}

std::vector<int> paint_answer_pool(const std::vector<MathExample>& examples, bool has_table, int lo, int hi) {
    std::vector<int> pool;
    if (!has_table) {
        // The upper bound never drops below POT_COUNT, so a low limit of 1 or less gives enough
        // numbers for every pot: lo 0 and hi 5 yield 1 to 7. With lo 5 and hi 6 only 5, 6 and 7
        // come out, and paint_pot_numbers fills the rest.
        for (int v = std::max(1, lo); v <= std::max(hi, POT_COUNT); ++v) pool.push_back(v);
        return pool;
    }
    std::unordered_set<int> seen;
    for (const MathExample& e : examples)
        if (seen.insert(e.c).second) pool.push_back(e.c);
    return pool;
}

std::array<int, POT_COUNT> paint_pot_numbers(const std::vector<int>& shuffled_pool) {
    std::array<int, POT_COUNT> pots{};
    std::unordered_set<int> used;
    int served = 0;
    // Pool entries are copied without a duplicate test, so the pool must already hold distinct
    // numbers, as paint_answer_pool makes it.
    for (; served < POT_COUNT && served < (int)shuffled_pool.size(); ++served) {
        pots[(size_t)served] = shuffled_pool[(size_t)served];
        used.insert(pots[(size_t)served]);
    }
    int next = 1;
    // `next` only moves up and skips used numbers: a pool of 3, 1 gives the pots 3, 1, 2, 4, 5, 6,
    // 7.
    for (int i = served; i < POT_COUNT; ++i) {
        while (used.count(next)) ++next;
        pots[(size_t)i] = next;
        used.insert(next);
    }
    return pots;
}

std::string paint_example_text(const MathExample& example) {
    return std::to_string(example.a) + " " + operator_sign(example.op) + " " + std::to_string(example.b);
}

}  // namespace tw
