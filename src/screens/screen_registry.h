// screen_registry.h: the one place where the screens of the game tell the navigation service how to
// make them. main() and the tools call register_screens once, after the services exist.
#pragma once

namespace tw {

class Screens;

// Registers a factory for every screen file the game has.
void register_screens(Screens& screens);

}  // namespace tw
