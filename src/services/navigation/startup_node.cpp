// startup_node.cpp: the start-up steps, in order.
#include "services/navigation/startup_node.h"

#include <cstdio>

#include "runtime/platform/system.h"
#include "services/services.h"

namespace tw {

// Sets up the display, logs the boot and opens the start screen, at once or after a hold. Without
// a pending _ready check enter_tree opens it directly; otherwise process polls each frame until
// _ready agrees or HOLD_LIMIT_S is reached. Both paths end in open_start, whose _opened flag stops
// the polling.
void StartupNode::enter_tree() {
    rt::sys::set_max_fps(MAX_FPS);
    rt::sys::request_landscape();
    if (GameLog* log = svc::log())
        log->state("boot", {{"lang", svc::loc() ? svc::loc()->lang_code() : std::string("en")},
                            {"orientation", "landscape"},
                            {"screen", rt::sys::window_pixels()}});
    if (!_ready || _ready()) open_start();
}

void StartupNode::process(float dt) {
    if (_opened) return;
    _held_s += dt;
    if (_ready() || _held_s >= HOLD_LIMIT_S) open_start();
}

void StartupNode::open_start() {
    _opened = true;
    // Zero hold time covers the direct opening from enter_tree, where _ready may be empty and
    // calling it would throw.
    if (_held_s > 0.0f)
        if (GameLog* log = svc::log()) {
            char held[32];
            std::snprintf(held, sizeof held, "%.2f s", _held_s);
            log->info("State", "start held", {{"held", held}, {"ready", _ready() ? "yes" : "no"}});
        }
    if (Screens* screens = svc::screens()) screens->go_to("StartScene");
}

}  // namespace tw
