// exercise_rules.h: the rules of a math exercise, apart from any screen: which examples or fraction
// cases an operation and number take, the order they come in, the values on the number buttons, and
// which part of an example or case becomes the gap. The math game asks here; tests check the rules here.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "core/math/fraction_case.h"
#include "core/math/math_example.h"

namespace tw {

// A drawn exercise: `count` examples taken at random from the pool table of a number.
struct DrawnSet {
    const char* operation;
    int number;
    const char* table;
    int count;
};

class ExerciseRules {
public:
    // The largest number the buttons of the mixed sets offer.
    static constexpr int SMALL = 10;

    // The drawn sets: the six mixed addition and subtraction sets, multiplication 320 and division 420.
    static std::span<const DrawnSet> drawn_sets();
    // Whether the mixed set swaps the numbers of its examples and asks for the small one (1000, 10000, 10001).
    static bool is_swapping_set(const std::string& operation, int number);

    // A fresh exercise of whole-number examples, in table order or as drawn; empty for an operation or
    // number without a table (or for "Fra").
    static std::vector<MathExample> fresh_examples(const std::string& operation, int number);
    // A fresh fraction exercise: the set's count of cases, the first ones in order mode, drawn in random mode.
    static std::vector<FractionCase> fresh_cases(int code, bool random);
    // The order of presentation: shuffled in random mode, 0, 1, 2 ... otherwise.
    static std::vector<int> presentation_order(int count, bool random);

    // The values along the number-button row, left to right; scrambled only for one multiplication
    // table in random mode. Empty when the operation and number have no exercise.
    static std::vector<int> button_values(const std::string& operation, int number, bool random);
    // The digit tiles of a fraction set (its whole pool's), "1" up to the largest numerator.
    static std::vector<std::string> fraction_tiles(int code);

    // Draws the gap of a whole-number example: 1 (a), 2 (b) or 3 (c). For the swapping sets it may
    // swap two numbers of the example first (written back), then asks for the last number of 0 .. 10.
    static int choose_gap(MathExample& example, const std::string& operation, int number);
    // The term of a fraction case that becomes the gap: one of its holes at random, the first in order mode.
    static int fraction_gap(const FractionCase& c, bool random);
};

}  // namespace tw
