// three_screen_parts.cpp: caption fitting and the tile shake of the three-number screens.
#include "screens/three/three_screen_parts.h"

#include "core/toolkit/bm_label.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_node.h"
#include "core/toolkit/tk_screen.h"
#include "runtime/scene/tween.h"

namespace tw::three {

namespace {
constexpr float SHAKE = 16.0f;  // how far a sent-back tile swings, in its parent's units
}  // namespace

void fit_in_world_box(TkScreen& screen, const std::string& name, const rt::Rect& box) {
    TkNode* n = screen.node(name);
    BmLabel* l = n ? n->find_label() : nullptr;
    if (!l || !l->parent() || !screen.world) return;
    // The box in the coordinates of the label's parent, where the label's own position is its origin.
    rt::Node* owner = l->parent();
    rt::Vec2 a = owner->to_local(screen.world->to_global(box.position()));
    rt::Vec2 b = owner->to_local(screen.world->to_global({box.right(), box.bottom()}));
    l->fit_to_box({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}, l->position, 0.0f);
}

void shake_back(rt::Node* tile, rt::Vec2 place) {
    auto tw = Juice::retween(tile);
    if (!tw) return;
    // A wide, quick shake a child reads as "not this one", then the tile flies home so the slots are
    // free for the next try (left on the slots, the same wrong line was one press away).
    rt::Vec2 at = tile->position;
    for (float f : {1.0f, -0.8f, 0.5f, -0.25f, 0.0f})
        tw->tween_property(tile, rt::Prop::Position, at + rt::Vec2(SHAKE * f, 0.0f), 0.05f)
            .trans(rt::Trans::Sine).ease(rt::Ease::InOut);
    tw->tween_property(tile, rt::Prop::Position, place, 0.3f).trans(rt::Trans::Back).ease(rt::Ease::Out);
}

}  // namespace tw::three
