// saved_exercise_fuzz.cpp: a saved exercise (the first byte picks the operation). What decodes must keep
// what the reader promises: an order that is a permutation, progress inside it, and a text that writes
// back to an exercise that decodes again.
#include <algorithm>
#include <cstdlib>

#include "core/math/saved_exercise.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const OPERATIONS[] = {"Add", "Sub", "Mul", "Div", "Fra"};
    if (size == 0) return 0;
    std::string operation = OPERATIONS[data[0] % 5];
    std::string text = twfuzz::bytes_of(data + 1, size - 1);
    auto exercise = tw::decode_saved_exercise(operation, text);
    if (!exercise) return 0;
    int total = exercise->total();
    if (total <= 0 || (int)exercise->order.size() != total) std::abort();
    std::vector<int> sorted = exercise->order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < total; ++i)
        if (sorted[i] != i) std::abort();
    if (exercise->done < 0 || exercise->done >= total || exercise->errors < 0) std::abort();
    if (!tw::decode_saved_exercise(operation, tw::encode_saved_exercise(*exercise))) std::abort();
    return 0;
}
