// math_results_fuzz.cpp: one result record. A record that reads must write back to one that reads to
// the same stamp and error count.
#include <cstdlib>

#include "core/math/math_results.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto record = tw::MathResults::parse_record(twfuzz::bytes_of(data, size));
    if (!record) return 0;
    if (record->errors < 0 || !(record->seconds >= 0.0)) std::abort();
    auto again = tw::MathResults::parse_record(
        tw::MathResults::format_record(record->stamp, record->seconds, record->errors));
    if (!again || again->stamp != record->stamp || again->errors != record->errors) std::abort();
    return 0;
}
