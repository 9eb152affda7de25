// math_progress.cpp: the counter's label and its clamped counts.
#include "core/math_widgets/math_progress.h"

#include <algorithm>

#include "core/toolkit/bm_label.h"

namespace tw {

MathProgress::MathProgress(std::string name) : rt::Node(std::move(name)) {
    z_index = Z_ORDER;
    z_relative = false;
    _label = add<BmLabel>("Label");
    _label->set_font_name("game_font_bold_50");
    _label->set_text_scale(TEXT_SCALE);
    _label->set_anchor(2);
    _label->set_color(COLOR);
    _label->capture_authored_scale();
    set_counts(0, 1);
}

void MathProgress::set_counts(int solved, int total) {
    _solved = std::max(solved, 0);
    _total = std::max(total, 1);
    _label->set_text(std::to_string(_solved) + " / " + std::to_string(_total));
}

}  // namespace tw
