// startup_node.cpp: the start-up steps, in order.
#include "services/navigation/startup_node.h"

#include "runtime/platform/system.h"
#include "services/services.h"

namespace tw {

void StartupNode::enter_tree() {
    rt::sys::set_max_fps(MAX_FPS);
    rt::sys::request_landscape();
    if (GameLog* log = svc::log())
        log->state("boot", {{"lang", svc::loc() ? svc::loc()->lang_code() : std::string("en")},
                            {"orientation", "landscape"},
                            {"screen", rt::sys::window_pixels()}});
    if (Screens* screens = svc::screens()) screens->go_to("StartScene");
}

}  // namespace tw
