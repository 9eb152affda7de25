// soak_driver.cpp: the soak's actions, target finding, watchdog and summary.
#include "main/soak_driver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/app.h"
#include "runtime/platform/numbers.h"
#include "runtime/platform/system.h"
#include "runtime/scene/input.h"
#include "services/loc/loc.h"
#include "services/navigation/screens.h"
#include "services/services.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

// The soak steps without drawing (the game sets draw_frames off for it) and draws one frame in this many.
constexpr int64_t DRAW_EVERY = 30;
// Events between two progress lines of a long run.
constexpr int64_t REPORT_EVERY = 100000;
// Frames a screen gets to load and finish its entrance before memory is measured on it.
constexpr int SETTLE_FRAMES = 60;

// Window sizes a device may take: the design size, wide phones and monitors, squarer tablets, small ones.
constexpr struct { int w, h; } SIZES[] = {{1024, 768}, {1920, 1080}, {1280, 1024}, {2400, 1080},
                                          {800, 600},  {1366, 768},  {1600, 1200}, {640, 480}};

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// Seconds of processor time this thread has used (the steady clock where that cannot be read). Frames
// are judged by the work they do, not by the wall clock: with a parallel build and test run filling
// every core, one frame of a 74-minute sanitizer run took 1.26 s of wall time where the run's slowest
// frames otherwise take 0.15-0.32 s. The watchdog thread keeps the wall clock, so a frame that stalls
// without working (a lock, a blocked read) still fails, after three frame limits.
double thread_cpu_seconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
#endif
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Bytes the program holds on the heap: the sanitizer's count of live blocks in its build, glibc's
// in-use total elsewhere (0 where neither exists).
uint64_t heap_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// Resident memory of this process in bytes (0 when it cannot be read).
uint64_t resident_bytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    int got = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    return got == 2 ? resident * (uint64_t)sysconf(_SC_PAGESIZE) : 0;
}

// Ends the process when one frame runs past the limit: a hung frame never returns to be measured.
class Watchdog {
public:
    explicit Watchdog(double limit_s) : _limit(limit_s), _thread([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    void frame_begins(int64_t frame) {
        _frame.store(frame);
        _started.store(Clock::now().time_since_epoch().count());
    }
    void frame_ends() { _started.store(0); }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return _stop; })) {
            auto started = _started.load();
            if (started == 0) continue;
            double ran = std::chrono::duration<double>(Clock::now().time_since_epoch() -
                                                       Clock::duration(started)).count();
            if (ran > _limit * 3) {
                std::fprintf(stderr, "soak: FAILED: frame %" PRId64 " has not ended after %.1f s (hang)\n",
                             _frame.load(), ran);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }
    double _limit;
    std::atomic<int64_t> _frame{0};
    std::atomic<Clock::rep> _started{0};
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _thread;
};

// What the soak can aim at: pressable buttons and visible pictures or input-taking nodes.
struct Targets {
    std::vector<rt::Vec2> buttons;
    std::vector<rt::Vec2> things;
};

bool inside_view(rt::Vec2 p) {
    rt::Vec2 view = rt::sys::view_size();
    return p.x >= 0 && p.y >= 0 && p.x < view.x && p.y < view.y;
}

void collect_targets(const rt::Node* node, Targets& out) {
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

// One planned frame: an event to inject (or none) and what to do outside the input path.
struct Step {
    enum Kind { NONE, EVENT, RESIZE, LANGUAGE } kind = NONE;
    rt::InputEvent event;
    int width = 0, height = 0, language = 0;
};

class Soak {
public:
    Soak(rt::App& app, const SoakOptions& options) : _app(app), _options(options), _rng(options.seed) {}

    int run();

private:
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(_rng); }
    int below(int n) { return n <= 1 ? 0 : (int)(_rng() % (uint64_t)n); }
    rt::Vec2 random_point() {
        rt::Vec2 view = rt::sys::view_size();
        return {(float)(uniform() * view.x), (float)(uniform() * view.y)};
    }
    rt::Vec2 jitter(rt::Vec2 p, float r) {
        return {p.x + (float)((uniform() * 2 - 1) * r), p.y + (float)((uniform() * 2 - 1) * r)};
    }
    rt::Vec2 pick(const std::vector<rt::Vec2>& from) { return from.empty() ? random_point() : from[below((int)from.size())]; }

    void pointer(rt::InputType type, rt::Vec2 at, bool held) {
        Step s;
        s.kind = Step::EVENT;
        s.event.type = type;
        s.event.position = at;
        s.event.delta = at - _pointer;
        s.event.pointer_held = held;
        _pointer = at;
        _plan.push_back(s);
    }
    void key(rt::KeyCode code) {
        for (bool down : {true, false}) {
            Step s;
            s.kind = Step::EVENT;
            s.event.type = rt::InputType::Key;
            s.event.key = code;
            s.event.key_pressed = down;
            _plan.push_back(s);
        }
    }
    void wait(int frames) {
        for (int i = 0; i < frames; ++i) _plan.push_back(Step{});
    }
    void stroke(rt::Vec2 from, rt::Vec2 to, int moves) {
        pointer(rt::InputType::PointerDown, from, true);
        for (int i = 1; i <= moves; ++i) {
            float t = (float)i / (float)moves;
            pointer(rt::InputType::PointerMotion, jitter(from + (to - from) * t, 3.0f), true);
        }
        pointer(rt::InputType::PointerUp, to, false);
    }
    void plan_action();
    void count_screen();

    rt::App& _app;
    SoakOptions _options;
    std::mt19937_64 _rng;
    std::deque<Step> _plan;
    rt::Vec2 _pointer;
    std::map<std::string, int64_t> _actions;
    std::set<std::string> _screens_seen;
    std::string _screen;
    uint64_t _digest = 1469598103934665603ull;
    int64_t _frame = 0;
    int _settled = 0;
    int64_t _events = 0, _quits = 0, _switches = 0;
    uint64_t _rss_first = 0, _heap_first = 0;
    std::string _baseline_file;  // the screen after the first change, where memory is compared
    int _baseline_w = 0, _baseline_h = 0;  // and the window size it was measured at
    int _baseline_lang = -1;                // and the language, whose glyphs and texts differ
    void settle(int frames) {
        for (int i = 0; i < frames; ++i) _app.step(1.0f / 60.0f);
    }
    void return_to_baseline();
};

// Goes back to the screen, window size and language memory was first measured at and lets it settle, so
// both figures see the same screen (a paint level holds far more pictures than a menu) and the same frame.
void Soak::return_to_baseline() {
    Screens* screens = svc::screens();
    if (!screens || _baseline_file.empty()) return;
    if (_baseline_w > 0 && (_app.config().width != _baseline_w || _app.config().height != _baseline_h))
        _app.resize(_baseline_w, _baseline_h);
    if (Loc* loc = svc::loc(); loc && _baseline_lang >= 0 && loc->lang_index() != _baseline_lang)
        loc->set_language(_baseline_lang);
    if (screens->current_file() != _baseline_file)
        for (const ScreenEntry& entry : SCREEN_MAP)
            if (entry.file == _baseline_file) screens->go_to(std::string(entry.name));
    settle(SETTLE_FRAMES);
}

void Soak::plan_action() {
    Targets targets;
    collect_targets(_app.tree().root(), targets);
    // The weights favour what a child does most: tapping what is there, dragging pieces about.
    double r = uniform() * 100.0;
    auto mark = [this](const char* name) { _actions[name]++; };
    if ((r -= 38) < 0) {
        mark("tap-button");
        rt::Vec2 at = jitter(pick(targets.buttons), 6.0f);
        pointer(rt::InputType::PointerDown, at, true);
        wait(below(4));
        pointer(rt::InputType::PointerUp, at, false);
    } else if ((r -= 10) < 0) {
        mark("tap-thing");
        rt::Vec2 at = jitter(pick(targets.things), 10.0f);
        pointer(rt::InputType::PointerDown, at, true);
        pointer(rt::InputType::PointerUp, at, false);
    } else if ((r -= 16) < 0) {
        mark("drag");
        rt::Vec2 from = jitter(pick(uniform() < 0.7 ? targets.things : targets.buttons), 8.0f);
        rt::Vec2 to = uniform() < 0.6 ? jitter(pick(uniform() < 0.5 ? targets.things : targets.buttons), 12.0f)
                                      : random_point();
        stroke(from, to, 4 + below(24));
    } else if ((r -= 7) < 0) {
        mark("flick");
        rt::Vec2 from = jitter(pick(targets.things), 8.0f);
        rt::Vec2 to = from + rt::Vec2{(float)((uniform() * 2 - 1) * 700), (float)((uniform() * 2 - 1) * 200)};
        stroke(from, to, 2 + below(3));
    } else if ((r -= 4) < 0) {
        mark("long-press");
        rt::Vec2 at = jitter(pick(uniform() < 0.5 ? targets.things : targets.buttons), 6.0f);
        pointer(rt::InputType::PointerDown, at, true);
        wait(20 + below(60));
        pointer(rt::InputType::PointerUp, at, false);
    } else if ((r -= 7) < 0) {
        mark("tap-anywhere");
        rt::Vec2 at = random_point();
        pointer(rt::InputType::PointerDown, at, true);
        pointer(rt::InputType::PointerUp, at, false);
    } else if ((r -= 4) < 0) {
        mark("wheel");
        Step s;
        s.kind = Step::EVENT;
        s.event.type = uniform() < 0.8 ? rt::InputType::Wheel : rt::InputType::Pan;
        s.event.position = uniform() < 0.7 ? pick(targets.things) : random_point();
        s.event.delta = {(float)(below(7) - 3), (float)(below(7) - 3)};
        for (int i = 1 + below(5); i > 0; --i) _plan.push_back(s);
    } else if ((r -= 4) < 0) {
        mark("escape");
        key(rt::KeyCode::Escape);
    } else if ((r -= 2) < 0) {
        mark("key");
        static constexpr rt::KeyCode KEYS[] = {rt::KeyCode::Enter, rt::KeyCode::Space, rt::KeyCode::Back,
                                               rt::KeyCode::Left,  rt::KeyCode::Right, rt::KeyCode::Up,
                                               rt::KeyCode::Down,  rt::KeyCode::Other};
        key(KEYS[below(8)]);
    } else if ((r -= 2) < 0) {
        mark("resize");
        Step s;
        s.kind = Step::RESIZE;
        const auto& size = SIZES[below((int)std::size(SIZES))];
        s.width = size.w;
        s.height = size.h;
        _plan.push_back(s);
    } else if ((r -= 2) < 0) {
        mark("language");
        Step s;
        s.kind = Step::LANGUAGE;
        s.language = below(Loc::lang_count());
        _plan.push_back(s);
    } else {
        mark("wait");
        wait(5 + below(40));
    }
}

// Notes a new screen: the set of screens seen, the switch count, the memory mark after the first switch.
void Soak::count_screen() {
    Screens* screens = svc::screens();
    std::string now = screens && screens->current() ? screens->current_file() : std::string();
    if (now == _screen) return;
    if (!_screen.empty()) {
        _switches++;
        if (_switches == 1) _baseline_file = now;
    }
    _screen = now;
    if (!now.empty()) _screens_seen.insert(now);
    if (_options.trace)
        std::printf("soak: frame %" PRId64 " screen %s, resident %.1f MB\n", _frame, now.c_str(),
                    resident_bytes() / (1024.0 * 1024.0));
    for (char c : now) _digest = (_digest ^ (uint8_t)c) * 1099511628211ull;
}

int Soak::run() {
    rt::sys::rng().seed(_options.seed);
    Watchdog watchdog(_options.frame_limit_s);
    int failures = 0;
    double slowest = 0.0;
    int64_t slowest_frame = 0;
    int64_t frame = 0;
    int64_t next_report = REPORT_EVERY;
    for (; frame < _options.frames && !(_options.events > 0 && _events >= _options.events); ++frame) {
        _frame = frame;
        if (_plan.empty()) plan_action();
        Step step = _plan.front();
        _plan.pop_front();
        if (step.kind == Step::EVENT) {
            _app.inject(step.event);
            _events++;
            uint64_t mix = (uint64_t)step.event.type * 31 + (uint64_t)(step.event.position.x * 4) * 7919 +
                           (uint64_t)(step.event.position.y * 4);
            _digest = (_digest ^ mix) * 1099511628211ull;
        } else if (step.kind == Step::RESIZE) {
            if (_options.trace) std::printf("soak: frame %" PRId64 " resize %dx%d\n", frame, step.width, step.height);
            _app.resize(step.width, step.height);
            _events++;
        } else if (step.kind == Step::LANGUAGE) {
            if (_options.trace) std::printf("soak: frame %" PRId64 " language %d\n", frame, step.language);
            if (Loc* loc = svc::loc()) loc->set_language(step.language);
            _events++;
        }
        watchdog.frame_begins(frame);
        double began = thread_cpu_seconds();
        _app.step(1.0f / 60.0f);
        double took = thread_cpu_seconds() - began;
        // Drawing every frame would make the soak several times slower for little more to find. The
        // drawing is timed apart: headless it is a software stand-in for what a device's GPU does, and
        // only a hang of it (the watchdog) counts.
        if (frame % DRAW_EVERY == 0) _app.render_frame();
        watchdog.frame_ends();
        // The very first frames build the start-up screen and its sounds; a frame counts once a screen runs.
        if (took > slowest && _switches + (_screen.empty() ? 0 : 1) > 0) {
            slowest = took;
            slowest_frame = frame;
        }
        if (took > _options.frame_limit_s && !_screen.empty()) {
            std::fprintf(stderr, "soak: FAILED: frame %" PRId64 " took %.2f s of work (limit %.2f s) on %s\n", frame,
                         took, _options.frame_limit_s, _screen.c_str());
            failures++;
            break;
        }
        // The soak plays on past the quit button and the last Escape: a child would start the game again.
        if (rt::sys::quit_requested()) {
            rt::sys::reset_quit();
            _quits++;
        }
        count_screen();
        if (_events >= next_report) {
            // A long run says where it is now and then, so a slow or stuck one can be seen from outside.
            std::printf("soak: %" PRId64 " events, frame %" PRId64 ", on %s, heap in use %.1f MB\n", _events, frame,
                        _screen.c_str(), heap_bytes() / (1024.0 * 1024.0));
            std::fflush(stdout);
            next_report += REPORT_EVERY;
        }
        if (_switches >= 1 && !_rss_first && _screen == _baseline_file && ++_settled >= SETTLE_FRAMES) {
            _baseline_w = _app.config().width;
            _baseline_h = _app.config().height;
            if (Loc* loc = svc::loc()) _baseline_lang = loc->lang_index();
            _app.trim_memory();
            _rss_first = resident_bytes();
            _heap_first = heap_bytes();
        }
    }
    return_to_baseline();
    _app.trim_memory();
    uint64_t rss_end = resident_bytes(), heap_end = heap_bytes();
    constexpr double MB = 1024.0 * 1024.0;
    double rss_growth = _rss_first ? ((double)rss_end - (double)_rss_first) / MB : 0.0;
    double heap_growth = _rss_first ? ((double)heap_end - (double)_heap_first) / MB : 0.0;
    // Rejected: resident memory in the sanitizer build. It grows by tens of MB as the sanitizer keeps
    // freed blocks out of reuse and maps shadow for them, while the blocks the game holds stay level.
    double growth_mb = SANITIZED ? heap_growth : rss_growth;
    const char* measure = SANITIZED ? "heap in use" : "resident memory";
    std::string seen;
    for (const auto& s : _screens_seen) seen += (seen.empty() ? "" : ",") + s;
    std::string actions;
    for (const auto& [name, n] : _actions) actions += (actions.empty() ? "" : " ") + name + "=" + std::to_string(n);
    std::printf("soak: seed %" PRIu64 ", %" PRId64 " frames, %" PRId64 " events, %" PRId64
                " screen switches, %" PRId64 " quits; slowest frame %.3f s of work (frame %" PRId64 ")\n",
                _options.seed, frame, _events, _switches, _quits, slowest, slowest_frame);
    std::printf("soak: screens %s\n", seen.c_str());
    std::printf("soak: actions %s\n", actions.c_str());
    std::printf("soak: resident memory on %s: %.1f MB after the first screen change, %.1f MB at the end (%+.1f MB)\n",
                _baseline_file.c_str(), _rss_first / MB, rss_end / MB, rss_growth);
    std::printf("soak: heap in use on %s: %.1f MB after the first screen change, %.1f MB at the end (%+.1f MB)\n",
                _baseline_file.c_str(), _heap_first / MB, heap_end / MB, heap_growth);
    std::printf("soak: digest %016" PRIx64 "\n", _digest);
    if (_rss_first && growth_mb > _options.memory_growth_mb) {
        std::fprintf(stderr, "soak: FAILED: %s grew by %.1f MB (allowed %.1f MB)\n", measure, growth_mb,
                     _options.memory_growth_mb);
        failures++;
    }
    std::fflush(stdout);
    return failures ? 1 : 0;
}

}  // namespace

std::vector<rt::cli::Option> soak_command_options(std::optional<SoakOptions>& soak) {
    // Any of the soak's options asks for a soak; --soak itself gives the seed (0 without it).
    auto options = [&soak]() -> SoakOptions& {
        if (!soak) soak = SoakOptions{};
        return *soak;
    };
    return {
        {"--soak", "SEED", "random-input soak instead of a player, with this seed (the same seed plays the same run)",
         [options](const std::string& value) {
             int64_t seed = 0;
             if (!rt::parse_int(value, seed, 0, INT64_MAX))
                 return "--soak needs a whole-number seed, not '" + value + "'";
             options().seed = (uint64_t)seed;
             return std::string();
         }},
        {"--soak-events", "N", "end the soak after N events instead of after --frames N frames (default 20000)",
         [options](const std::string& value) {
             int64_t events = 0;
             if (!rt::parse_int(value, events, 1, INT64_MAX))
                 return "--soak-events needs a positive whole number, not '" + value + "'";
             options().events = events;
             return std::string();
         }},
        {"--soak-memory-mb", "MB", "memory the soak may grow by since its first screen change (default 8)",
         [options](const std::string& value) {
             double mb = 0;
             if (!rt::parse_real(value, mb) || !(mb > 0) || !std::isfinite(mb))
                 return "--soak-memory-mb needs a positive number, not '" + value + "'";
             options().memory_growth_mb = mb;
             return std::string();
         }},
        {"--soak-trace", "", "print each screen switch, resize and language change of the soak",
         [options](const std::string&) {
             options().trace = true;
             return std::string();
         }},
    };
}

void finish_soak_options(std::optional<SoakOptions>& soak, int frames) {
    if (soak && frames > 0) soak->frames = frames;
    else if (soak && soak->events > 0) soak->frames = INT64_MAX;
}

int run_soak(rt::App& app, const SoakOptions& options) {
    Soak soak(app, options);
    return soak.run();
}

}  // namespace tw
