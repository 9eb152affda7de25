// label_bounds.h: where a label's text and a button's box land in view coordinates, read from the laid-out
// tree without drawing, for checks that no text leaves its button or the view.
#pragma once
#include <algorithm>
#include <initializer_list>

#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/system.h"
#include "runtime/types.h"

namespace twtest {

// The box around a rectangle of `node`'s coordinates once placed in the view (scale and turn included).
inline rt::Rect view_box(const rt::Node& node, const rt::Rect& local) {
    rt::Transform2D t = node.global_transform();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (rt::Vec2 p : {rt::Vec2{local.left(), local.top()}, rt::Vec2{local.right(), local.top()},
                       rt::Vec2{local.left(), local.bottom()}, rt::Vec2{local.right(), local.bottom()}}) {
        rt::Vec2 g = t.apply(p);
        x0 = std::min(x0, g.x), y0 = std::min(y0, g.y), x1 = std::max(x1, g.x), y1 = std::max(y1, g.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The text block a label draws, in view coordinates: each line's run from where the anchor starts it,
// the block's height from the anchor's row.
inline rt::Rect drawn_text_box(const tw::BmLabel& label) {
    float left = 1e9f, right = -1e9f;
    for (const std::u32string& line : label.lines()) {
        float x = label.line_left(line);
        left = std::min(left, x);
        right = std::max(right, x + label.line_width(line));
    }
    float block = label.measure().y;
    int row = label.anchor() / 3;
    float top = row == 0 ? 0.0f : (row == 1 ? -block / 2.0f : -block);
    return view_box(label, {left, top, std::max(0.0f, right - left), block});
}

// The view the game draws into, from its top left corner.
inline rt::Rect view_rect() {
    rt::Vec2 size = rt::sys::view_size();
    return {0.0f, 0.0f, size.x, size.y};
}

// Whether `inner` lies within `outer`, give or take `slack` units on every side.
inline bool lies_within(const rt::Rect& inner, const rt::Rect& outer, float slack = 1.0f) {
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

// Whether the two rectangles share some area.
inline bool overlaps(const rt::Rect& a, const rt::Rect& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

}  // namespace twtest
