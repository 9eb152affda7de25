// soak_driver.h: the random-input soak of the whole game (--soak SEED). It plays like a restless child
// (soak_plan.h) on whatever screen shows. A watchdog ends the run when one frame takes longer than the
// frame limit; the same seed gives the same run (the game's shared random generator is seeded too). At
// the end it prints a summary and compares memory with what it was after the first screen change:
// resident memory, or in a sanitizer build the bytes the program holds on the heap, since there resident
// memory mostly counts the sanitizer's own quarantine of freed blocks and its shadow pages.
#pragma once
#include "main/soak/soak_options.h"

namespace rt { class App; }

namespace tw {

// Runs the soak on an initialised App; 0 when every check held, 1 otherwise.
int run_soak(rt::App& app, const SoakOptions& options);

}  // namespace tw
