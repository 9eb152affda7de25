// soak_driver.cpp: the soak's frame loop: it takes the planned steps, injects them, times each frame,
// follows the screens, and measures memory on the same screen at the start and at the end.
#include "main/soak/soak_driver.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "main/soak/soak_measure.h"
#include "main/soak/soak_plan.h"
#include "runtime/platform/app.h"
#include "runtime/platform/system.h"
#include "services/loc/loc.h"
#include "services/navigation/screens.h"
#include "services/services.h"

namespace tw {
namespace {

// The soak steps without drawing (the game sets draw_frames off for it) and draws one frame in this many.
constexpr int64_t DRAW_EVERY = 30;
// Events between two progress lines of a long run.
constexpr int64_t REPORT_EVERY = 100000;
// Frames a screen gets to load and finish its entrance before memory is measured on it.
constexpr int SETTLE_FRAMES = 60;
constexpr double MB = 1024.0 * 1024.0;
// The digest is FNV-1a over what was pressed where and which screens came.
constexpr uint64_t FNV_PRIME = 1099511628211ull;

// Where memory is compared: the screen after the first change, with the window size and language it
// was first measured at (a paint level holds far more pictures than a menu; glyphs differ by language).
struct Baseline {
    std::string file;
    int width = 0, height = 0;
    int language = -1;
    uint64_t resident = 0, heap = 0;  // 0 until measured
};

class Soak {
public:
    Soak(rt::App& app, const SoakOptions& options) : _app(app), _options(options), _planner(options.seed) {}

    int run();

private:
    bool events_done() const { return _options.events > 0 && _events >= _options.events; }
    SoakStep next_step();
    void apply(const SoakStep& step);
    double step_frame(Watchdog& watchdog);
    bool frame_within_limit(double took);
    void count_screen();
    void report_progress();
    void measure_baseline_once();
    void return_to_baseline();
    int finish();
    void settle(int frames) {
        for (int i = 0; i < frames; ++i) _app.step(1.0f / 60.0f);
    }

    rt::App& _app;
    SoakOptions _options;
    SoakPlanner _planner;
    std::map<std::string, int64_t> _actions;
    std::set<std::string> _screens_seen;
    std::string _screen;
    uint64_t _digest = 1469598103934665603ull;
    int64_t _frame = 0;
    int _settled = 0;
    int64_t _events = 0, _quits = 0, _switches = 0;
    int64_t _next_report = REPORT_EVERY;
    double _slowest = 0.0;
    int64_t _slowest_frame = 0;
    Baseline _baseline;
};

// The next planned step, planning an action on what the screen shows when none is left.
SoakStep Soak::next_step() {
    if (!_planner.has_steps()) _actions[_planner.plan_action(collect_soak_targets(_app.tree().root()))]++;
    return _planner.take_step();
}

// Injects an event, or resizes the window, or changes the language; events go into the digest.
void Soak::apply(const SoakStep& step) {
    if (step.kind == SoakStep::EVENT) {
        _app.inject(step.event);
        _events++;
        uint64_t mix = (uint64_t)step.event.type * 31 + (uint64_t)(step.event.position.x * 4) * 7919 +
                       (uint64_t)(step.event.position.y * 4);
        _digest = (_digest ^ mix) * FNV_PRIME;
    } else if (step.kind == SoakStep::RESIZE) {
        if (_options.trace) std::printf("soak: frame %" PRId64 " resize %dx%d\n", _frame, step.width, step.height);
        _app.resize(step.width, step.height);
        _events++;
    } else if (step.kind == SoakStep::LANGUAGE) {
        if (_options.trace) std::printf("soak: frame %" PRId64 " language %d\n", _frame, step.language);
        if (Loc* loc = svc::loc()) loc->set_language(step.language);
        _events++;
    }
}

// Runs one frame under the watchdog; returns the processor time its step took.
double Soak::step_frame(Watchdog& watchdog) {
    watchdog.frame_begins(_frame);
    double began = thread_cpu_seconds();
    _app.step(1.0f / 60.0f);
    double took = thread_cpu_seconds() - began;
    // Drawing every frame would make the soak several times slower for little more to find. The drawing
    // is timed apart: headless it is a software stand-in for what a device's GPU does, and only a hang of
    // it (the watchdog) counts.
    if (_frame % DRAW_EVERY == 0) _app.render_frame();
    watchdog.frame_ends();
    return took;
}

// Keeps the slowest frame; false (and says so) when the frame took more work than the limit.
bool Soak::frame_within_limit(double took) {
    // The very first frames build the start-up screen and its sounds; a frame counts once a screen runs.
    if (took > _slowest && _switches + (_screen.empty() ? 0 : 1) > 0) {
        _slowest = took;
        _slowest_frame = _frame;
    }
    if (took > _options.frame_limit_s && !_screen.empty()) {
        std::fprintf(stderr, "soak: FAILED: frame %" PRId64 " took %.2f s of work (limit %.2f s) on %s\n", _frame,
                     took, _options.frame_limit_s, _screen.c_str());
        return false;
    }
    return true;
}

// Notes a new screen: the set of screens seen, the switch count, the memory mark after the first switch.
void Soak::count_screen() {
    Screens* screens = svc::screens();
    std::string now = screens && screens->current() ? screens->current_file() : std::string();
    if (now == _screen) return;
    if (!_screen.empty()) {
        _switches++;
        if (_switches == 1) _baseline.file = now;
    }
    _screen = now;
    if (!now.empty()) _screens_seen.insert(now);
    if (_options.trace)
        std::printf("soak: frame %" PRId64 " screen %s, resident %.1f MB\n", _frame, now.c_str(),
                    resident_bytes() / MB);
    for (char c : now) _digest = (_digest ^ (uint8_t)c) * FNV_PRIME;
}

// A long run says where it is now and then, so a slow or stuck one can be seen from outside.
void Soak::report_progress() {
    if (_events < _next_report) return;
    std::printf("soak: %" PRId64 " events, frame %" PRId64 ", on %s, heap in use %.1f MB\n", _events, _frame,
                _screen.c_str(), heap_bytes() / MB);
    std::fflush(stdout);
    _next_report += REPORT_EVERY;
}

// Takes the first memory reading once the screen after the first change has settled.
void Soak::measure_baseline_once() {
    if (_switches < 1 || _baseline.resident || _screen != _baseline.file || ++_settled < SETTLE_FRAMES) return;
    _baseline.width = _app.config().width;
    _baseline.height = _app.config().height;
    if (Loc* loc = svc::loc()) _baseline.language = loc->lang_index();
    _app.trim_memory();
    _baseline.resident = resident_bytes();
    _baseline.heap = heap_bytes();
}

// Goes back to the screen, window size and language memory was first measured at and lets it settle, so
// both figures see the same screen and the same frame.
void Soak::return_to_baseline() {
    Screens* screens = svc::screens();
    if (!screens || _baseline.file.empty()) return;
    if (_baseline.width > 0 && (_app.config().width != _baseline.width || _app.config().height != _baseline.height))
        _app.resize(_baseline.width, _baseline.height);
    if (Loc* loc = svc::loc(); loc && _baseline.language >= 0 && loc->lang_index() != _baseline.language)
        loc->set_language(_baseline.language);
    if (screens->current_file() != _baseline.file)
        for (const ScreenEntry& entry : SCREEN_MAP)
            if (entry.file == _baseline.file) screens->go_to(std::string(entry.name));
    settle(SETTLE_FRAMES);
}

int Soak::run() {
    rt::sys::rng().seed(_options.seed);
    Watchdog watchdog(_options.frame_limit_s);
    int failures = 0;
    for (_frame = 0; _frame < _options.frames && !events_done(); ++_frame) {
        apply(next_step());
        if (!frame_within_limit(step_frame(watchdog))) {
            failures++;
            break;
        }
        // The soak plays on past the quit button and the last Escape: a child would start the game again.
        if (rt::sys::quit_requested()) {
            rt::sys::reset_quit();
            _quits++;
        }
        count_screen();
        report_progress();
        measure_baseline_once();
    }
    failures += finish();
    return failures ? 1 : 0;
}

// Measures again on the baseline's screen and prints the summary; 1 when memory grew past the allowance.
int Soak::finish() {
    return_to_baseline();
    _app.trim_memory();
    uint64_t rss_end = resident_bytes(), heap_end = heap_bytes();
    const bool measured = _baseline.resident != 0;
    double rss_growth = measured ? ((double)rss_end - (double)_baseline.resident) / MB : 0.0;
    double heap_growth = measured ? ((double)heap_end - (double)_baseline.heap) / MB : 0.0;
    // Rejected: resident memory in the sanitizer build. It grows by tens of MB as the sanitizer keeps
    // freed blocks out of reuse and maps shadow for them, while the blocks the game holds stay level.
    double growth_mb = SOAK_SANITIZED ? heap_growth : rss_growth;
    const char* measure = SOAK_SANITIZED ? "heap in use" : "resident memory";
    std::string seen;
    for (const auto& s : _screens_seen) seen += (seen.empty() ? "" : ",") + s;
    std::string actions;
    for (const auto& [name, n] : _actions) actions += (actions.empty() ? "" : " ") + name + "=" + std::to_string(n);
    std::printf("soak: seed %" PRIu64 ", %" PRId64 " frames, %" PRId64 " events, %" PRId64
                " screen switches, %" PRId64 " quits; slowest frame %.3f s of work (frame %" PRId64 ")\n",
                _options.seed, _frame, _events, _switches, _quits, _slowest, _slowest_frame);
    std::printf("soak: screens %s\n", seen.c_str());
    std::printf("soak: actions %s\n", actions.c_str());
    std::printf("soak: resident memory on %s: %.1f MB after the first screen change, %.1f MB at the end (%+.1f MB)\n",
                _baseline.file.c_str(), _baseline.resident / MB, rss_end / MB, rss_growth);
    std::printf("soak: heap in use on %s: %.1f MB after the first screen change, %.1f MB at the end (%+.1f MB)\n",
                _baseline.file.c_str(), _baseline.heap / MB, heap_end / MB, heap_growth);
    std::printf("soak: digest %016" PRIx64 "\n", _digest);
    int failed = 0;
    if (measured && growth_mb > _options.memory_growth_mb) {
        std::fprintf(stderr, "soak: FAILED: %s grew by %.1f MB (allowed %.1f MB)\n", measure, growth_mb,
                     _options.memory_growth_mb);
        failed = 1;
    }
    std::fflush(stdout);
    return failed;
}

}  // namespace

int run_soak(rt::App& app, const SoakOptions& options) {
    Soak soak(app, options);
    return soak.run();
}

}  // namespace tw
