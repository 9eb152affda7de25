// math_board.cpp: the slots every board shares and the geometry of the answer row.
#include "core/math_widgets/math_board.h"

#include <algorithm>

#include "core/math_widgets/number_apple.h"
#include "core/toolkit/tk_node.h"

namespace tw {

namespace {

// Half the width of the 4:3 view, less a small margin, so no apple touches the window's edge.
constexpr float ROW_HALF_WIDTH = 504.0f;

}  // namespace

MathBoard::MathBoard(TkNode* form, std::string operation, int number)
    : _form(form ? form->ref() : rt::NodeRef()), _operation(std::move(operation)), _number(number) {}

TkNode* MathBoard::form() const { return _form.as<TkNode>(); }

TkNode* MathBoard::slot(int index) const {
    return index >= 0 && index < 3 ? find_tk_node(form(), SLOTS[index]) : nullptr;
}

TkNode* MathBoard::gap_slot() const { return _gap_slot.as<TkNode>(); }

MathBoard::Row centred_row(int count, float step, float scale, float y) {
    MathBoard::Row row;
    if (count <= 0) return row;
    const rt::Rect& body = NumberApple::BODY;
    const rt::Rect& digits = NumberApple::DIGIT_BOX;
    // A later apple is drawn over the one before: its body must start right of that one's digits.
    float clear = digits.x + digits.w - body.x;
    float s = scale;
    float st = std::max(step, clear * s);
    float left = st * (float)(count - 1) / 2.0f - body.x * s;
    float right = st * (float)(count - 1) / 2.0f + (body.x + body.w) * s;
    float reach = std::max(left, right);
    if (reach > ROW_HALF_WIDTH) {
        float k = ROW_HALF_WIDTH / reach;
        s *= k;
        st *= k;
    }
    row.scale = s;
    for (int i = 0; i < count; ++i) row.homes.push_back({-st * (float)(count - 1) / 2.0f + st * (float)i, y});
    return row;
}

}  // namespace tw
