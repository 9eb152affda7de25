// tk_button.cpp: hit testing and press visuals of layout buttons.
#include "core/toolkit/tk_button.h"


#include "core/toolkit/tk_node.h"

namespace tw {

TkButton::TkButton() : rt::Node("Button") {}

void TkButton::setup(const rt::Rect& rect, const std::string& msg) {
    hit_rect = rect;
    message = msg;
}

TkNode* TkButton::host() const { return dynamic_cast<TkNode*>(parent()); }

bool TkButton::contains(rt::Vec2 global_point) const {
    if (!enabled || !is_visible_in_tree() || is_queued_for_deletion()) return false;
    return hit_rect.contains(to_local(global_point));
}

void TkButton::press_down() {
    TkNode* node = host();
    if (!node || is_silent(message)) return;
    node->capture_rest();
    node->animate_to(node->rest_scale * TARGET_SCALE, node->rest_position, SCALE_TIME, rt::Trans::Sine);
}

void TkButton::release_visuals() {
    TkNode* node = host();
    if (!node || is_silent(message)) return;
    node->capture_rest();
    node->animate_to(node->rest_scale, node->rest_position, RELEASE_TIME, rt::Trans::Back);
}

void TkButton::press_cancel() { release_visuals(); }

void TkButton::press_up() {
    release_visuals();
    // A listener may switch screens or rebuild nodes; iterate over a copy so that is safe.
    auto listeners = _listeners;
    for (auto& fn : listeners)
        if (fn) fn(message);
}

void TkButton::connect_pressed(std::function<void(const std::string&)> fn) { _listeners.push_back(std::move(fn)); }

}  // namespace tw
