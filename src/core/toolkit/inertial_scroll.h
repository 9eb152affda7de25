// inertial_scroll.h: moves one node along one axis between two bounds the way a finger expects:
// one-to-one drags, coasting after a flick, rubber-band resistance past a bound and a critically
// damped spring back into range. It owns no input: the screen feeds it pointer coordinates, wheel
// impulses and touchpad pans, and calls tick() every frame.
#pragma once
#include "runtime/scene/node.h"

namespace tw {

class InertialScroll {
public:
    static constexpr float DECAY = 5.0f;
    static constexpr float STILL_DECAY = 18.0f;
    static constexpr float STOP_SPEED = 4.0f;
    static constexpr float MAX_FLICK = 4600.0f;
    static constexpr float RUBBER_DIM = 160.0f;
    static constexpr float SPRING_TIME = 0.18f;
    static constexpr float WHEEL_IMPULSE = 620.0f;

    enum class Axis { X, Y };

    // Attaches the node; bounds in either order; the node is moved into them at once.
    void bind(rt::Node* node, Axis axis, float lo, float hi);
    bool is_dragging() const { return _dragging; }
    // Starts a drag at a pointer coordinate.
    void begin(float pointer);
    // A pointer move during the drag; delta is the frame duration in seconds.
    void drag(float pointer, float delta);
    // Releases the drag, keeping a bounded flick speed.
    void end();
    // Adds a speed (ignored during a drag).
    void flick(float impulse);
    // Moves by a distance at once, as a touchpad pan does (ignored during a drag).
    void nudge(float delta_pos);
    // Advances the motion by delta seconds.
    void tick(float delta);

    float velocity() const { return _velocity; }
    float min_pos() const { return _min; }
    float max_pos() const { return _max; }
    // The node's position along the axis (0 when unbound).
    float position() const;

private:
    rt::Node* node() const { return _target.get(); }
    void set_position(float v);
    float drag_position(float pointer) const;
    float spring_step(float current, float goal, float delta);

    rt::NodeRef _target;
    Axis _axis = Axis::X;
    float _min = 0.0f, _max = 0.0f;
    bool _dragging = false;
    float _grab_pointer = 0.0f, _grab_pos = 0.0f;
    float _pointer = 0.0f, _last_pointer = 0.0f, _last_tick_pointer = 0.0f;
    float _velocity = 0.0f;
};

}  // namespace tw
