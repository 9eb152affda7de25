// numbers.h: reading numbers from text the same way on every platform. std::from_chars for
// doubles is missing from the browser build's C++ library, so this wraps strtod (the program never
// changes the C locale, so the decimal point is always ".") and keeps from_chars's stricter grammar.
#pragma once
#include <cstdint>
#include <string_view>

namespace rt {

// Parses all of `text` as a real number: optional "-", digits with an optional fraction and exponent,
// or "inf"/"infinity"/"nan" in any letter case. No spaces, no "+", no hex. False (out untouched) when
// the text is anything else or the value overflows.
bool parse_real(std::string_view text, double& out);

// Parses all of `text` as a whole number: optional "-", then decimal digits. No spaces, no "+", no
// fraction. False (out untouched) when the text is anything else or the value lies outside [min, max].
bool parse_int(std::string_view text, int64_t& out, int64_t min = INT64_MIN, int64_t max = INT64_MAX);
bool parse_int(std::string_view text, int& out, int min = INT32_MIN, int max = INT32_MAX);

}  // namespace rt
