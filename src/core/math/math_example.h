// math_example.h: one whole-number example a op b = c, as the math game, the paint screen and the saved
// exercises hold it. The operator is kept as the one-character text shown to the child.
#pragma once
#include <string>

namespace tw {

struct MathExample {
    int a = 0;
    int b = 0;
    int c = 0;
    std::string op = "+";  // "+", "-", "*" or ":"

    // The number in slot 1 (a), 2 (b) or 3 (c); 0 for any other slot.
    int value_at(int slot) const { return slot == 1 ? a : slot == 2 ? b : slot == 3 ? c : 0; }
    bool operator==(const MathExample&) const = default;
};

// The sign a child reads for a stored operator: "×" for "*" and the long minus "−" for "-"; "+" and
// ":" (the division sign taught in most of the game's languages) stay as they are. The tables keep
// the ASCII forms, which the saved exercises and the gap rules rely on.
inline std::string operator_sign(const std::string& op) {
    if (op == "*") return "\u00d7";
    if (op == "-") return "\u2212";
    return op;
}

// The stored operator of a sign as shown: the inverse of operator_sign, so a tile that reads "−" counts
// as the tables' "-".
inline std::string stored_operator(const std::string& sign) {
    if (sign == "\u00d7") return "*";
    if (sign == "\u2212") return "-";
    return sign;
}

// A stored line such as "5 - 2 = 3" with its operators as a child reads them ("5 − 2 = 3"); the parts
// are separated by single spaces.
inline std::string line_as_read(const std::string& line) {
    std::string out;
    for (size_t at = 0;;) {
        size_t end = line.find(' ', at);
        out += operator_sign(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return out;
        out += ' ';
        at = end + 1;
    }
}

}  // namespace tw
