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

}  // namespace tw
