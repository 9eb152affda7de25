// math_progress.cpp: the counter's label and its clamped counts.
#include "core/math_widgets/math_progress.h"

#include <algorithm>

#include "core/toolkit/bm_label.h"

namespace tw {

// Keeps a counter text in step with its two numbers. The label must exist before set_counts runs,
// since that writes to it unchecked.
MathProgress::MathProgress(std::string name) : rt::Node(std::move(name)) {
    z_index = Z_ORDER;
    z_relative = false;
    _label = BmLabel::add_to(this, "Label", "game_font_bold_50", TEXT_SCALE, 2, COLOR);
    set_counts(0, 1);
}

void MathProgress::set_counts(int solved, int total) {
    _solved = std::max(solved, 0);
    // Counts of -1 and 0 read "0 / 1".
    _total = std::max(total, 1);
    _label->set_text(std::to_string(_solved) + " / " + std::to_string(_total));
}

}  // namespace tw
