// log_context.cpp: text forms of real numbers and sizes shared by the session log and the preferences.
#include "services/log/log_context.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tw {

namespace {

// Shortest "%g" text that reads back as the same value; a float keeps its own shortest digits, not those
// of its double. (std::to_chars for reals would do this, but the browser build's library lacks it.)
template <class Real>
std::string shortest_real_text(Real value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    constexpr int MAX_DIGITS = sizeof(Real) == sizeof(float) ? 9 : 17;
    char buf[64];
    for (int digits = 1; digits <= MAX_DIGITS; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, (double)value);
        Real back = sizeof(Real) == sizeof(float) ? (Real)std::strtof(buf, nullptr) : (Real)std::strtod(buf, nullptr);
        if (back == value) break;
    }
    std::string s(buf);
    // A whole-valued real prints as "1"; the ".0" keeps it readable as a real, not a whole number.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

std::string real_text(double value) { return shortest_real_text(value); }

std::string real_text(float value) { return shortest_real_text(value); }

std::string size_text(rt::Vec2 size) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d, %d)", (int)std::lround(size.x), (int)std::lround(size.y));
    return buf;
}

}  // namespace tw
