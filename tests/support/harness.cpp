// harness.cpp: starts and stops a headless App around a test and feeds it input frame by frame.
#include "support/harness.h"

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"

namespace twtest {

Harness::Harness(HarnessOptions options) {
    rt::AppConfig config;
    config.headless = true;
    config.width = options.width;
    config.height = options.height;
    config.res_dir = options.res_dir.empty() ? res_dir() : options.res_dir;
    // _user makes its temporary folder in either case; it is the game's user folder only when the
    // options name no other.
    _user_path = options.user_dir.empty() ? _user.path() : options.user_dir;
    config.user_dir = _user_path;
    config.audio = false;
    config.args = options.args;
    config.design_width = options.design_width;
    config.design_height = options.design_height;
    config.draw_frames = options.draw_frames;
    _app = std::make_unique<rt::App>();
    // A failed start doesn't throw: the object still exists, and a test learns of the failure from
    // ok().
    _ok = _app->init(config);
    if (!_ok) rt::error("test harness: the headless App did not start");
}

// The lambda is called at once to build the options, so both constructors share one start-up path.
Harness::Harness(int width, int height) : Harness([&] {
    HarnessOptions o;
    o.width = width;
    o.height = height;
    return o;
}()) {}

// After this body the members go in reverse order of declaration: _roots restores the file roots
// before _user deletes its folder.
Harness::~Harness() {
    // The App quits SDL and drops its tree first; the roots then go back to what the test process had.
    _app.reset();
}

void Harness::step(int n) {
    for (int i = 0; i < n; ++i) _app->step(1.0f / 60.0f);
}

namespace {
rt::InputEvent pointer(rt::InputType type, rt::Vec2 at, rt::Vec2 delta, bool held) {
    rt::InputEvent e;
    e.type = type;
    e.position = at;
    e.delta = delta;
    e.pointer_held = held;
    return e;
}
}  // namespace

void Harness::press(rt::Vec2 at) {
    _held = true;
    _pointer = at;
    _app->inject(pointer(rt::InputType::PointerDown, at, {}, true));
    step();
}

void Harness::release(rt::Vec2 at) {
    _held = false;
    _pointer = at;
    _app->inject(pointer(rt::InputType::PointerUp, at, {}, false));
    step();
}

void Harness::move(rt::Vec2 to) {
    // The delta is taken from the last pointer position, so _pointer must change only afterwards.
    // After a press at (100, 100), a move to (130, 110) carries (30, 10) with the button held.
    _app->inject(pointer(rt::InputType::PointerMotion, to, to - _pointer, _held));
    _pointer = to;
    step();
}

void Harness::click(rt::Vec2 at) {
    press(at);
    release(at);
}

void Harness::key(rt::KeyCode code) {
    rt::InputEvent e;
    e.type = rt::InputType::Key;
    e.key = code;
    e.key_pressed = true;
    _app->inject(e);
    // The frame between the two events lets the game see the key down before it comes up.
    step();
    e.key_pressed = false;
    _app->inject(e);
    step();
}

rt::Node* Harness::find(const std::string& path) { return root()->find_path(path); }

rt::Image Harness::capture() { return _app->capture_frame(); }

}  // namespace twtest
