// tk_node.h: a layout node: a positioned, scaled, z-ordered element built from a node description,
// optionally carrying a picture ("Spr"), a label ("Label") and a button ("Button"), in that child order.
// It remembers a rest pose so a pressed node springs back to where it belongs.
#pragma once
#include <string>

#include "runtime/scene/node.h"
#include "runtime/scene/tween.h"

namespace rt { class Sprite; }

namespace tw {

class BmLabel;
class TkButton;

class TkNode : public rt::Node {
public:
    explicit TkNode(std::string name = "Node");

    rt::Sprite* spr = nullptr;
    BmLabel* label = nullptr;
    TkButton* button = nullptr;
    rt::Rect sprite_box;             // the picture's visible part in node coordinates; hit box and caption box
    rt::Vec2 base_sprite_scale{1, 1};
    rt::Vec2 rest_scale{1, 1};
    rt::Vec2 rest_position{0, 0};
    bool rest_taken = false;

    // Takes the rest pose from the current scale and position, only if not yet taken.
    void capture_rest();
    // Takes the rest pose from the current scale and position, always.
    void sync_rest();
    // Stops the running motion and animates scale and position together to the targets, eased out.
    void animate_to(rt::Vec2 target_scale, rt::Vec2 target_position, float time, rt::Trans trans = rt::Trans::Back);
    // Replaces the rest pose and moves there (at once when time <= 0).
    void set_rest(rt::Vec2 target_scale, rt::Vec2 target_position, float time = 0.18f);
    // The node's own label, else the first descendant named "Label".
    BmLabel* find_label() const;
    // Sets the label's text and refits it.
    void set_text(const std::string& value);
    // Fits the label into the sprite box (only for buttons with a label and a box of at least 8 x 8).
    void fit_label();
    // Sets the picture's colour.
    void set_color(rt::Color color);
    // Shows or hides the node with everything under it, and enables or disables its button.
    void set_active(bool on);

protected:
    void enter_tree() override;
};

// The first node named `name` under `parent` (pre-order through the whole subtree, or its direct
// children only when `deep` is false), when it is a layout node; null when absent, when the first node
// of that name is a plain element, or when `parent` is null.
TkNode* find_tk_node(const rt::Node* parent, const std::string& name, bool deep = true);

}  // namespace tw
