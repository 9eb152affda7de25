// log_context.cpp: text forms of real numbers and sizes shared by the session log and the preferences.
#include "services/log/log_context.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tw {

namespace {

// Shortest form of either width; a float keeps its own shortest digits, not those of its double.
template <class Real>
std::string shortest_real_text(Real value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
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
