// inertial_scroll.cpp: the scroller's motion model (drag, coast, rubber band, spring back).
#include "core/toolkit/inertial_scroll.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Resistance past a bound: the node gives way ever less and never passes RUBBER_DIM beyond it.
float resist(float over) {
    if (over <= 0.0f) return 0.0f;
    // An overshoot of 160 moves the node 80 past the bound, and 480 moves it 120.
    return over * InertialScroll::RUBBER_DIM / (InertialScroll::RUBBER_DIM + over);
}

}  // namespace

float InertialScroll::position() const {
    rt::Node* n = node();
    if (!n) return 0.0f;
    return _axis == Axis::X ? n->position.x : n->position.y;
}

void InertialScroll::set_position(float v) {
    rt::Node* n = node();
    if (!n) return;
    (_axis == Axis::X ? n->position.x : n->position.y) = v;
}

// Binding null detaches the scroller; later calls then find no node and return early.
void InertialScroll::bind(rt::Node* node, Axis axis, float lo, float hi) {
    _target = node ? node->ref() : rt::NodeRef();
    _axis = axis;
    _min = std::min(lo, hi);
    _max = std::max(lo, hi);
    _velocity = 0.0f;
    _dragging = false;
    if (node) set_position(std::clamp(position(), _min, _max));
}

void InertialScroll::begin(float pointer) {
    if (!node()) return;
    _dragging = true;
    // All the markers start equal, so the first drag() measures speed from the grab point and the
    // first tick() sees no false movement.
    _grab_pointer = _pointer = _last_pointer = _last_tick_pointer = pointer;
    _grab_pos = position();
    _velocity = 0.0f;
}

float InertialScroll::drag_position(float pointer) const {
    // Measured from the grab rather than added up move by move, so resistance does not accumulate
    // and a returning finger retraces the same positions.
    float raw = _grab_pos + (pointer - _grab_pointer);
    if (raw > _max) return _max + resist(raw - _max);
    if (raw < _min) return _min - resist(_min - raw);
    return raw;
}

void InertialScroll::drag(float pointer, float delta) {
    if (!_dragging || !node()) return;
    // A zero or tiny delta counts as one 60 Hz frame, which keeps the division from producing a
    // huge speed.
    float dt = delta <= 0.0001f ? 1.0f / 60.0f : delta;
    float measured = (pointer - _last_pointer) / dt;
    // Blending smooths jittery moves: from rest, two moves measured at 600 give 330, then 478.5.
    _velocity += (measured - _velocity) * 0.55f;
    _pointer = _last_pointer = pointer;
    set_position(drag_position(pointer));
}

void InertialScroll::end() {
    if (!_dragging) return;
    _dragging = false;
    if (!node()) return;
    _velocity = std::clamp(_velocity, -MAX_FLICK, MAX_FLICK);
    float p = position();
    // Moving farther out past a bound: keep only a fifth of the speed so it does not fly away.
    if ((p > _max && _velocity > 0.0f) || (p < _min && _velocity < 0.0f)) _velocity *= 0.2f;
    if (std::fabs(_velocity) < STOP_SPEED) _velocity = 0.0f;
}

void InertialScroll::flick(float impulse) {
    if (_dragging || !node()) return;
    _velocity = std::clamp(_velocity + impulse, -MAX_FLICK, MAX_FLICK);
}

void InertialScroll::nudge(float d) {
    if (_dragging || !node()) return;
    set_position(position() + d);
    // The distance is read as one 60 Hz frame of movement: 10 units mean a speed of 600, of which
    // 240 is taken up from rest. The position is not clamped here; tick() springs it back.
    _velocity += (d * 60.0f - _velocity) * 0.4f;
}

float InertialScroll::spring_step(float c, float g, float delta) {
    const float omega = 2.0f / SPRING_TIME;
    float x = omega * delta;
    // This polynomial approximates exp(x), so k shrinks as delta grows and a long frame does not
    // make the spring blow up.
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = c - g;
    float temp = (_velocity + omega * change) * delta;
    _velocity = (_velocity - omega * temp) * k;
    float out = g + (change + temp) * k;
    // Crossing the goal or coming within half a unit ends the spring exactly on the bound with no
    // speed, so it neither oscillates nor creeps.
    bool passed = (g > c) ? (out > g) : (out <= g);
    if (passed || std::fabs(out - g) < 0.5f) {
        _velocity = 0.0f;
        return g;
    }
    return out;
}

void InertialScroll::tick(float delta) {
    if (delta <= 0.0f || !node()) return;
    if (_dragging) {
        // A finger that stops before lifting should release without a flick.
        if (std::fabs(_pointer - _last_tick_pointer) < 0.75f) _velocity *= std::exp(-STILL_DECAY * delta);
        // Kept apart from _last_pointer, which drag() has already overwritten by the time tick()
        // compares.
        _last_tick_pointer = _pointer;
        return;
    }
    float p = position();
    if (p > _max || p < _min) {
        if ((p > _max && _velocity > 0.0f) || (p < _min && _velocity < 0.0f)) _velocity = 0.0f;
        float goal = p > _max ? _max : _min;
        float next = spring_step(p, goal, delta);
        set_position(std::clamp(next, _min - RUBBER_DIM, _max + RUBBER_DIM));
        return;
    }
    if (std::fabs(_velocity) < STOP_SPEED) {
        _velocity = 0.0f;
        return;
    }
    set_position(p + _velocity * delta);
    // The exponential makes the slowdown nearly independent of frame rate: about 37 percent of the
    // speed remains after 0.2 seconds. A step that crosses a bound is caught by the spring on the
    // next tick.
    _velocity *= std::exp(-DECAY * delta);
}

}  // namespace tw
