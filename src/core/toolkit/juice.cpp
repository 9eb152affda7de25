// juice.cpp: the motion effects. Every effect that owns the node's "motion" goes through retween(),
// so a new effect always stops the previous one first and two effects never fight over a property.
#include "core/toolkit/juice.h"

#include "runtime/scene/node.h"

namespace tw {

namespace {

const char* META_MOTION = "juice_motion";
const char* META_BASE = "juice_base";
const char* META_HOME = "juice_home";
const char* META_FADE = "juice_fade";

// A node that can take an effect: present and not on its way out.
bool usable(rt::Node* node) { return node != nullptr && !node->is_queued_for_deletion(); }

// The node's home position for shakes, taken once.
rt::Vec2 home_position(rt::Node* node) {
    if (auto* home = node->get_meta<rt::Vec2>(META_HOME)) return *home;
    node->set_meta(META_HOME, node->position);
    return node->position;
}

// Fades the node in on its own tween, after `delay`. The fade stays out of the motion slot on purpose:
// an entrance cut short by a press (or any other effect) must not leave a button half transparent,
// or invisible when the press lands during the wait. A new entrance restarts it.
void fade_in(rt::Node* node, float delay, float time) {
    if (auto* running = node->get_meta<std::shared_ptr<rt::Tween>>(META_FADE)) {
        if (*running && (*running)->is_running()) (*running)->kill();
    }
    auto fade = node->create_tween();
    if (delay > 0.0f) fade->tween_interval(delay);
    fade->tween_property(node, rt::Prop::ModulateAlpha, 1.0f, time).trans(rt::Trans::Linear);
    node->set_meta(META_FADE, fade);
}

}  // namespace

std::shared_ptr<rt::Tween> Juice::retween(rt::Node* node) {
    if (!usable(node)) return nullptr;
    if (auto* running = node->get_meta<std::shared_ptr<rt::Tween>>(META_MOTION)) {
        if (*running && (*running)->is_running()) (*running)->kill();
    }
    auto tween = node->create_tween();
    node->set_meta(META_MOTION, tween);
    return tween;
}

void Juice::rebase(rt::Node* node, rt::Vec2 base) {
    if (!usable(node)) return;
    node->set_meta(META_BASE, base);
}

rt::Vec2 Juice::base_scale(rt::Node* node) {
    if (!usable(node)) return {1, 1};
    if (auto* base = node->get_meta<rt::Vec2>(META_BASE)) return *base;
    node->set_meta(META_BASE, node->scale);
    return node->scale;
}

void Juice::bounce_pop(rt::Node* node, float delay) {
    if (!usable(node)) return;
    static constexpr float STEPS[6][2] = {{1.7f, 0.0833f}, {1.0f, 0.25f}, {1.4f, 0.1667f},
                                          {1.0f, 0.25f},   {1.1f, 0.1667f}, {1.0f, 0.25f}};
    rt::Vec2 base = base_scale(node);
    node->scale = base;
    auto tw = retween(node);
    if (delay > 0.0f) tw->tween_interval(delay);
    for (const auto& s : STEPS)
        tw->tween_property(node, rt::Prop::Scale, base * s[0], s[1]).trans(rt::Trans::Sine).ease(rt::Ease::InOut);
}

void Juice::pick_up(rt::Node* node) {
    if (!usable(node)) return;
    rt::Vec2 base = base_scale(node);
    auto tw = retween(node);
    tw->set_parallel(true);
    tw->tween_property(node, rt::Prop::Scale, base * PICK_SCALE, PICK_TIME).trans(rt::Trans::Back).ease(rt::Ease::Out);
    tw->tween_property(node, rt::Prop::Rotation, PICK_TILT, PICK_TIME).trans(rt::Trans::Sine).ease(rt::Ease::InOut);
}

void Juice::put_down(rt::Node* node) {
    if (!usable(node)) return;
    rt::Vec2 base = base_scale(node);
    auto tw = retween(node);
    tw->set_parallel(true);
    tw->tween_property(node, rt::Prop::Scale, base, PICK_TIME).trans(rt::Trans::Sine).ease(rt::Ease::InOut);
    tw->tween_property(node, rt::Prop::Rotation, 0.0f, PICK_TIME).trans(rt::Trans::Sine).ease(rt::Ease::InOut);
}

void Juice::put_back(rt::Node* node, rt::Vec2 home) {
    if (!usable(node)) return;
    put_down(node);
    // The way back runs in the motion slot with the set-down, so picking the node up again stops both.
    auto* running = node->get_meta<std::shared_ptr<rt::Tween>>(META_MOTION);
    if (running && *running)
        (*running)->tween_property(node, rt::Prop::Position, home, RETURN_TIME).trans(rt::Trans::Sine).ease(rt::Ease::Out);
}

void Juice::land(rt::Node* node) {
    if (!usable(node)) return;
    // The straightening runs outside the motion slot, so the bounce that follows does not cut it short.
    auto straighten = node->create_tween();
    straighten->tween_property(node, rt::Prop::Rotation, 0.0f, 0.08f).trans(rt::Trans::Sine).ease(rt::Ease::InOut);
    bounce_pop(node);
}

void Juice::pop_in(rt::Node* node, float delay) {
    if (!usable(node)) return;
    rt::Vec2 base = base_scale(node);
    node->scale = base * 0.55f;
    node->modulate.a = 0.0f;
    auto tw = retween(node);
    if (delay > 0.0f) tw->tween_interval(delay);
    tw->tween_property(node, rt::Prop::Scale, base, 0.34f).trans(rt::Trans::Back).ease(rt::Ease::Out);
    fade_in(node, delay, 0.22f);
}

void Juice::panel_in(rt::Node* node) {
    if (!usable(node)) return;
    rt::Vec2 base = base_scale(node);
    node->scale = base * 0.8f;
    node->modulate.a = 0.0f;
    auto tw = retween(node);
    tw->tween_property(node, rt::Prop::Scale, base, 0.3f).trans(rt::Trans::Back).ease(rt::Ease::Out);
    fade_in(node, 0.0f, 0.2f);
}

void Juice::shake(rt::Node* node, float amount) {
    if (!usable(node)) return;
    rt::Vec2 home = home_position(node);
    auto tw = retween(node);
    for (float f : {1.0f, -0.8f, 0.5f, -0.25f, 0.0f})
        tw->tween_property(node, rt::Prop::Position, home + rt::Vec2(amount * f, 0.0f), 0.05f)
            .trans(rt::Trans::Sine).ease(rt::Ease::InOut);
}

void Juice::squash(rt::Node* node) {
    if (!usable(node)) return;
    rt::Vec2 base = base_scale(node);
    auto tw = retween(node);
    tw->tween_property(node, rt::Prop::Scale, rt::Vec2(base.x * 1.22f, base.y * 0.84f), 0.09f)
        .trans(rt::Trans::Sine).ease(rt::Ease::InOut);
    tw->tween_property(node, rt::Prop::Scale, rt::Vec2(base.x * 0.94f, base.y * 1.12f), 0.1f)
        .trans(rt::Trans::Sine).ease(rt::Ease::InOut);
    tw->tween_property(node, rt::Prop::Scale, base, 0.22f).trans(rt::Trans::Back).ease(rt::Ease::Out);
}

void Juice::flash(rt::Node* node, rt::Color color) {
    if (!usable(node)) return;
    rt::Color light{color.r + (1.0f - color.r) * 0.55f, color.g + (1.0f - color.g) * 0.55f,
                    color.b + (1.0f - color.b) * 0.55f, color.a};
    node->modulate = light;
    auto tw = retween(node);
    tw->tween_property(node, rt::Prop::Modulate, color, 0.35f).trans(rt::Trans::Sine).ease(rt::Ease::InOut);
}

}  // namespace tw
