// soak_driver.h: the random-input soak of the whole game (--soak SEED). It plays like a restless child:
// taps, drags, flicks, long presses, wheel steps, Escape and other keys, window resizes and language
// changes, aimed mostly at what the screen shows (buttons, pictures, draggable pieces), found afresh from
// the node tree before every action, so every screen is reached without knowing any of them.
// A watchdog ends the run when one frame takes longer than the frame limit; the same seed gives the same
// run (the game's shared random generator is seeded too). At the end it prints a summary and compares
// memory with what it was after the first screen change: resident memory, or in a sanitizer build the
// bytes the program holds on the heap, since there resident memory mostly counts the sanitizer's own
// quarantine of freed blocks and its shadow pages.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform/command_line.h"

namespace rt { class App; }

namespace tw {

struct SoakOptions {
    uint64_t seed = 0;
    int64_t frames = 20000;        // one event at most per frame
    int64_t events = 0;            // when positive, the run ends after this many events (--soak-events)
    double frame_limit_s = 1.0;    // a slower frame fails the run
    double memory_growth_mb = 8.0; // allowed growth since the first screen change
    bool trace = false;            // print every screen switch, resize and language change (--soak-trace)
};

// The soak's rows of the game's option table (--soak SEED, --soak-events N, --soak-memory-mb MB,
// --soak-trace); any of them fills `soak`, which must outlive the parse.
std::vector<rt::cli::Option> soak_command_options(std::optional<SoakOptions>& soak);
// After the parse: the run's frame count (--frames) when positive; with --soak-events and no frame
// count the frames are not limited.
void finish_soak_options(std::optional<SoakOptions>& soak, int frames);
// Runs the soak on an initialised App; 0 when every check held, 1 otherwise.
int run_soak(rt::App& app, const SoakOptions& options);

}  // namespace tw
