// tk_button.h: the pressable part of a layout node. It owns no visuals of its own: pressing scales its
// host node (never the button itself), and a release over it sends pressed(message) to listeners.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/node.h"

namespace tw {

class TkNode;

class TkButton : public rt::Node {
public:
    static constexpr float TARGET_SCALE = 1.1f;
    static constexpr float SCALE_TIME = 0.05f;
    static constexpr float RELEASE_TIME = 0.22f;
    // Messages whose buttons never animate (full-screen blockers).
    static bool is_silent(const std::string& message) { return message == "ButtonEmpty"; }

    TkButton();

    rt::Rect hit_rect;     // in the host node's coordinates
    std::string message;
    bool enabled = true;

    // Sets the hit rectangle and the message.
    void setup(const rt::Rect& rect, const std::string& msg);
    // The layout node the button belongs to (its parent), or null.
    TkNode* host() const;
    // Whether a press at a global point hits: enabled, visible up the tree, inside the hit rectangle.
    bool contains(rt::Vec2 global_point) const;
    // Press visuals: the host grows to 1.1 x its rest scale.
    void press_down();
    // Release visuals without an event.
    void press_cancel();
    // Release visuals, then pressed(message).
    void press_up();

    // Adds a listener of pressed(message); a button's listeners live as long as the button.
    void connect_pressed(std::function<void(const std::string&)> fn);

private:
    void release_visuals();
    std::vector<std::function<void(const std::string&)>> _listeners;
};

}  // namespace tw
