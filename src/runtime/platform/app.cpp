// app.cpp: the App: SDL start and stop, the window or headless target, the frame loop with its 60 fps
// cap, events to input, audio pumping without a device, frame capture and resizing.
#define SDL_MAIN_HANDLED
#include "runtime/platform/app.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "runtime/platform/app_events.h"
#include "runtime/audio/mixer.h"
#include "runtime/draw/canvas.h"
#include "runtime/platform/files.h"
#include "runtime/platform/large_blocks.h"
#include "runtime/platform/log.h"
#include "runtime/platform/start_failure.h"
#include "runtime/platform/system.h"
#include "runtime/draw/texture.h"
#include "runtime/text/text.h"

namespace rt {

namespace {
constexpr float HEADLESS_DT = 1.0f / 60.0f;
// A frame longer than this (a stall, a debugger stop) advances the game by this much only.
constexpr float MAX_DT = 0.1f;
App* g_current = nullptr;
}  // namespace

struct App::Platform {
    bool sdl_ready = false;
    bool mixer_open = false;
    bool device_wanted = false;  // the audio device opens after the first frame
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;  // headless drawing surface
    std::unique_ptr<Canvas> canvas;
    PointerTracker pointer;
    bool quit = false;
    bool shut_down = false;
    uint64_t frames = 0;
    uint64_t drawn_frames = 0;
    Color drawn_clear;  // clear colour of the frame last drawn
    double audio_frames_owed = 0.0;  // fractional samples carried between frames of the null sink
    uint64_t last_counter = 0;
    double next_frame_at = 0.0;  // seconds on the performance counter
    int windowed_w = 0, windowed_h = 0;  // a window made full screen at start: its size out of full screen
};

App::App() : _tree(std::make_unique<SceneTree>()), _platform(std::make_unique<Platform>()) {
    if (g_current) warn("a second App was made while one exists; App::current() now names the newest");
    g_current = this;
}

App::~App() {
    run_shutdown();
    // Nodes hold textures and audio players: they go before the renderer and the mixer.
    _tree.reset();
    _pending.clear();
    if (_platform->mixer_open) Mixer::get().close();
    clear_texture_cache();
    release_pixels_after_upload(false);
    destroy_renderer();
    if (_platform->window) SDL_DestroyWindow(_platform->window);
    if (_platform->sdl_ready) SDL_Quit();
    if (g_current == this) g_current = nullptr;
}

App* App::current() { return g_current; }

uint64_t App::frame_count() const { return _platform->frames; }

uint64_t App::drawn_frame_count() const { return _platform->drawn_frames; }

Canvas* App::canvas() const { return _platform->canvas.get(); }

void App::run_shutdown() {
    if (_platform->shut_down) return;
    _platform->shut_down = true;
    if (on_shutdown) on_shutdown();
}

void App::destroy_renderer() {
    _platform->canvas.reset();
    if (_renderer) {
        renderer_destroyed(_renderer);
        SDL_DestroyRenderer(_renderer);
        _renderer = nullptr;
    }
    if (_platform->target) {
        SDL_FreeSurface(_platform->target);
        _platform->target = nullptr;
    }
}

bool App::make_headless_target(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error(std::string("headless target could not be made: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error(std::string("software renderer could not be made: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    destroy_renderer();
    _platform->target = surface;
    _renderer = renderer;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _platform->canvas = std::make_unique<Canvas>(_renderer);
    return true;
}

// --- start ---------------------------------------------------------------------------------------

namespace {

// Keeps a window or target within 1 .. MAX_VIEW_SIDE a side, saying so when it had to.
void clamp_view_size(int& width, int& height) {
    int w = std::clamp(width, 1, MAX_VIEW_SIDE), h = std::clamp(height, 1, MAX_VIEW_SIDE);
    if (w != width || h != height)
        warn("size " + std::to_string(width) + "x" + std::to_string(height) + " clamped to " + std::to_string(w) +
             "x" + std::to_string(h));
    width = w;
    height = h;
}

std::string default_user_dir() {
    char* pref = SDL_GetPrefPath("Tintwise", "tintwise");
    if (!pref) {
        warn(std::string("no user data directory from SDL (") + SDL_GetError() + "); using ./user");
        return "user";
    }
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

bool App::init(const AppConfig& config) {
    if (_platform->sdl_ready) {
        warn("App::init called twice; the second call is ignored");
        return true;
    }
    _config = config;
    clamp_view_size(_config.width, _config.height);
    sys::reset_quit();  // a quit asked of an earlier App in this process does not end this one

    // Pictures are decoded into buffers of megabytes that go once uploaded: each is handed back at once.
    hand_back_large_blocks();
    SDL_SetMainReady();
    // Touch and mouse each arrive once: no synthetic copies either way.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // SDL still makes them; translation drops them
    // Only what is used: SDL's timer subsystem runs a thread for SDL_AddTimer callbacks, which nothing
    // here asks for (ticks, delays and the performance counter work without it).
    uint32_t systems = SDL_INIT_EVENTS;
    if (!_config.headless) systems |= SDL_INIT_VIDEO;
    if (SDL_Init(systems) != 0) {
        error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    _platform->sdl_ready = true;

    // The folders come first, so the first screen's pictures can be decoded while the window opens.
    std::string res = _config.res_dir.empty() ? files::default_res_root() : _config.res_dir;
    std::string user = _config.user_dir.empty() ? default_user_dir() : _config.user_dir;
    std::error_code ec;
    std::filesystem::create_directories(user, ec);
    if (ec) warn("user data directory " + user + " could not be made: " + ec.message());
    files::set_res_root(res);
    files::set_user_dir(user);
    _config.res_dir = res;
    _config.user_dir = user;
    if (_config.first_frame_pictures) prefetch_textures(_config.first_frame_pictures);

    if (_config.headless) {
        if (!make_headless_target(_config.width, _config.height)) return false;
    } else {
        uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
        // In the browser the canvas follows the page (and its pixel ratio) instead: SDL ignores page
        // resizes of a full-screen-desktop window, so the page's own size is the window size.
        _config.width = std::max(1, EM_ASM_INT({ return window.innerWidth | 0; }));
        _config.height = std::max(1, EM_ASM_INT({ return window.innerHeight | 0; }));
#else
        if (_config.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // Made at the desktop's size at once: a window made smaller and then stretched costs a
            // resize, and without a window manager the renderer kept drawing into the first size.
            _platform->windowed_w = _config.width;  // the size F11 comes back to
            _platform->windowed_h = _config.height;
            SDL_DisplayMode desktop{};
            if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
                _config.width = std::min(desktop.w, MAX_VIEW_SIDE);
                _config.height = std::min(desktop.h, MAX_VIEW_SIDE);
            }
        }
#endif
        _platform->window = SDL_CreateWindow("Tintwise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             _config.width, _config.height, flags);
        if (!_platform->window) {
            error(std::string("window could not be made: ") + SDL_GetError());
            return false;
        }
        // No vsync: the loop caps the rate itself, so a display at 144 Hz does not speed the game up.
        _renderer = SDL_CreateRenderer(_platform->window, -1, SDL_RENDERER_ACCELERATED);
        if (!_renderer) {
            warn(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
            _renderer = SDL_CreateRenderer(_platform->window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!_renderer) {
            error(std::string("renderer could not be made: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
            // The browser build draws through WebGL only (its SDL has no software renderer): said on
            // the page, or the family would see an empty page.
            show_start_failure("Tintwise cannot start",
                               "This browser does not let the page draw with WebGL.\n"
                               "Turn on hardware acceleration in the browser's settings, or try another browser.",
                               true);
#endif
            return false;
        }
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        _platform->canvas = std::make_unique<Canvas>(_renderer);
        // The window's renderer lives as long as the App, so its copies of the interface pictures are
        // the ones kept; a headless target is remade by trim_memory and keeps the pixels.
        release_pixels_after_upload(true);
        int w = _config.width, h = _config.height;
        SDL_GetWindowSize(_platform->window, &w, &h);
        _config.width = w;
        _config.height = h;
    }

    sys::set_headless(_config.headless);
    sys::set_args(_config.args);
    update_view();

    // A window's audio device opens after its first frame (Mixer::open_in_background): a sound server
    // that is slow to answer must not keep the window dark. Until then the null sink keeps time.
    if (_config.headless || !_config.audio) Mixer::get().open(true);
    else _platform->device_wanted = true;
    _platform->mixer_open = true;
    _platform->last_counter = SDL_GetPerformanceCounter();
    return true;
}

// --- frames --------------------------------------------------------------------------------------

void App::inject(const InputEvent& event) { _pending.push_back(event); }

void App::poll_events() {
    if (!_platform->sdl_ready) return;
    SDL_Event ev;
    Vec2 view{(float)_config.width, (float)_config.height};
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) {
            _platform->quit = true;
        } else if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
                   (ev.key.keysym.sym == SDLK_F11 ||
                    (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
            toggle_fullscreen();
        } else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resize(ev.window.data1, ev.window.data2);
            redraw_next_frame();  // a canvas given a new pixel size is cleared, even at the same window size
            view = {(float)_config.width, (float)_config.height};
        } else if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET ||
                   (ev.type == SDL_WINDOWEVENT &&
                    (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                     ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_RESIZED))) {
            // What the window shows is lost or stale: the frame on screen is no longer the one drawn.
            redraw_next_frame();
        } else if (ev.type == SDL_APP_LOWMEMORY) {
            warn("low memory: caches dropped");
            trim_memory();
        } else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
            // Same window size on a screen of another pixel density: the output size, and with it the
            // view and input scales, may have changed all the same.
            update_view();
        } else {
            size_t first = _pending.size();
            translate_sdl_event(ev, _platform->pointer, view, _pending);
            for (size_t i = first; i < _pending.size(); ++i) {
                _pending[i].position *= _input_scale;
                if (_pending[i].type != InputType::Wheel) _pending[i].delta *= _input_scale;  // wheel: steps
            }
        }
    }
}

void App::trim_memory() {
    // SDL's renderer keeps its command and vertex pool at the largest frame it ever drew (a painting of
    // many strokes: several MB). Headless, a new target of the same size is cheap, so it starts afresh,
    // and the frame is drawn on it so a capture still finds it. The drawing comes before the caches are
    // dropped: drawn after, it would fill the glyph atlases and pictures again. A window's renderer is
    // left alone, since making it anew costs every texture its upload.
    if (_config.headless && _platform->sdl_ready && _renderer && make_headless_target(_config.width, _config.height)) {
        update_view();
        draw_frame(false, true);
    }
    // The record of the last frame keeps the largest frame's size too; the next frame is drawn anew.
    if (_platform->canvas) _platform->canvas->release_frame_memory();
    trim_font_caches();
    trim_texture_cache();
#ifdef __GLIBC__
    malloc_trim(0);  // glibc keeps freed pages mapped otherwise, and the system sees no change
#endif
}

void App::step(float dt) {
    poll_events();
    // Handlers may inject more events; those wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(_pending);
    for (InputEvent& e : events) _tree->route_input(e);

    _tree->advance(dt);

    if (_platform->mixer_open) {
        Mixer& mixer = Mixer::get();
        if (!mixer.has_device()) {
            // The null sink consumes exactly the frame's share of samples, carried to the sample.
            _platform->audio_frames_owed += (double)dt * MIX_RATE;
            int frames = (int)std::floor(_platform->audio_frames_owed);
            _platform->audio_frames_owed -= frames;
            if (frames > 0) mixer.pump(frames);
        }
        mixer.dispatch_events();
    }

    if (_config.draw_frames || !_config.headless) draw_frame(true, false);
    _platform->frames++;
    if (_platform->device_wanted) {
        _platform->device_wanted = false;
        Mixer::get().open_in_background();
    }
}

bool App::draw_frame(bool present, bool force) {
    if (!_renderer || !_platform->canvas) return false;
    // The tree is walked every frame, and the geometry compared with the frame on screen, rather than
    // asking every tween, particle, drag, scroll, fade and screen step whether it moved: a change that
    // some code forgot to report would leave a stale picture, and the walk costs little next to
    // filling every pixel of a tablet's screen and presenting it.
    Canvas& canvas = *_platform->canvas;
    canvas.begin_frame();
    canvas.set_transform(Transform2D{});
    canvas.set_modulate(Color::white());
    _tree->draw(canvas);
    bool changed = canvas.end_frame();
    if (!(clear_color == _platform->drawn_clear)) changed = true;
    if (!changed && !force) return false;
    auto byte = [](float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    SDL_SetRenderDrawColor(_renderer, byte(clear_color.r), byte(clear_color.g), byte(clear_color.b), 255);
    SDL_RenderClear(_renderer);
    canvas.submit_frame();
    _platform->drawn_clear = clear_color;
    if (present) SDL_RenderPresent(_renderer);
    else canvas.forget_submitted();  // drawn but not shown: the next frame is presented, changed or not
    _platform->drawn_frames++;
    return true;
}

void App::redraw_next_frame() {
    if (_platform->canvas) _platform->canvas->forget_submitted();
}

int App::run() {
    if (!_platform->sdl_ready) {
        error("App::run without a successful init");
        return 1;
    }
    double freq = (double)SDL_GetPerformanceFrequency();
    auto now = [freq] { return (double)SDL_GetPerformanceCounter() / freq; };
    _platform->next_frame_at = now();
    _platform->last_counter = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser owns the frame loop: it calls back once per animation frame, and this call never
    // returns to its caller. A blocking loop would need Asyncify, over 1 MB more wasm.
    if (!_config.headless) {
        emscripten_set_main_loop_arg([](void* self) { static_cast<App*>(self)->step_browser_frame(); }, this, 0, 1);
        return 0;
    }
#endif
    uint64_t ran = 0;
    while (!_platform->quit && !sys::quit_requested()) {
        float dt = HEADLESS_DT;
        if (!_config.headless) {
            uint64_t c = SDL_GetPerformanceCounter();
            dt = ran == 0 ? HEADLESS_DT : std::min(MAX_DT, (float)((double)(c - _platform->last_counter) / freq));
            _platform->last_counter = c;
        }
        step(dt);
        ran++;
        if (_config.frames > 0 && ran >= (uint64_t)_config.frames) break;
        if (!_config.headless) {
            // Sleep to the next frame boundary; after a long frame, start counting again from now.
            int fps = sys::max_fps();
            if (fps > 0) {
                double period = 1.0 / fps;
                _platform->next_frame_at += period;
                double wait = _platform->next_frame_at - now();
                if (wait > 0) SDL_Delay((uint32_t)(wait * 1000.0));
                else if (wait < -period) _platform->next_frame_at = now();
            }
        }
    }
    int code = 0;
    if (!_config.capture.empty() && !save_capture(_config.capture)) code = 1;
    run_shutdown();
    return code;
}

void App::step_browser_frame() {
    double freq = (double)SDL_GetPerformanceFrequency();
    uint64_t c = SDL_GetPerformanceCounter();
    double since = (double)(c - _platform->last_counter) / freq;
    // Displays faster than 60 Hz call back more often; such frames are skipped to keep the cap. The
    // small allowance keeps a 60 Hz display from dropping frames whose callbacks come a little early.
    int fps = sys::max_fps();
    if (fps > 0 && _platform->frames > 0 && since < 0.9 / fps) return;
    float dt = _platform->frames == 0 ? HEADLESS_DT : std::min(MAX_DT, (float)since);
    _platform->last_counter = c;
    step(dt);
}

// --- capture and size ----------------------------------------------------------------------------

void App::render_frame() {
    if (_renderer) draw_frame(false, true);
}

Image App::capture_frame() {
    if (!_renderer) return {};
    // A window's back buffer is undefined after present, so draw the frame again and read it before
    // the next present; the headless surface still holds the last frame.
    if (!_config.headless || !_config.draw_frames) draw_frame(false, true);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        warn(std::string("frame capture: no output size (") + SDL_GetError() + ")");
        return {};
    }
    Image img(w, h);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        warn(std::string("frame capture failed: ") + SDL_GetError());
        return {};
    }
    // The frame is opaque whatever the renderer leaves in the alpha channel.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool App::save_capture(const std::string& path) {
    Image img = capture_frame();
    if (img.empty()) return false;
    std::string png = encode_png(img);
    if (png.empty()) {
        warn("frame capture: PNG encoding failed for " + path);
        return false;
    }
    if (!files::write_file_atomic(path, png)) {
        warn("frame capture: could not write " + path);
        return false;
    }
    return true;
}

void App::resize(int width, int height) {
    clamp_view_size(width, height);
    if (width == _config.width && height == _config.height) return;
    if (_config.headless && _platform->sdl_ready) {
        if (!make_headless_target(width, height)) return;  // keep the old target and size
    } else if (_platform->window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(_platform->window, &w, &h);
        if (w != width || h != height) SDL_SetWindowSize(_platform->window, width, height);
    }
    _config.width = width;
    _config.height = height;
    update_view();
    redraw_next_frame();
}

void App::toggle_fullscreen() {
    if (!_platform->window) return;
    bool on = (SDL_GetWindowFlags(_platform->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_platform->window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        warn(std::string("full screen could not be switched: ") + SDL_GetError());
    else if (on && _platform->windowed_w > 0) {
        // Made at the desktop's size, the window would stay that large out of full screen.
        SDL_SetWindowSize(_platform->window, _platform->windowed_w, _platform->windowed_h);
        SDL_SetWindowPosition(_platform->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        _platform->windowed_w = _platform->windowed_h = 0;
    }
    _config.fullscreen = !on;
}

void App::update_view() {
    int pw = _config.width, ph = _config.height;
    if (_renderer && !_config.headless) SDL_GetRendererOutputSize(_renderer, &pw, &ph);
    pw = std::max(pw, 1);
    ph = std::max(ph, 1);
    float scale = 1.0f;
    if (_config.design_width > 0 && _config.design_height > 0)
        scale = std::min((float)pw / _config.design_width, (float)ph / _config.design_height);
    if (!(scale > 0.0f)) scale = 1.0f;
    _view_scale = scale;
    // Mouse positions come in window coordinates, which differ from output pixels on high-density screens.
    _input_scale = ((float)pw / (float)std::max(_config.width, 1)) / scale;
    _tree->view_transform = Transform2D::make({0, 0}, 0.0f, {scale, scale});
    sys::set_window_pixels({(float)pw, (float)ph});
    sys::set_view_size({(float)pw / scale, (float)ph / scale});
}

}  // namespace rt
