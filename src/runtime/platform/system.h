// system.h: questions the game asks of the platform: locale, OS, build kind, view size, time, random
// numbers, clipboard, quitting. Values that the App knows (headless, view size) are set by it at start.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/types.h"

namespace rt::sys {

std::string locale();   // e.g. "en_US" (SDL's preferred locale; LANG as fallback; "en" when unknown)
std::string os_name();  // "Linux", "Windows", "macOS", "Android", "iOS", "Web"
std::string runtime_version();  // e.g. "Tintwise runtime 1.0 (SDL 2.26.5)"

bool is_web();
bool is_mobile();
// Lets tests and tools run the code of a web or mobile build on this one; nullopt: the real answer.
struct BuildKind { bool web = false, mobile = false; };
void override_build_kind(std::optional<BuildKind> kind);
bool is_debug_build();
// Running from the project's build tree, or TINTWISE_DEV=1 (TINTWISE_DEV=0 turns it off).
bool is_dev_env();
// The project's source tree when in the development environment (else empty).
std::string project_root();
bool is_headless();
void set_headless(bool on);

// View size in pixels; resize listeners run on the main thread after the size changed.
Vec2 view_size();
void set_view_size(Vec2 size);  // the App calls it; notifies listeners when the size changed
int add_resize_listener(std::function<void()> fn);
// The window's (or offscreen target's) size in output pixels, which the session log reports; layouts
// use view_size, which design scaling makes differ from it.
Vec2 window_pixels();
void set_window_pixels(Vec2 size);  // the App calls it whenever the output size changes
void remove_resize_listener(int id);

void set_max_fps(int fps);
int max_fps();
void request_landscape();  // sensor landscape where the platform has orientation; else nothing

bool set_clipboard(const std::string& text);
std::string clipboard();

uint64_t ticks_ms();     // monotonic milliseconds since start
int64_t unix_time();     // seconds since 1970
struct DateTime { int year, month, day, hour, minute, second; };
DateTime local_datetime();

void quit();  // the App ends after the current frame
bool quit_requested();
void reset_quit();  // clears the request (a new run starts; tests)

void set_args(std::vector<std::string> args);
const std::vector<std::string>& args();

// Seedable random numbers (one shared generator; tests seed it).
class Rng {
public:
    explicit Rng(uint64_t seed = 0x7117);
    void seed(uint64_t s);
    uint32_t next_u32();
    int randi_range(int lo, int hi);          // inclusive
    float randf();                             // [0, 1)
    float randf_range(float lo, float hi);
    template <class T> void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[next_u32() % i]);
    }
private:
    std::mt19937_64 _gen;
};
Rng& rng();

// A seed no two starts share: the system's entropy source mixed with the clock (a browser's
// crypto.getRandomValues under Emscripten). The game seeds rng() with it once at start.
uint64_t entropy_seed();

}  // namespace rt::sys
