// screen_registry.cpp: one register_screen call per screen, keyed by its screen file ("start_scene").
#include "screens/screen_registry.h"

#include <memory>

#include "screens/start_scene.h"
#include "services/navigation/screens.h"

namespace tw {

void register_screens(Screens& screens) {
    screens.register_screen("start_scene", [] { return std::make_unique<StartScene>(); });
}

}  // namespace tw
