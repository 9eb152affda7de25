// numbers.h: reading real numbers from text the same way on every platform. std::from_chars for
// doubles is missing from the browser build's C++ library, so this wraps strtod (the program never
// changes the C locale, so the decimal point is always ".") and keeps from_chars's stricter grammar.
#pragma once
#include <string_view>

namespace rt {

// Parses all of `text` as a real number: optional "-", digits with an optional fraction and exponent,
// or "inf"/"infinity"/"nan" in any letter case. No spaces, no "+", no hex. False (out untouched) when
// the text is anything else or the value overflows.
bool parse_real(std::string_view text, double& out);

}  // namespace rt
