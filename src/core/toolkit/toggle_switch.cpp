// toggle_switch.cpp: the track, the knob and its slide.
#include "core/toolkit/toggle_switch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/draw/canvas.h"

namespace tw {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr int CAP_POINTS = 14;  // per rounded end; the knob and the ends stay round at 2x scale

// A capsule of the given size centred on `c`: two half circles joined by straight edges.
std::vector<rt::Vec2> capsule(rt::Vec2 c, float w, float h) {
    float r = h / 2.0f;
    float half = w / 2.0f - r;
    std::vector<rt::Vec2> pts;
    for (int i = 0; i <= CAP_POINTS; ++i) {
        float a = -PI / 2.0f + PI * (float)i / CAP_POINTS;
        pts.push_back({c.x + half + r * std::cos(a), c.y + r * std::sin(a)});
    }
    for (int i = 0; i <= CAP_POINTS; ++i) {
        float a = PI / 2.0f + PI * (float)i / CAP_POINTS;
        pts.push_back({c.x - half + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

rt::Color mix(rt::Color a, rt::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ToggleSwitch::ToggleSwitch(std::string name) : rt::Node(std::move(name)) {}

void ToggleSwitch::set_on(bool on, bool animate) {
    _on = on;
    if (!animate) _knob = on ? 1.0f : 0.0f;
}

rt::Vec2 ToggleSwitch::knob_centre() const {
    float r = HEIGHT / 2.0f - KNOB_INSET;
    float travel = WIDTH - 2.0f * KNOB_INSET - 2.0f * r;
    return {-travel / 2.0f + travel * _knob, 0.0f};
}

void ToggleSwitch::process(float dt) {
    float target = _on ? 1.0f : 0.0f;
    float step = dt / SLIDE_TIME;
    _knob = _knob < target ? std::min(target, _knob + step) : std::max(target, _knob - step);
}

void ToggleSwitch::draw(rt::Canvas& canvas) {
    // A darker rim under the track reads as a groove; the knob casts a soft shadow to look pressable.
    canvas.draw_polygon(capsule({0.0f, 1.5f}, WIDTH + 4.0f, HEIGHT + 4.0f), {0.05f, 0.2f, 0.25f, 0.45f});
    canvas.draw_polygon(capsule({0.0f, 0.0f}, WIDTH, HEIGHT), mix(OFF_TRACK, ON_TRACK, _knob));
    float r = HEIGHT / 2.0f - KNOB_INSET;
    rt::Vec2 k = knob_centre();
    canvas.draw_circle(k + rt::Vec2{0.0f, 2.0f}, r, {0.0f, 0.0f, 0.0f, 0.22f});
    canvas.draw_circle(k, r, rt::Color::white());
}

}  // namespace tw
