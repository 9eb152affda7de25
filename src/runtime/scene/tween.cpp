// tween.cpp: easing curves, tweenable node properties, and the step machine of a Tween (groups of
// parallel steps run one group after another, leftover frame time carried from step to step).
#include "runtime/scene/tween.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform/log.h"

namespace rt {

// --- easing --------------------------------------------------------------------------------------

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BACK_S = 1.70158f;
constexpr float ELASTIC_P = 0.3f;
// A step that is this close to its end counts as finished, so float frame times do not add a frame.
constexpr double END_SLACK = 1e-6;

// Four parabolas of equal steepness that meet at height 1. Each branch moves t to its own low
// point and adds that floor: t = 0.5 becomes -0.0455, which gives 0.0156 + 0.75 = 0.7656.
float bounce_out(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// A sine under an envelope that grows from 2^-10 to 1. The quarter-period shift s puts the sine at
// -1 when t = 1, so the negated result ends on 1.
float elastic_in(float t, float p) {
    float s = p / 4.0f;
    float u = t - 1.0f;
    return -(std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * PI / p));
}

// The "in" curve of a transition; out, in-out and out-in are built from it.
float ease_in(Trans trans, float t) {
    switch (trans) {
    case Trans::Linear: return t;
    case Trans::Sine: return 1.0f - std::cos(t * PI * 0.5f);
    case Trans::Quad: return t * t;
    case Trans::Cubic: return t * t * t;
    // The power alone gives about 0.001 at t = 0. The guard matters at the midpoint of
    // ease_out_in, which passes exactly 0 here.
    case Trans::Expo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    // Negative while t is below about 0.63, so the value first moves away from its target;
    // mirrored by ease_out, this becomes the overshoot above 1.
    case Trans::Back: return t * t * ((BACK_S + 1.0f) * t - BACK_S);
    case Trans::Elastic: return elastic_in(t, ELASTIC_P);
    case Trans::Bounce: return 1.0f - bounce_out(1.0f - t);
    }
    return t;
}

// The in curve turned half a turn about (0.5, 0.5): Quad at t = 0.25 gives 1 - 0.75 * 0.75 =
// 0.4375.
float ease_out(Trans trans, float t) { return 1.0f - ease_in(trans, 1.0f - t); }

float ease_in_out(Trans trans, float t) {
    // Penner's in-out Back and Elastic are not the plain mirror of their in curves.
    if (trans == Trans::Back) {
        float s = BACK_S * 1.525f;
        float u = 2.0f * t;
        // u runs 0 to 1 in this half and -1 to 0 in the next; both formulas give 0.5 at the
        // middle, so the curve has no jump there.
        if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
        u -= 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    if (trans == Trans::Elastic) {
        float p = ELASTIC_P * 1.5f, s = p / 4.0f;
        float u = 2.0f * t - 1.0f;
        float wave = std::sin((u - s) * 2.0f * PI / p);
        // The envelope peaks at the midpoint u = 0, where wave is -1; this branch and the next
        // both reach 0.5 there.
        if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
        return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
    }
    // Each half is the in curve at double speed and half height, the second one mirrored: Quad at
    // t = 0.75 gives 1 - 0.5 * 0.25 = 0.875.
    if (t < 0.5f) return 0.5f * ease_in(trans, 2.0f * t);
    return 1.0f - 0.5f * ease_in(trans, 2.0f - 2.0f * t);
}

float ease_out_in(Trans trans, float t) {
    if (t < 0.5f) return 0.5f * ease_out(trans, 2.0f * t);
    return 0.5f + 0.5f * ease_in(trans, 2.0f * t - 1.0f);
}

}  // namespace

// The guards also settle odd input: NaN fails t > 0 and yields 0, and values outside 0..1 never
// reach the curves.
float ease_value(Trans trans, Ease ease, float t) {
    // Exact ends: a finished step lands on its target whatever the curve's rounding.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::In: return ease_in(trans, t);
    case Ease::Out: return ease_out(trans, t);
    case Ease::InOut: return ease_in_out(trans, t);
    case Ease::OutIn: return ease_out_in(trans, t);
    }
    return t;
}

// --- properties ----------------------------------------------------------------------------------

int prop_arity(Prop prop) {
    switch (prop) {
    case Prop::Position: case Prop::Scale: return 2;
    case Prop::Modulate: case Prop::SelfModulate: return 4;
    default: return 1;
    }
}

// The component count of the result equals prop_arity(prop), which lerp_value and set_property
// rely on.
TweenValue get_property(const Node& node, Prop prop) {
    switch (prop) {
    case Prop::Position: return node.position;
    case Prop::PositionX: return node.position.x;
    case Prop::PositionY: return node.position.y;
    case Prop::Scale: return node.scale;
    case Prop::ScaleX: return node.scale.x;
    case Prop::ScaleY: return node.scale.y;
    case Prop::Rotation: return node.rotation;
    case Prop::Modulate: return node.modulate;
    case Prop::ModulateAlpha: return node.modulate.a;
    case Prop::SelfModulate: return node.self_modulate;
    case Prop::SelfModulateAlpha: return node.self_modulate.a;
    }
    return {};
}

void set_property(Node& node, Prop prop, const TweenValue& value) {
    // A mismatched value leaves the node untouched, so v below holds as many meaningful components
    // as the property reads.
    if (value.n != prop_arity(prop)) {
        warn("tween: value of " + std::to_string(value.n) + " components for a property of " +
             std::to_string(prop_arity(prop)));
        return;
    }
    const float* v = value.v;
    switch (prop) {
    case Prop::Position: node.position = {v[0], v[1]}; break;
    // Single-component cases leave the other components alone, so separate steps can drive x and y
    // of one node at once.
    case Prop::PositionX: node.position.x = v[0]; break;
    case Prop::PositionY: node.position.y = v[0]; break;
    case Prop::Scale: node.scale = {v[0], v[1]}; break;
    case Prop::ScaleX: node.scale.x = v[0]; break;
    case Prop::ScaleY: node.scale.y = v[0]; break;
    case Prop::Rotation: node.rotation = v[0]; break;
    case Prop::Modulate: node.modulate = {v[0], v[1], v[2], v[3]}; break;
    case Prop::ModulateAlpha: node.modulate.a = v[0]; break;
    case Prop::SelfModulate: node.self_modulate = {v[0], v[1], v[2], v[3]}; break;
    case Prop::SelfModulateAlpha: node.self_modulate.a = v[0]; break;
    }
}

namespace {

// Fits a value to a property: a single number fills every component (a uniform scale); any other
// mismatch is refused.
bool fit_value(TweenValue& value, int arity) {
    if (value.n == arity) return true;
    if (value.n != 1) return false;
    // For a colour this covers alpha too: 0.5 becomes {0.5, 0.5, 0.5, 0.5}.
    for (int i = 1; i < arity; ++i) value.v[i] = value.v[0];
    value.n = arity;
    return true;
}

// w is not clamped, because Back and Elastic go outside 0..1 and must carry the value past either
// end.
TweenValue lerp_value(const TweenValue& a, const TweenValue& b, float w) {
    TweenValue out;
    out.n = b.n;
    for (int i = 0; i < b.n; ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * w;
    return out;
}

}  // namespace

// --- building ------------------------------------------------------------------------------------

Tween::Tween(NodeRef bound) : _bound(bound), _has_bound(bound != NodeRef()) {}

// Either joins the last group or opens a new one. chain() wins over both parallel settings, and
// the two one-shot flags are cleared whichever way it goes. Defaults are copied here, so a later
// set_trans() or set_ease() does not alter steps already added.
Tween::Step& Tween::add_step(Step s) {
    s._trans = _default_trans;
    s._ease = _default_ease;
    bool join = !_groups.empty() && !_chain_next && (_parallel_next || _all_parallel);
    // A group that already finished cannot take a new parallel step: it would never run.
    if (join && _current >= _groups.size()) join = false;
    if (!join) _groups.emplace_back();
    _parallel_next = false;
    _chain_next = false;
    _groups.back().push_back(std::move(s));
    return _groups.back().back();
}

Tween::Step& Tween::tween_property(Node* target, Prop prop, TweenValue to, float duration) {
    Step s;
    s._kind = Step::Property;
    s._target = NodeRef(target);
    s._prop = prop;
    s._to = to;
    s._duration = duration;
    if (!target) warn("tween: property step without a target");
    if (!fit_value(s._to, prop_arity(prop))) {
        warn("tween: target value does not fit the property; the step only waits");
        // As an interval the step keeps its duration, so the groups after it still start at the
        // expected time.
        s._kind = Step::Interval;
    }
    return add_step(std::move(s));
}

Tween::Step& Tween::tween_method(std::function<void(float)> fn, float from, float to, float duration) {
    Step s;
    s._kind = Step::Method;
    s._method = std::move(fn);
    s._method_from = from;
    s._method_to = to;
    s._duration = duration;
    return add_step(std::move(s));
}

Tween::Step& Tween::tween_interval(float seconds) {
    Step s;
    s._kind = Step::Interval;
    s._duration = seconds;
    return add_step(std::move(s));
}

// Duration stays 0, so the callback takes no frame time unless the returned step is given a delay.
Tween::Step& Tween::tween_callback(std::function<void()> fn) {
    Step s;
    s._kind = Step::Callback;
    s._callback = std::move(fn);
    return add_step(std::move(s));
}

Tween& Tween::parallel() {
    _parallel_next = true;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    // The first step added after switching this on also joins the group that already exists; call
    // chain() first to start a fresh one.
    _all_parallel = on;
    return *this;
}

Tween& Tween::chain() {
    _chain_next = true;
    return *this;
}

// Only sets a flag, so a callback may kill its own tween; step() checks it after each advanced
// step and returns without calling _finished.
void Tween::kill() { _killed = true; }

// --- running -------------------------------------------------------------------------------------

void Tween::start_step(Step& s) {
    s._started = true;
    if (s._kind == Step::Callback) {
        // Marked done before the call, so a nested step() from inside the callback cannot fire it
        // twice.
        s._done = true;
        if (s._callback) s._callback();
        return;
    }
    if (s._kind != Step::Property) return;
    Node* target = s._target.get();
    if (!target) {
        s._done = true;  // its node died before the step began
        return;
    }
    int arity = prop_arity(s._prop);
    s._start = get_property(*target, s._prop);
    // A from value that does not fit is ignored and the step starts from the node's current value.
    if (s._has_from && fit_value(s._from, arity)) s._start = s._from;
    // Turns the offset into an absolute target, measured from the start chosen above: from 100 by
    // 50 ends at 150. It must happen once only, which _started ensures.
    if (s._relative)
        for (int i = 0; i < arity; ++i) s._to.v[i] += s._start.v[i];
}

void Tween::apply_step(Step& s, float progress) {
    float w = ease_value(s._trans, s._ease, progress);
    if (s._kind == Step::Property) {
        // Looked up on every call because the node can die mid-step; marking the step done keeps
        // it from holding up its group.
        Node* target = s._target.get();
        if (!target) {
            s._done = true;
            return;
        }
        set_property(*target, s._prop, lerp_value(s._start, s._to, w));
    } else if (s._kind == Step::Method) {
        if (s._method) s._method(s._method_from + (s._method_to - s._method_from) * w);
    }
}

// Returns how much of dt the step consumed. With delay 0.5, duration 1 and dt 0.6, total is 1.5,
// all 0.6 is used, and the step starts at progress 0.1.
double Tween::advance_step(Step& s, double dt) {
    if (s._done) return 0.0;
    double duration = std::max(0.0f, s._duration);
    double total = std::max(0.0f, s._delay) + duration;
    double use = std::clamp(total - s._elapsed, 0.0, dt);
    s._elapsed += use;
    if (!s._started && s._elapsed + END_SLACK >= s._delay) {
        start_step(s);
        if (s._done) return use;
    }
    if (!s._started) return use;
    bool finished = total - s._elapsed <= END_SLACK;
    // A zero duration would divide by zero, so it goes straight to 1. The clamp below absorbs a
    // slightly negative progress when the slack starts a step just before its delay is over.
    float progress = finished || duration <= 0.0 ? 1.0f : (float)((s._elapsed - s._delay) / duration);
    apply_step(s, std::clamp(progress, 0.0f, 1.0f));
    if (finished) s._done = true;
    return use;
}

bool Tween::step(float dt) {
    if (_killed || _finished_flag) return false;
    // Callbacks may drop the last outside owner; keep this tween alive until the step ends.
    std::shared_ptr<Tween> keep = weak_from_this().lock();
    // Checked again after each step, since a callback or method may delete the bound node. A tween
    // made without a node is not stopped this way.
    auto bound_died = [this] { return _has_bound && !_bound.alive(); };
    if (bound_died()) {
        _killed = true;
        return false;
    }
    double left = std::max(0.0f, dt);
    while (_current < _groups.size()) {
        std::deque<Step>& group = _groups[_current];
        double used = 0.0;
        bool all_done = true;
        // By index: a callback may add a parallel step to this very group.
        for (size_t i = 0; i < group.size(); ++i) {
            // Parallel steps all receive the same time, so the group costs as much as its longest
            // step.
            used = std::max(used, advance_step(group[i], left));
            if (_killed) return false;
            if (bound_died()) {
                _killed = true;
                return false;
            }
            all_done &= group[i]._done;
        }
        if (!all_done) return true;
        // With dt 0.5 and a group that needed 0.2 more, the next group gets 0.3 in the same frame.
        // Groups that take no time run through here back to back.
        left = std::max(0.0, left - used);
        _current++;
    }
    // Set before the callback, so is_running() is already false inside it and a nested step()
    // cannot call it again.
    _finished_flag = true;
    if (_finished) _finished();
    return false;
}

}  // namespace rt
