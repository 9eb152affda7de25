// fraction_case.h: one fraction exercise item: three terms (left, middle, right; the middle one empty in
// the two-term form "left = right"), the operator, the terms that may become the gap, and whether the
// left term is shown as a picture only.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace tw {

// A term is numerator / denominator, or empty (denominator 0) where the form shows no term.
struct FractionTerm {
    int numerator = 0;
    int denominator = 0;

    bool empty() const { return denominator == 0; }
    bool operator==(const FractionTerm&) const = default;
};

struct FractionCase {
    std::array<FractionTerm, 3> terms{};
    std::string op = "+";    // "+", "-" or "=" (the two-term form)
    std::vector<int> holes;  // term indices (0..2); the gap is one of them, its numerator the answer
    bool photo = false;      // the left term is drawn as a cut apple, without digits

    bool operator==(const FractionCase&) const = default;
};

}  // namespace tw
