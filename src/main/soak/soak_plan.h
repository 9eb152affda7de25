// soak_plan.h: what the soak does next, chosen like a restless child would: taps, drags, flicks, long
// presses, wheel steps, Escape and other keys, window resizes and language changes, aimed mostly at what
// the screen shows. Each action becomes a few planned frames (steps); the same seed plans the same steps
// for the same targets.
#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "runtime/scene/input.h"

namespace rt { class Node; }

namespace tw {

// One planned frame: an event to inject (or none) and what to do outside the input path.
struct SoakStep {
    enum Kind { NONE, EVENT, RESIZE, LANGUAGE } kind = NONE;
    rt::InputEvent event;
    int width = 0, height = 0, language = 0;
};

// What the soak can aim at, in view coordinates: pressable buttons, and visible pictures or
// input-taking nodes.
struct SoakTargets {
    std::vector<rt::Vec2> buttons;
    std::vector<rt::Vec2> things;
};

// The targets under `root` that lie inside the view, found afresh before every action so every screen
// is reached without knowing any of them.
SoakTargets collect_soak_targets(const rt::Node* root);

class SoakPlanner {
public:
    // One kind of action and its share of all actions, in percent (the shares add up to 100).
    struct Action {
        const char* name;
        double weight;
        void (SoakPlanner::*plan)(const SoakTargets&);
    };
    // Whichever row the draw lands in; rows are tried in order.
    static std::span<const Action> actions();

    explicit SoakPlanner(uint64_t seed) : _rng(seed) {}
    // Draws one action, appends its steps and returns its name.
    const char* plan_action(const SoakTargets& targets);
    bool has_steps() const { return !_steps.empty(); }
    // Takes the next planned step (a frame without input when none is planned).
    SoakStep take_step();

private:
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(_rng); }
    int below(int n) { return n <= 1 ? 0 : (int)(_rng() % (uint64_t)n); }
    rt::Vec2 random_point();
    rt::Vec2 jitter(rt::Vec2 p, float r);
    rt::Vec2 pick(const std::vector<rt::Vec2>& from);
    void pointer(rt::InputType type, rt::Vec2 at, bool held);
    void key(rt::KeyCode code);
    void wait(int frames);
    void stroke(rt::Vec2 from, rt::Vec2 to, int moves);

    void tap_button(const SoakTargets& t);
    void tap_thing(const SoakTargets& t);
    void drag(const SoakTargets& t);
    void flick(const SoakTargets& t);
    void long_press(const SoakTargets& t);
    void tap_anywhere(const SoakTargets& t);
    void wheel(const SoakTargets& t);
    void escape(const SoakTargets& t);
    void other_key(const SoakTargets& t);
    void resize(const SoakTargets& t);
    void language(const SoakTargets& t);
    void idle(const SoakTargets& t);

    static const Action ACTIONS[];

    std::mt19937_64 _rng;
    std::deque<SoakStep> _steps;
    rt::Vec2 _pointer;
};

}  // namespace tw
