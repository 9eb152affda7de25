// tween.h: property animation. A Tween is a list of steps run one after another; steps added with
// parallel() (or while set_parallel(true)) run together with the previous one. Start values of a
// property step are read when the step starts, not when it is added, so chained steps follow on.
// A tween is bound to a node and dies with it; kill() stops it where it is (values kept).
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/scene/node.h"
#include "runtime/types.h"

namespace rt {

enum class Trans { Linear, Sine, Back, Quad, Cubic, Expo, Elastic, Bounce };
enum class Ease { In, Out, InOut, OutIn };

// Eased progress for t in 0..1 (Back overshoots above 1 on the way). Penner's curves: Back with
// s = 1.70158 (InOut scales s by 1.525, as Penner does), Elastic with period 0.3 (0.45 for InOut).
float ease_value(Trans trans, Ease ease, float t);

// Properties of a Node a tween can drive.
enum class Prop { Position, PositionX, PositionY, Scale, ScaleX, ScaleY, Rotation,
                  Modulate, ModulateAlpha, SelfModulate, SelfModulateAlpha };

// A value of a property: 1 (float), 2 (Vec2) or 4 (Color) components.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
    int n = 1;
    TweenValue() = default;
    TweenValue(float f) : n(1) { v[0] = f; }
    TweenValue(Vec2 p) : n(2) { v[0] = p.x; v[1] = p.y; }
    TweenValue(Color c) : n(4) { v[0] = c.r; v[1] = c.g; v[2] = c.b; v[3] = c.a; }
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // One step being configured; setters return the step for chaining.
    struct Step {
        Step& trans(Trans t) { _trans = t; return *this; }
        Step& ease(Ease e) { _ease = e; return *this; }
        Step& delay(float seconds) { _delay = seconds; return *this; }
        Step& from(TweenValue v) { _from = v; _has_from = true; return *this; }
        Step& relative() { _relative = true; return *this; }

        enum Kind { Property, Method, Interval, Callback } _kind = Interval;
        NodeRef _target;
        Prop _prop = Prop::Position;
        TweenValue _to, _from, _start;
        bool _has_from = false, _relative = false, _started = false;
        std::function<void(float)> _method;  // Method: called with the eased value
        float _method_from = 0, _method_to = 0;
        std::function<void()> _callback;
        float _duration = 0, _delay = 0;
        double _elapsed = 0;  // delay included; double so long runs of frames do not drift
        Trans _trans = Trans::Linear;
        Ease _ease = Ease::InOut;
        bool _done = false;
    };

    explicit Tween(NodeRef bound);

    Step& tween_property(Node* target, Prop prop, TweenValue to, float duration);
    Step& tween_method(std::function<void(float)> fn, float from, float to, float duration);
    Step& tween_interval(float seconds);
    Step& tween_callback(std::function<void()> fn);

    // The next step added runs together with the previous one.
    Tween& parallel();
    // All following steps run together (true) or one after another (false, the default).
    Tween& set_parallel(bool on = true);
    // Following steps run after everything added so far.
    Tween& chain();
    // Default transition and ease for steps added afterwards.
    Tween& set_trans(Trans t) { _default_trans = t; return *this; }
    Tween& set_ease(Ease e) { _default_ease = e; return *this; }
    // Runs fn once when every step has finished (not on kill).
    Tween& on_finished(std::function<void()> fn) { _finished = std::move(fn); return *this; }

    // Stops the tween where it is; properties keep their current values.
    void kill();
    bool is_running() const { return !_killed && !_finished_flag; }
    bool is_valid() const { return !_killed; }

    // Advances by dt; returns false once finished or killed (the tree then drops it).
    bool step(float dt);

private:
    // Deques: a Step& handed out stays valid while later steps are added.
    std::deque<std::deque<Step>> _groups;
    size_t _current = 0;
    bool _parallel_next = false, _all_parallel = false, _chain_next = false;
    bool _killed = false, _finished_flag = false;
    NodeRef _bound;
    bool _has_bound = false;
    Trans _default_trans = Trans::Linear;
    Ease _default_ease = Ease::InOut;
    std::function<void()> _finished;
    Step& add_step(Step s);
    // Advances one step by up to dt seconds; returns the time it still needs after that (0 when done).
    double advance_step(Step& s, double dt);
    void start_step(Step& s);
    void apply_step(Step& s, float progress);
};

// Number of components a property holds (1, 2 or 4).
int prop_arity(Prop prop);

// Reads and writes a tweenable property (exposed for tests and for Juice-style helpers).
TweenValue get_property(const Node& node, Prop prop);
void set_property(Node& node, Prop prop, const TweenValue& value);

}  // namespace rt
