// soak_driver.h: the random-input soak of the whole game (--soak SEED). It plays like a restless child:
// taps, drags, flicks, long presses, wheel steps, Escape and other keys, window resizes and language
// changes, aimed mostly at what the screen shows (buttons, pictures, draggable pieces), found afresh from
// the node tree before every action, so every screen is reached without knowing any of them.
// A watchdog ends the run when one frame takes longer than the frame limit; the same seed gives the same
// run (the game's shared random generator is seeded too). At the end it prints one summary line and
// compares resident memory with what it was after the first screen change.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt { class App; }

namespace tw {

struct SoakOptions {
    uint64_t seed = 0;
    int64_t frames = 20000;        // one event at most per frame
    double frame_limit_s = 1.0;    // a slower frame fails the run
    double memory_growth_mb = 8.0; // allowed resident growth since the first screen change
    bool trace = false;            // print every screen switch, resize and language change (--soak-trace)
};

// The soak options when the arguments ask for a soak (--soak SEED, --soak-memory-mb MB, --soak-trace), else nullopt;
// `frames` is the run's frame count (--frames), used when positive. A malformed seed gives nullopt and
// an error in `error`.
std::optional<SoakOptions> soak_options_from_args(const std::vector<std::string>& args, int frames,
                                                  std::string* error);
// Runs the soak on an initialised App; 0 when every check held, 1 otherwise.
int run_soak(rt::App& app, const SoakOptions& options);

}  // namespace tw
