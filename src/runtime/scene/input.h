// input.h: input events as the game sees them. Mouse and touch both arrive as the primary pointer;
// positions are in view pixels (the same space as global node coordinates).
#pragma once
#include "runtime/types.h"

namespace rt {

enum class InputType { PointerDown, PointerUp, PointerMotion, Wheel, Pan, Key };

// Key codes the game reacts to (a small set; others arrive as Key with code Other).
enum class KeyCode { Other, Escape, Enter, Space, Back, Left, Right, Up, Down, F12 };

struct InputEvent {
    InputType type = InputType::PointerMotion;
    Vec2 position;         // pointer position (PointerDown/Up/Motion, Wheel)
    Vec2 delta;            // motion since the last event (PointerMotion), pan amount (Pan), wheel steps (Wheel)
    bool pointer_held = false;  // PointerMotion: whether the primary button/finger is down
    KeyCode key = KeyCode::Other;
    int raw_key = 0;       // the platform key code (SDL keycode)
    bool key_pressed = true;    // Key: press (true) or release (false)
    bool repeat = false;        // Key: auto-repeat
    bool consumed = false;      // set by a handler to stop routing
    bool is_pointer() const { return type == InputType::PointerDown || type == InputType::PointerUp ||
                                     type == InputType::PointerMotion; }
};

}  // namespace rt
