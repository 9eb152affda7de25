// paint_answers.h: what the paint screen writes on its pots and on the picture. Each difficulty has an
// example table (or none: plain numbers); the pots carry seven different answers drawn from it, and
// every element shows an example whose answer is the number on the pot of the element's colour.
// Free functions over plain data, so the rules are checked without a screen.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/math/math_example.h"
#include "services/game_data.h"

namespace tw {

// One pot per palette colour: pot i (1-based) holds colour index i.
inline constexpr int POT_COUNT = GameData::MAX_COLOR_NUMBER;

// The example table of a difficulty coefficient; empty for 1 and any coefficient without one.
std::string paint_table_for(int coefficient);

// The numbers the pots may carry, before shuffling: max(1, lo) .. max(hi, 7) without a table, else each
// distinct answer of the examples once, in order of first appearance.
std::vector<int> paint_answer_pool(const std::vector<MathExample>& examples, bool has_table, int lo, int hi);

// Pot i (0-based) gets pool[i]; pots the pool cannot serve get the smallest positive numbers no pot
// shows yet, so no two pots ever carry the same number (a number on two pots would make an element
// judged wrong on one of them).
std::array<int, POT_COUNT> paint_pot_numbers(const std::vector<int>& shuffled_pool);

// "%d %s %d" of an example, with the sign as a child reads it (× for *, − for -).
std::string paint_example_text(const MathExample& example);

}  // namespace tw
