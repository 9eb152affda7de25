// app.h: the program's frame loop. Owns the window (or, headless, an offscreen software target of the
// view size), the renderer, the SceneTree and the audio output. One frame:
//   events -> input routing -> tree.advance(dt) -> audio events -> draw -> present, capped at 60 fps.
// The tree is drawn into a frame record every frame; a record exactly like the frame on screen is not
// sent nor presented, so a screen at rest costs the GPU (and a phone's battery) nothing.
// A window's audio device opens on a thread after the first frame, the null sink keeping time until it
// plays. Headless runs use a fixed dt of 1/60 s, no window and no audio device (null sink).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/draw/image.h"
#include "runtime/platform/command_line.h"
#include "runtime/scene/scene_tree.h"

struct SDL_Renderer;

namespace rt {

class Canvas;

struct AppConfig {
    bool headless = false;
    int width = 1024, height = 768;  // window or offscreen size in pixels
    // The view is at least this many units in both directions: a larger (or smaller) window scales the
    // drawing so the height or width fits and the other side grows, as a landscape game wants on 16:9.
    // 0 (the default) turns the scaling off: view units are pixels. The game sets 1024 x 768.
    int design_width = 0, design_height = 0;
    bool fullscreen = false;  // a window covering the desktop (F11 or Alt+Enter switches it)
    int frames = -1;          // quit after this many frames (-1: run until quit)
    std::string capture;      // write the last frame as PNG here on exit
    std::string res_dir;      // resource tree (default: "res" next to the executable)
    std::string user_dir;     // user data directory (default: SDL's pref path)
    bool audio = true;        // false: null sink even with a window
    // Headless only: false skips drawing in step() and draws when a frame is captured. Tests that
    // drive screens for many frames and look at a few captures run several times faster so.
    bool draw_frames = true;
    // The resource pictures the first frame shows, listed and decoded on a worker thread while the
    // window and its renderer are made (rt::prefetch_textures); null: none.
    std::function<std::vector<std::string>()> first_frame_pictures;
    std::vector<std::string> args;  // the program's own arguments (rt::sys::args)
};

// The largest window or offscreen side: an RGBA target of 8192 x 8192 is 256 MB, and renderers commonly
// stop at 8192 or 16384 per texture side. A larger --size is refused on the command line; App::init and
// resize() clamp to it with a log line.
constexpr int MAX_VIEW_SIDE = 8192;

// Which of the runtime's options a program takes (a tool without a window takes no --size).
enum AppOptionSet : unsigned {
    APP_HEADLESS = 1u << 0,     // --headless
    APP_SIZE = 1u << 1,         // --size WxH
    APP_WINDOW_MODE = 1u << 2,  // --windowed, --fullscreen
    APP_FRAMES = 1u << 3,       // --frames N
    APP_CAPTURE = 1u << 4,      // --capture FILE
    APP_RES = 1u << 5,          // --res DIR
    APP_USER_DIR = 1u << 6,     // --user-dir DIR
    APP_ALL_OPTIONS = (1u << 7) - 1,
};

// The runtime's options as rows of a program's option table, writing into `config` (which must outlive
// the parse): --headless, --size WxH, --windowed, --fullscreen, --frames N, --capture FILE, --res DIR,
// --user-dir DIR, those in `which`.
std::vector<cli::Option> app_options(AppConfig& config, unsigned which = APP_ALL_OPTIONS);

class App {
public:
    App();
    ~App();
    // Creates window/renderer (or the offscreen target), sets file roots and system values. False on failure.
    bool init(const AppConfig& config);
    SceneTree& tree() { return *_tree; }
    SDL_Renderer* renderer() const { return _renderer; }
    const AppConfig& config() const { return _config; }

    // Runs frames until quit or the frame limit; writes the capture if asked. Returns the exit code.
    int run();
    // One frame with the given dt (headless tests use it directly); events are those queued by inject().
    void step(float dt = 1.0f / 60.0f);
    // Queues an input event for the next step (tests, tools).
    void inject(const InputEvent& event);
    // Draws the current frame offscreen without reading it back (headless runs that skip drawing in step()).
    void render_frame();
    // The last drawn frame as an image, and writing it as PNG.
    Image capture_frame();
    bool save_capture(const std::string& path);
    // Runs when the loop ends, before the services are torn down (prefs save, log summary).
    std::function<void()> on_shutdown;
    // Drops the caches that fill as screens and languages come and go (textures off screen, glyph
    // atlases, shaped lines) and hands freed memory back to the system. Runs on the system's low-memory
    // warning; between frames only.
    void trim_memory();
    // Changes the view size (headless: a new offscreen target) and notifies resize listeners.
    void resize(int width, int height);
    // Output pixels per view unit.
    float view_scale() const { return _view_scale; }

    // Colour the frame is cleared to before the tree draws.
    Color clear_color = Color::hex(0x1b1f2a);
    // Frames stepped since init.
    uint64_t frame_count() const;
    // Frames sent to the renderer and presented since init: stepped frames whose picture differed from
    // the one on screen, and forced draws (captures, render_frame).
    uint64_t drawn_frame_count() const;
    // The canvas the tree draws into (null before init).
    Canvas* canvas() const;

    // The App being run (null when none exists).
    static App* current();

private:
    void poll_events();
    void toggle_fullscreen();
    // Draws the tree; unless forced, only when its picture differs from the one last drawn. True if drawn.
    bool draw_frame(bool present, bool force);
    // The next frame is drawn whatever it shows (the target was remade, cleared or uncovered).
    void redraw_next_frame();
    // One frame as the browser's animation loop calls it, keeping the frame-rate cap.
    void step_browser_frame();
    bool make_headless_target(int width, int height);
    void destroy_renderer();
    void run_shutdown();
    AppConfig _config;
    std::unique_ptr<SceneTree> _tree;
    struct Platform;
    std::unique_ptr<Platform> _platform;
    SDL_Renderer* _renderer = nullptr;
    float _view_scale = 1.0f;
    float _input_scale = 1.0f;  // window coordinates to view units
    void update_view();
    std::vector<InputEvent> _pending;
};

}  // namespace rt
