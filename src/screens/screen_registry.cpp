// screen_registry.cpp: one register_screen call per screen, keyed by its screen file ("start_scene").
#include "screens/screen_registry.h"

#include "services/screens.h"

namespace tw {

void register_screens(Screens& screens) {
    // Screens add themselves here as they are written, e.g.
    //   screens.register_screen("start_scene", [] { return std::make_unique<StartScene>(); });
    (void)screens;
}

}  // namespace tw
