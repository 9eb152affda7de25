// saved_exercise.h: the unfinished math exercise as it is kept between runs: its examples (whole-number
// examples or fraction cases), the order of presentation and how far the child got. Encoding writes the
// JSON text of one object; decoding validates everything so that a hand-edited or damaged entry can
// never crash or hang the game: anything doubtful makes the whole entry absent.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/math/fraction_case.h"
#include "core/math/math_example.h"

namespace tw {

struct SavedExercise {
    // Exactly one of the two is filled: cases for the fraction operation, examples for every other one.
    std::vector<MathExample> examples;
    std::vector<FractionCase> cases;
    std::vector<int> order;  // the k-th item shown is item order[k]; a permutation of 0 .. total - 1
    int done = 0;            // items solved so far, 0 .. total - 1
    double elapsed = 0.0;    // seconds spent so far, finite and >= 0
    int errors = 0;          // wrong answers so far, >= 0

    int total() const { return static_cast<int>(cases.empty() ? examples.size() : cases.size()); }
};

// Largest denominator a stored fraction term may carry (the largest any fraction set makes).
inline constexpr int SAVED_MAX_DENOMINATOR = 12;
// Elapsed seconds and error counts are clamped to these on reading, so later int arithmetic stays safe.
inline constexpr double SAVED_MAX_SECONDS = 1e9;
inline constexpr int SAVED_MAX_ERRORS = 1000000;

// The JSON text of the saved exercise: {"v": 1, "done", "elapsed", "errors", "order", "examples"}.
std::string encode_saved_exercise(const SavedExercise& exercise);
// Reads and validates a saved exercise of `operation` ("Fra" holds fraction cases, every other
// operation whole-number examples); null when the text is not usable. `why` (optional) gets the reason.
std::optional<SavedExercise> decode_saved_exercise(const std::string& operation, const std::string& text,
                                                   std::string* why = nullptr);

}  // namespace tw
