// soak_options.cpp: the soak's command-line rows and the frame count they leave.
#include "main/soak/soak_options.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/platform/numbers.h"

namespace tw {

// Builds the command-line rows that fill the soak's settings, then settles the frame count once
// parsing is over. Each handler checks its text before touching the settings, and returns an empty
// string on success or an error message. The handlers write through a reference to the caller's
// optional, and finish_soak_options reads the event count they left, so it has to run after them.
std::vector<rt::cli::Option> soak_command_options(std::optional<SoakOptions>& soak) {
    // Any of the soak's options asks for a soak; --soak itself gives the seed (0 without it).
    auto options = [&soak]() -> SoakOptions& {
        // Created only when empty, so rows add up in either order: --soak-events 500 then --soak 7
        // keeps both.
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
             // The form !(mb > 0) also refuses NaN, which, like infinity, would let any growth
             // pass.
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
    // With an event count as well, the run ends at whichever comes first.
    if (soak && frames > 0) soak->frames = frames;
    else if (soak && soak->events > 0) soak->frames = INT64_MAX;
}

}  // namespace tw
