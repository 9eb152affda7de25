// fraction_slate.cpp: the slate's children, how its state shows, and its bar and gap frame.
#include "core/math_widgets/fraction_slate.h"

#include <algorithm>

#include "core/math_widgets/apple_pie.h"
#include "core/toolkit/bm_label.h"
#include "runtime/draw/canvas.h"

namespace tw {

namespace {

// Shows one fraction, drawing the bar and gap frame itself and leaving digits and pie to child
// nodes. The setters store state and call apply, which works out the look of every child from that
// state. enter_tree creates the children and applies whatever was set before, so a slate can be
// configured before it enters the tree.
BmLabel* add_digit_label(rt::Node* parent, const char* name, float centre_y, rt::Color ink) {
    BmLabel* l = BmLabel::add_to(parent, name, "game_font_50", FractionSlate::DIGIT_SCALE, 4, ink);
    l->position = {0.0f, centre_y + FractionSlate::DIGIT_LIFT};
    return l;
}

}  // namespace

FractionSlate::FractionSlate(std::string name) : rt::Node(std::move(name)) {}

void FractionSlate::enter_tree() {
    // The children are made once, the first time the slate enters; from then on every change applies.
    if (_num) return;
    _pie = add<ApplePie>("Pie");
    _num = add_digit_label(this, "Numerator", NUMERATOR_Y, ink);
    _den = add_digit_label(this, "Denominator", DENOMINATOR_Y, ink);
    apply();
}

void FractionSlate::set_style(rt::Color colour, bool pie_on_chalk, bool with_pie) {
    ink = colour;
    chalk_pie = pie_on_chalk;
    show_pie = with_pie;
    apply();
}

void FractionSlate::configure(int num, int den, bool hole, bool as_photo, bool with_pie) {
    numerator = num;
    denominator = std::max(den, 1);
    is_hole = hole;
    photo = as_photo;
    show_pie = with_pie;
    // A slate is reused from item to item, so a new fraction must start unanswered and uncovered.
    solved = false;
    covered = false;
    apply();
}

void FractionSlate::set_covered(bool value) {
    if (value == covered) return;
    covered = value;
    apply();
}

void FractionSlate::reveal(int value) {
    numerator = value;
    solved = true;
    apply();
    // apply has already coloured the wedges; fill_to is called for its bounce, and only on a
    // visible pie.
    if (_pie && _pie->visible) _pie->fill_to(value);
}

rt::Vec2 FractionSlate::hole_global() const { return to_global({0.0f, NUMERATOR_Y}); }

void FractionSlate::apply() {
    // Before enter_tree there are no children, and the stored state simply waits.
    if (!_num || !_den || !_pie) return;
    bool known = !is_hole || solved;
    _num->visible = !photo && !covered;
    _den->visible = !photo;
    _num->set_text(known ? std::to_string(numerator) : "?");
    _den->set_text(std::to_string(denominator));
    _num->set_color(ink);
    _den->set_color(ink);
    _pie->visible = show_pie || photo;
    _pie->set_chalk(chalk_pie);
    _pie->set_radius(photo ? PHOTO_RADIUS : PIE_RADIUS);
    _pie->position = photo ? rt::Vec2{0.0f, 0.0f} : PIE_CENTRE;
    // An open gap leaves the pie empty so it does not give the answer away: 3/4 shows "?" and 0 of
    // 4 red, then 3 of 4 after reveal(3).
    _pie->configure(known ? numerator : 0, denominator);
}

void FractionSlate::draw(rt::Canvas& canvas) {
    if (photo) return;
    canvas.draw_rect({-BAR_HALF, -BAR_THICKNESS / 2.0f, 2.0f * BAR_HALF, BAR_THICKNESS}, ink);
    // Circles of radius 4.5 round the bar's ends, making it 109 wide in all.
    canvas.draw_circle({-BAR_HALF, 0.0f}, BAR_THICKNESS / 2.0f, ink);
    canvas.draw_circle({BAR_HALF, 0.0f}, BAR_THICKNESS / 2.0f, ink);
    if (is_hole && !solved && !covered) {
        rt::Color frame = ink;
        frame.a *= 0.3f;
        rt::Rect box{-FRAME_SIZE.x / 2.0f, NUMERATOR_Y - FRAME_SIZE.y / 2.0f, FRAME_SIZE.x, FRAME_SIZE.y};
        canvas.draw_rect(box, frame, false, 3.0f);
    }
}

}  // namespace tw
