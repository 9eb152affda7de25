// soak_options.h: what a soak run is told (seed, length, limits, tracing) and the game's command-line
// rows that fill it.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/platform/command_line.h"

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

}  // namespace tw
