// numbers.cpp: parse_real over strtod, with the grammar checked first so strtod's extras (leading
// spaces, "+", hexadecimal floats) are refused as from_chars would refuse them.
#include "runtime/platform/numbers.h"

#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rt {

bool parse_real(std::string_view text, double& out) {
    if (text.empty()) return false;
    if (text.front() == '+') return false;
    for (char c : text)
        if (std::isspace((unsigned char)c) || c == 'x' || c == 'X' || c == '\0') return false;
    std::string copy(text);
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (errno == ERANGE && std::isinf(v)) return false;  // overflow; an underflow keeps its tiny value
    out = v;
    return true;
}

// from_chars is in every C++ library we build with for whole numbers and already refuses spaces and "+".
bool parse_int(std::string_view text, int64_t& out, int64_t min, int64_t max) {
    if (text.empty()) return false;
    int64_t v = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, v);
    if (ec != std::errc() || end != last || v < min || v > max) return false;
    out = v;
    return true;
}

bool parse_int(std::string_view text, int& out, int min, int max) {
    int64_t v = 0;
    if (!parse_int(text, v, min, max)) return false;
    out = (int)v;
    return true;
}

}  // namespace rt
