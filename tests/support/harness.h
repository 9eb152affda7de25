// harness.h: the game's runtime started headless for a test: a fresh temporary user directory, the
// real resource tree, fixed frames of 1/60 s, pointer and key input at view positions, node lookup
// and frame capture. Harnesses may be made and dropped one after another in one test process.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/platform/app.h"
#include "runtime/draw/image.h"
#include "runtime/scene/input.h"
#include "runtime/scene/node.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace twtest {

struct HarnessOptions {
    int width = 1024, height = 768;
    std::string res_dir;                // empty: twtest::res_dir()
    std::string user_dir;               // empty: a fresh temporary folder; else one a test keeps across runs
    std::vector<std::string> args;      // extra program arguments (rt::sys::args)
    int design_width = 0, design_height = 0;  // the game's view scaling (1024 x 768); 0: view = pixels
    bool draw_frames = true;            // false: draw only for captures (much faster)
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    Harness(int width, int height);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    bool ok() const { return _ok; }
    rt::App& app() { return *_app; }
    rt::SceneTree& tree() { return _app->tree(); }
    rt::Node* root() { return _app->tree().root(); }
    // The user folder the game runs on (options.user_dir, or the harness's own temporary one).
    const std::string& user_path() const { return _user_path; }
    const TempDir& user_dir() const { return _user; }

    // Runs n frames of 1/60 s.
    void step(int n = 1);
    // Pointer input at view positions; each queues its event and steps one frame, where it is routed.
    void press(rt::Vec2 at);
    void release(rt::Vec2 at);
    void move(rt::Vec2 to);
    // Press, one frame, release, one frame.
    void click(rt::Vec2 at);
    // Key press and release of one key, one frame each.
    void key(rt::KeyCode code);
    // Node by path from the root ("Screens/StartScene/world"); null when missing.
    rt::Node* find(const std::string& path);
    // The last drawn frame.
    rt::Image capture();

private:
    TempDir _user;
    std::string _user_path;
    RedirectedFiles _roots{"", ""};  // the App moves both roots; they come back after it is gone
    std::unique_ptr<rt::App> _app;
    rt::Vec2 _pointer;
    bool _held = false;
    bool _ok = false;
};

}  // namespace twtest
