// app_events.h: turning SDL events into the game's InputEvents. Mouse and touch both drive the primary
// pointer; the copies SDL synthesises of one from the other are dropped so a tap is never seen twice.
// Two or more fingers on a touch screen pan instead of moving the pointer.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/scene/input.h"

union SDL_Event;

namespace rt {

// What the translation remembers between events.
struct PointerTracker {
    bool mouse_held = false;
    bool finger_primary = false;  // a finger is the primary pointer
    int64_t primary_finger = 0;
    Vec2 last_pointer;
    struct Finger { int64_t id; Vec2 pos; };
    std::vector<Finger> fingers;  // fingers down, in the order they touched
};

// Maps an SDL key code to the game's keys (Other for the rest).
KeyCode map_sdl_key(int32_t sym);

// Appends the InputEvents of one SDL event (none for events the game does not see). Finger
// positions arrive normalised to the window and become view pixels with `view_size`.
void translate_sdl_event(const SDL_Event& event, PointerTracker& tracker, Vec2 view_size,
                         std::vector<InputEvent>& out);

}  // namespace rt
