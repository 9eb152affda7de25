// number_apple.cpp: the apple's picture, digits and press area.
#include "core/math_widgets/number_apple.h"

#include "core/toolkit/bm_label.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"

namespace tw {

// Builds an apple from a picture and a label, fitting the text only after it is set, and tests
// presses against a fixed local rectangle.
NumberApple::NumberApple(int value, const std::string& caption)
    : rt::Node("Number" + std::to_string(value)), _value(value) {
    if (auto tex = rt::load_texture(TEXTURE)) add<rt::Sprite>("Spr", tex);
    _label = BmLabel::add_to(this, "Label", "game_font_bold_50", DIGIT_SCALE, 4);
    _label->position = DIGIT_AT;
    _label->set_text(caption.empty() ? std::to_string(value) : caption);
    _label->fit_to_box(DIGIT_BOX, DIGIT_AT, 0.0f);
}

// Going to local space undoes the scale: at 0.72 the 108-wide area spans 77.76 in the parent.
bool NumberApple::hit(rt::Vec2 global) const { return HIT_RECT.contains(to_local(global)); }

}  // namespace tw
