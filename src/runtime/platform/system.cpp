// system.cpp: platform queries. Values the App owns (headless flag, view size, frame cap, arguments) are
// plain process-wide state set at start; the rest asks SDL or the C library. The clipboard falls back to an
// in-process copy without a video subsystem, so headless runs and tests read back what they set.
#include "runtime/platform/system.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>

#ifdef __APPLE__
#include <TargetConditionals.h>
#endif

namespace rt::sys {
namespace {

struct SysState {
    bool headless = false;
    Vec2 view{1024, 768};
    Vec2 window_pixels{1024, 768};
    std::optional<BuildKind> build_kind;
    std::map<int, std::function<void()>> resize_listeners;
    int next_listener = 1;
    int max_fps = 60;
    std::string clipboard;
    std::vector<std::string> args;
};

SysState& state() {
    static SysState s;
    return s;
}

std::atomic<bool>& quit_flag() {
    static std::atomic<bool> flag{false};
    return flag;
}

// Captured when the program starts, so ticks_ms() counts from start-up rather than from the first call.
const auto START_TIME = std::chrono::steady_clock::now();

// Turns "de_DE.UTF-8@euro" into "de_DE"; empty for "C" and "POSIX", which name no language.
std::string locale_from_env_value(const char* value) {
    if (!value || !*value) return {};
    std::string s(value);
    size_t cut = s.find_first_of(".@");
    if (cut != std::string::npos) s.resize(cut);
    if (s == "C" || s == "POSIX") return {};
    return s;
}

// The folder holding the running executable, or empty when the platform cannot tell.
std::string executable_dir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir(base);
    SDL_free(base);
    return dir;
}

// Whether the executable runs from inside the project's source tree (its build folders).
bool runs_from_source_tree() {
#ifdef TW_SOURCE_DIR
    std::string exe = executable_dir();
    if (exe.empty()) return false;
    std::error_code ec1, ec2;
    auto src = std::filesystem::weakly_canonical(TW_SOURCE_DIR, ec1);
    auto here = std::filesystem::weakly_canonical(exe, ec2);
    if (ec1 || ec2) return false;
    auto s = src.begin(), h = here.begin();
    for (; s != src.end(); ++s, ++h) {
        if (s->empty()) continue;
        if (h == here.end() || *s != *h) return false;
    }
    return true;
#else
    return false;
#endif
}

}  // namespace

std::string locale() {
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        std::string code;
        if (!locale_from_env_value(list[0].language).empty()) {
            code = list[0].language;
            if (list[0].country && *list[0].country) code += std::string("_") + list[0].country;
        }
        SDL_free(list);
        if (!code.empty()) return code;
    }
    for (const char* var : {"LC_ALL", "LANG"}) {
        std::string code = locale_from_env_value(std::getenv(var));
        if (!code.empty()) return code;
    }
    return "en";
}

std::string os_name() {
    std::string p = SDL_GetPlatform();
    if (p == "Mac OS X") return "macOS";
    if (p == "Emscripten") return "Web";
    return p;  // "Linux", "Windows", "Android", "iOS" come as they are
}

std::string runtime_version() {
    SDL_version v;
    SDL_GetVersion(&v);
    return "Tintwise runtime 1.0 (SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.patch) + ")";
}

void override_build_kind(std::optional<BuildKind> kind) { state().build_kind = kind; }

bool is_web() {
    if (state().build_kind) return state().build_kind->web;
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

bool is_mobile() {
    if (state().build_kind) return state().build_kind->mobile;
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

bool is_debug_build() {
#if defined(TW_DEBUG_BUILD) || !defined(NDEBUG)
    return true;
#else
    return false;
#endif
}

bool is_dev_env() {
    if (const char* forced = std::getenv("TINTWISE_DEV")) {
        if (std::string(forced) == "1") return true;
        if (std::string(forced) == "0") return false;
    }
    static const bool from_tree = runs_from_source_tree();
    return from_tree;
}

std::string project_root() {
    // The browser build has no project tree: its files are the page's package and the user folder.
#if defined(TW_SOURCE_DIR) && !defined(__EMSCRIPTEN__)
    if (is_dev_env()) return TW_SOURCE_DIR;
#endif
    return {};
}

bool is_headless() { return state().headless; }
void set_headless(bool on) { state().headless = on; }

Vec2 view_size() { return state().view; }

void set_view_size(Vec2 size) {
    if (size == state().view) return;
    state().view = size;
    // A listener may add or remove listeners; run over a copy so the walk stays valid.
    auto listeners = state().resize_listeners;
    for (auto& [id, fn] : listeners)
        if (state().resize_listeners.count(id) && fn) fn();
}

Vec2 window_pixels() { return state().window_pixels; }
void set_window_pixels(Vec2 size) { state().window_pixels = size; }

int add_resize_listener(std::function<void()> fn) {
    int id = state().next_listener++;
    state().resize_listeners[id] = std::move(fn);
    return id;
}

void remove_resize_listener(int id) { state().resize_listeners.erase(id); }

void set_max_fps(int fps) { state().max_fps = fps < 0 ? 0 : fps; }
int max_fps() { return state().max_fps; }

void request_landscape() { SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight"); }

bool set_clipboard(const std::string& text) {
    state().clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return SDL_SetClipboardText(text.c_str()) == 0;
    return true;
}

std::string clipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (char* text = SDL_GetClipboardText()) {
            std::string s(text);
            SDL_free(text);
            return s;
        }
    }
    return state().clipboard;
}

uint64_t ticks_ms() {
    auto elapsed = std::chrono::steady_clock::now() - START_TIME;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int64_t unix_time() { return static_cast<int64_t>(std::time(nullptr)); }

DateTime local_datetime() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void quit() { quit_flag() = true; }
bool quit_requested() { return quit_flag(); }
void reset_quit() { quit_flag() = false; }

void set_args(std::vector<std::string> args) { state().args = std::move(args); }
const std::vector<std::string>& args() { return state().args; }

Rng::Rng(uint64_t seed) : _gen(seed) {}

void Rng::seed(uint64_t s) { _gen.seed(s); }

uint32_t Rng::next_u32() { return static_cast<uint32_t>(_gen() >> 32); }

int Rng::randi_range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Rejection sampling over 64 bits: unbiased, and the same on every standard library (the
    // std distributions are not specified bit for bit, which would break seeded replays).
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = _gen();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Rng::randf() { return static_cast<float>(_gen() >> 40) * (1.0f / 16777216.0f); }

float Rng::randf_range(float lo, float hi) { return lo + (hi - lo) * randf(); }

Rng& rng() {
    static Rng shared;
    return shared;
}

uint64_t entropy_seed() {
    // random_device alone could be a fixed sequence on a platform without an entropy source; the
    // clock makes two starts differ even then.
    std::random_device rd;
    uint64_t seed = ((uint64_t)rd() << 32) ^ rd();
    return seed ^ ((uint64_t)std::chrono::steady_clock::now().time_since_epoch().count() * 0x9E3779B97F4A7C15ull) ^
           (uint64_t)std::chrono::system_clock::now().time_since_epoch().count();
}

}  // namespace rt::sys
