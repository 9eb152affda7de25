// soak_plan.cpp: the soak's table of actions, the steps each one plans, and where it finds its targets.
#include "main/soak/soak_plan.h"

#include <iterator>

#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/system.h"
#include "services/loc/loc.h"

namespace tw {
namespace {

// Window sizes a device may take: the design size, wide phones and monitors, squarer tablets, small ones.
constexpr struct { int w, h; } SIZES[] = {{1024, 768}, {1920, 1080}, {1280, 1024}, {2400, 1080},
                                          {800, 600},  {1366, 768},  {1600, 1200}, {640, 480}};

bool inside_view(rt::Vec2 p) {
    rt::Vec2 view = rt::sys::view_size();
    return p.x >= 0 && p.y >= 0 && p.x < view.x && p.y < view.y;
}

// Adds the node's own target, if it is one, then its children's.
void collect_targets(const rt::Node* node, SoakTargets& out) {
    if (!node->visible || node->is_queued_for_deletion()) return;
    if (auto* button = dynamic_cast<const TkButton*>(node)) {
        TkNode* host = button->host();
        if (host && button->enabled && !button->hit_rect.empty()) {
            rt::Vec2 at = host->to_global(button->hit_rect.center());
            if (inside_view(at) && button->contains(at)) out.buttons.push_back(at);
        }
    } else if (auto* tk = dynamic_cast<const TkNode*>(node)) {
        if (tk->spr && !tk->sprite_box.empty()) {
            rt::Vec2 at = tk->to_global(tk->sprite_box.center());
            if (inside_view(at)) out.things.push_back(at);
        }
    } else if (node->input_enabled) {
        rt::Vec2 at = node->global_position();
        if (inside_view(at)) out.things.push_back(at);
    }
    for (const auto& child : node->children()) collect_targets(child.get(), out);
}

}  // namespace

SoakTargets collect_soak_targets(const rt::Node* root) {
    SoakTargets targets;
    collect_targets(root, targets);
    return targets;
}

// The weights favour what a child does most: tapping what is there, dragging pieces about. The order of
// the rows is part of a seed's run: the draw walks them top to bottom.
const SoakPlanner::Action SoakPlanner::ACTIONS[] = {
    {"tap-button", 38, &SoakPlanner::tap_button},
    {"tap-thing", 10, &SoakPlanner::tap_thing},
    {"drag", 16, &SoakPlanner::drag},
    {"flick", 7, &SoakPlanner::flick},
    {"long-press", 4, &SoakPlanner::long_press},
    {"tap-anywhere", 7, &SoakPlanner::tap_anywhere},
    {"wheel", 4, &SoakPlanner::wheel},
    {"escape", 4, &SoakPlanner::escape},
    {"key", 2, &SoakPlanner::other_key},
    {"resize", 2, &SoakPlanner::resize},
    {"language", 2, &SoakPlanner::language},
    {"wait", 4, &SoakPlanner::idle},
};

std::span<const SoakPlanner::Action> SoakPlanner::actions() { return ACTIONS; }

const char* SoakPlanner::plan_action(const SoakTargets& targets) {
    // One draw over the whole table; a draw that rounds up to the very end lands in the last row.
    double r = uniform() * 100.0;
    const Action* chosen = &ACTIONS[std::size(ACTIONS) - 1];
    for (const Action& action : ACTIONS)
        if ((r -= action.weight) < 0) {
            chosen = &action;
            break;
        }
    (this->*chosen->plan)(targets);
    return chosen->name;
}

SoakStep SoakPlanner::take_step() {
    if (_steps.empty()) return SoakStep{};
    SoakStep step = _steps.front();
    _steps.pop_front();
    return step;
}

rt::Vec2 SoakPlanner::random_point() {
    rt::Vec2 view = rt::sys::view_size();
    return {(float)(uniform() * view.x), (float)(uniform() * view.y)};
}

rt::Vec2 SoakPlanner::jitter(rt::Vec2 p, float r) {
    return {p.x + (float)((uniform() * 2 - 1) * r), p.y + (float)((uniform() * 2 - 1) * r)};
}

// One of the targets, or anywhere in the view when there are none.
rt::Vec2 SoakPlanner::pick(const std::vector<rt::Vec2>& from) {
    return from.empty() ? random_point() : from[below((int)from.size())];
}

// A pointer event from wherever the last one left the pointer.
void SoakPlanner::pointer(rt::InputType type, rt::Vec2 at, bool held) {
    SoakStep s;
    s.kind = SoakStep::EVENT;
    s.event.type = type;
    s.event.position = at;
    s.event.delta = at - _pointer;
    s.event.pointer_held = held;
    _pointer = at;
    _steps.push_back(s);
}

// A key pressed and let go in the next frame.
void SoakPlanner::key(rt::KeyCode code) {
    for (bool down : {true, false}) {
        SoakStep s;
        s.kind = SoakStep::EVENT;
        s.event.type = rt::InputType::Key;
        s.event.key = code;
        s.event.key_pressed = down;
        _steps.push_back(s);
    }
}

void SoakPlanner::wait(int frames) {
    for (int i = 0; i < frames; ++i) _steps.push_back(SoakStep{});
}

// Down at `from`, `moves` shaky motions along the line, up at `to`.
void SoakPlanner::stroke(rt::Vec2 from, rt::Vec2 to, int moves) {
    pointer(rt::InputType::PointerDown, from, true);
    for (int i = 1; i <= moves; ++i) {
        float t = (float)i / (float)moves;
        pointer(rt::InputType::PointerMotion, jitter(from + (to - from) * t, 3.0f), true);
    }
    pointer(rt::InputType::PointerUp, to, false);
}

void SoakPlanner::tap_button(const SoakTargets& targets) {
    rt::Vec2 at = jitter(pick(targets.buttons), 6.0f);
    pointer(rt::InputType::PointerDown, at, true);
    wait(below(4));
    pointer(rt::InputType::PointerUp, at, false);
}

void SoakPlanner::tap_thing(const SoakTargets& targets) {
    rt::Vec2 at = jitter(pick(targets.things), 10.0f);
    pointer(rt::InputType::PointerDown, at, true);
    pointer(rt::InputType::PointerUp, at, false);
}

void SoakPlanner::drag(const SoakTargets& targets) {
    rt::Vec2 from = jitter(pick(uniform() < 0.7 ? targets.things : targets.buttons), 8.0f);
    rt::Vec2 to = uniform() < 0.6 ? jitter(pick(uniform() < 0.5 ? targets.things : targets.buttons), 12.0f)
                                  : random_point();
    stroke(from, to, 4 + below(24));
}

void SoakPlanner::flick(const SoakTargets& targets) {
    rt::Vec2 from = jitter(pick(targets.things), 8.0f);
    rt::Vec2 to = from + rt::Vec2{(float)((uniform() * 2 - 1) * 700), (float)((uniform() * 2 - 1) * 200)};
    stroke(from, to, 2 + below(3));
}

void SoakPlanner::long_press(const SoakTargets& targets) {
    rt::Vec2 at = jitter(pick(uniform() < 0.5 ? targets.things : targets.buttons), 6.0f);
    pointer(rt::InputType::PointerDown, at, true);
    wait(20 + below(60));
    pointer(rt::InputType::PointerUp, at, false);
}

void SoakPlanner::tap_anywhere(const SoakTargets&) {
    rt::Vec2 at = random_point();
    pointer(rt::InputType::PointerDown, at, true);
    pointer(rt::InputType::PointerUp, at, false);
}

// A few wheel or pan steps, the same each time, mostly over a picture.
void SoakPlanner::wheel(const SoakTargets& targets) {
    SoakStep s;
    s.kind = SoakStep::EVENT;
    s.event.type = uniform() < 0.8 ? rt::InputType::Wheel : rt::InputType::Pan;
    s.event.position = uniform() < 0.7 ? pick(targets.things) : random_point();
    s.event.delta = {(float)(below(7) - 3), (float)(below(7) - 3)};
    for (int i = 1 + below(5); i > 0; --i) _steps.push_back(s);
}

void SoakPlanner::escape(const SoakTargets&) { key(rt::KeyCode::Escape); }

void SoakPlanner::other_key(const SoakTargets&) {
    static constexpr rt::KeyCode KEYS[] = {rt::KeyCode::Enter, rt::KeyCode::Space, rt::KeyCode::Back,
                                           rt::KeyCode::Left,  rt::KeyCode::Right, rt::KeyCode::Up,
                                           rt::KeyCode::Down,  rt::KeyCode::Other};
    key(KEYS[below(8)]);
}

void SoakPlanner::resize(const SoakTargets&) {
    SoakStep s;
    s.kind = SoakStep::RESIZE;
    const auto& size = SIZES[below((int)std::size(SIZES))];
    s.width = size.w;
    s.height = size.h;
    _steps.push_back(s);
}

void SoakPlanner::language(const SoakTargets&) {
    SoakStep s;
    s.kind = SoakStep::LANGUAGE;
    s.language = below(Loc::lang_count());
    _steps.push_back(s);
}

void SoakPlanner::idle(const SoakTargets&) { wait(5 + below(40)); }

}  // namespace tw
