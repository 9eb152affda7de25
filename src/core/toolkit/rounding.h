// rounding.h: rounding to whole numbers with halves taken away from zero, where "half" means the value
// an author wrote, not its binary approximation: 1.005 × 100 is 100.49999999999999 in doubles, yet a
// layout that says z 1.005 means 100.5. Plain std::round would take such values the wrong way.
#pragma once
#include <cmath>

namespace tw {

// Nearest whole number, halves away from zero; values within `tolerance` of a half count as the half.
inline double round_half_away(double v, double tolerance = 1e-6) {
    if (!std::isfinite(v)) return v;
    double whole = std::trunc(v);
    if (std::fabs(std::fabs(v - whole) - 0.5) <= tolerance) return whole + (v < 0.0 ? -1.0 : 1.0);
    return std::round(v);
}

}  // namespace tw
