// whole_number_board.cpp: whole-number examples on the three apple slots.
#include "core/math_widgets/whole_number_board.h"

#include <cmath>

#include "core/math/exercise_rules.h"
#include "core/math/math_session.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/sprite.h"

namespace tw {

namespace {

// The part of a slot's apple (drawn at 1.08 of the picture) its number may fill, around the label; a
// long number such as 7549 shrinks to stay on the apple.
constexpr rt::Rect SLOT_DIGITS{-58.0f, -32.0f, 110.0f, 64.0f};

void show_in_slot(TkNode* slot, const std::string& text) {
    slot->set_text(text);
    if (BmLabel* label = slot->label) label->fit_to_box(SLOT_DIGITS, label->position, 0.0f);
}

}  // namespace

void WholeNumberBoard::build_fresh(bool) { _examples = ExerciseRules::fresh_examples(_operation, _number); }

void WholeNumberBoard::restore(const SavedExercise& saved) { _examples = saved.examples; }

MathBoard::Row WholeNumberBoard::row(bool random) const {
    std::vector<int> values = ExerciseRules::button_values(_operation, _number, random);
    Row r = centred_row((int)values.size(), values.size() > 10 ? STEP_MANY : STEP_FEW, 1.0f, ROW_Y);
    r.values = std::move(values);
    return r;
}

void WholeNumberBoard::show(int item, bool) {
    if (item < 0 || item >= total()) return;
    _item = item;
    MathExample& e = _examples[(size_t)item];
    _close_var = ExerciseRules::choose_gap(e, _operation, _number);
    const int values[3] = {e.a, e.b, e.c};
    for (int i = 0; i < 3; ++i) {
        TkNode* s = slot(i);
        if (!s) continue;
        if (s->spr) s->spr->visible = i != _close_var - 1;
        show_in_slot(s, i == _close_var - 1 ? "?" : std::to_string(values[i]));
        // The dashed outline marks the gap where the hidden apple stood.
        if (TkNode* hole = find_tk_node(s, "Hole", false)) hole->set_active(i == _close_var - 1);
    }
    if (TkNode* op = find_tk_node(form(), OPERATOR_NODE)) op->set_text(operator_sign(e.op));
    TkNode* gap = slot(_close_var - 1);
    _gap_slot = gap ? gap->ref() : rt::NodeRef();
}

int WholeNumberBoard::expected() const {
    return _item >= 0 && _item < total() ? _examples[(size_t)_item].value_at(_close_var) : -1;
}

rt::Vec2 WholeNumberBoard::snap_point(const rt::Node& space) const {
    TkNode* gap = gap_slot();
    return gap ? space.to_local(gap->global_position()) : rt::Vec2{NAN, NAN};
}

void WholeNumberBoard::set_covered(bool covered) {
    // The apple lying on the gap shows the number; a free gap asks again.
    if (TkNode* gap = gap_slot()) gap->set_text(covered ? "" : "?");
}

void WholeNumberBoard::reveal(int) {}

void WholeNumberBoard::store(const std::vector<int>& order, int done, double elapsed, int errors) const {
    MathSession::store(_operation, _number, _examples, order, done, elapsed, errors);
}

}  // namespace tw
