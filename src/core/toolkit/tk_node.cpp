// tk_node.cpp: rest pose, press motion, caption fitting and activation of layout nodes.
#include "core/toolkit/tk_node.h"

#include <functional>

#include "core/toolkit/bm_label.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_button.h"
#include "runtime/draw/sprite.h"

namespace tw {

// Keeps a layout node's resting scale and position apart from its live ones, so motion can change
// the live pose without losing where the node belongs. Entering the tree records the rest pose
// once, and a deliberate move replaces it before any motion starts. Caption changes run through
// one label lookup, then refit the text to the picture's box when the node has a button.
TkNode::TkNode(std::string name) : rt::Node(std::move(name)) {}

void TkNode::enter_tree() { capture_rest(); }

void TkNode::capture_rest() {
    if (rest_taken) return;
    sync_rest();
}

void TkNode::sync_rest() {
    rest_scale = scale;
    rest_position = position;
    rest_taken = true;
}

void TkNode::animate_to(rt::Vec2 target_scale, rt::Vec2 target_position, float time, rt::Trans trans) {
    auto tw = Juice::retween(this);
    if (!tw) return;
    tw->set_parallel(true);
    tw->tween_property(this, rt::Prop::Scale, target_scale, time).trans(trans).ease(rt::Ease::Out);
    tw->tween_property(this, rt::Prop::Position, target_position, time).trans(trans).ease(rt::Ease::Out);
}

void TkNode::set_rest(rt::Vec2 target_scale, rt::Vec2 target_position, float time) {
    // Marks the rest pose as taken even when the node has not entered the tree yet; otherwise
    // enter_tree would later overwrite the new rest with whatever pose the node has at that
    // moment.
    capture_rest();
    rest_scale = target_scale;
    rest_position = target_position;
    if (time <= 0.0f) {
        Juice::retween(this);  // stop any motion that would pull the node elsewhere
        scale = target_scale;
        position = target_position;
    } else {
        animate_to(target_scale, target_position, time, rt::Trans::Back);
    }
}

BmLabel* TkNode::find_label() const {
    if (label) return label;
    // Depth first, children in order, a node before its descendants.
    std::function<BmLabel*(const rt::Node*)> walk = [&](const rt::Node* n) -> BmLabel* {
        for (const auto& c : n->children()) {
            // A node named "Label" of another type is not a match, but its descendants are still
            // searched.
            if (c->name() == "Label")
                if (auto* l = dynamic_cast<BmLabel*>(c.get())) return l;
            if (auto* l = walk(c.get())) return l;
        }
        return nullptr;
    };
    return walk(this);
}

void TkNode::set_text(const std::string& value) {
    BmLabel* l = find_label();
    if (!l) return;
    l->set_text(value);
    fit_label();
}

void TkNode::fit_label() {
    BmLabel* l = find_label();
    if (!button || !l || sprite_box.w < 8.0f || sprite_box.h < 8.0f) return;
    // The label's origin in this node's coordinates (it may sit on a child such as "TextMesh").
    rt::Vec2 origin = l->position;
    // Each step applies one ancestor's transform, stopping short of this node: a label at (0, 4)
    // under an unscaled child at (10, 0) gives (10, 4). A direct child needs no step.
    for (rt::Node* n = l->parent(); n && n != this; n = n->parent()) origin = n->local_transform().apply(origin);
    l->fit_to_box(sprite_box, origin);
}

void TkNode::set_color(rt::Color color) {
    if (spr) spr->modulate = color;
}

void TkNode::set_active(bool on) {
    visible = on;
    if (button) button->enabled = on;
}

TkNode* find_tk_node(const rt::Node* parent, const std::string& name, bool deep) {
    return parent ? dynamic_cast<TkNode*>(parent->find_child(name, deep)) : nullptr;
}

}  // namespace tw
