// app_events.cpp: SDL mouse, touch, wheel and key events as the game's InputEvents.
#include "runtime/platform/app_events.h"

#include <SDL.h>

#include <algorithm>

namespace rt {

// Both Enter keys map to one KeyCode. Keys that fall to Other can still be told apart by the
// raw_key that translate_sdl_event() stores beside it.
KeyCode map_sdl_key(int32_t sym) {
    switch (sym) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_F12: return KeyCode::F12;
    default: return KeyCode::Other;
    }
}

namespace {

InputEvent pointer_event(InputType type, Vec2 pos, Vec2 delta, bool held) {
    InputEvent e;
    e.type = type;
    e.position = pos;
    e.delta = delta;
    e.pointer_held = held;
    return e;
}

// The result points into t.fingers, so it holds only until a finger is added or removed.
PointerTracker::Finger* find_finger(PointerTracker& t, int64_t id) {
    for (auto& f : t.fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Keeps t.fingers in step with the screen and picks the event from how many fingers are down: a
// lone primary finger moves the pointer, two or more pan.
void translate_finger(const SDL_TouchFingerEvent& f, uint32_t type, PointerTracker& t, Vec2 view,
                      std::vector<InputEvent>& out) {
    // Scales the 0 to 1 window position to view pixels: x 0.25 in a view 800 wide becomes 200.
    Vec2 pos{f.x * view.x, f.y * view.y};
    int64_t id = (int64_t)f.fingerId;
    if (type == SDL_FINGERDOWN) {
        // A repeated down for a known id must not add a second entry, since the size of this list
        // decides between pointing and panning.
        if (!find_finger(t, id)) t.fingers.push_back({id, pos});
        // The first finger down becomes the pointer, unless the mouse already holds it.
        if (!t.finger_primary && !t.mouse_held && t.fingers.size() == 1) {
            t.finger_primary = true;
            t.primary_finger = id;
            t.last_pointer = pos;
            out.push_back(pointer_event(InputType::PointerDown, pos, {}, true));
        }
    } else if (type == SDL_FINGERMOTION) {
        PointerTracker::Finger* finger = find_finger(t, id);
        // Motion of a finger whose down was not recorded has no earlier position to measure from.
        if (!finger) return;
        // Measured before the stored position is overwritten on the next line.
        Vec2 delta = pos - finger->pos;
        finger->pos = pos;
        if (t.fingers.size() >= 2) {
            // The centre of the fingers moves by one finger's step divided among them.
            InputEvent e;
            e.type = InputType::Pan;
            e.position = pos;
            // With two fingers, one moving 10 pixels pans by 5; when the other follows by 10, the
            // two events add up to 10.
            e.delta = delta / (float)t.fingers.size();
            out.push_back(e);
        } else if (t.finger_primary && id == t.primary_finger) {
            Vec2 d = pos - t.last_pointer;
            t.last_pointer = pos;
            out.push_back(pointer_event(InputType::PointerMotion, pos, d, true));
        }
    } else if (type == SDL_FINGERUP) {
        std::erase_if(t.fingers, [id](const PointerTracker::Finger& g) { return g.id == id; });
        // A finger that stays down is not promoted when the primary one lifts: its motion alone
        // matches neither branch above, and a new primary needs a down with no other finger on the
        // screen.
        if (t.finger_primary && id == t.primary_finger) {
            t.finger_primary = false;
            t.last_pointer = pos;
            out.push_back(pointer_event(InputType::PointerUp, pos, {}, false));
        }
    }
}

}  // namespace

void translate_sdl_event(const SDL_Event& ev, PointerTracker& t, Vec2 view, std::vector<InputEvent>& out) {
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = ev.button;
        // Drops the mouse events SDL makes from touches, and real ones while a finger is the
        // pointer. No held button loses its release this way: a finger becomes primary only while
        // mouse_held is false, and mouse_held cannot turn true until that finger lifts.
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || t.finger_primary) return;
        Vec2 pos{(float)b.x, (float)b.y};
        bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        if (down == t.mouse_held) return;  // a second down (or an up without down) adds nothing
        t.mouse_held = down;
        t.last_pointer = pos;
        out.push_back(pointer_event(down ? InputType::PointerDown : InputType::PointerUp, pos, {}, down));
        return;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = ev.motion;
        if (m.which == SDL_TOUCH_MOUSEID || t.finger_primary) return;
        Vec2 pos{(float)m.x, (float)m.y};
        t.last_pointer = pos;
        // Motion is reported with the button up as well; mouse_held tells a drag from a hover.
        out.push_back(pointer_event(InputType::PointerMotion, pos, {(float)m.xrel, (float)m.yrel}, t.mouse_held));
        return;
    }
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& w = ev.wheel;
        if (w.which == SDL_TOUCH_MOUSEID) return;
        // SDL reports a flipped wheel with its values reversed, so multiplying by -1 restores the
        // usual sign: a y of -2 becomes 2.
        float flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InputEvent e;
        e.type = InputType::Wheel;
        e.position = {(float)w.mouseX, (float)w.mouseY};
        e.delta = Vec2{w.preciseX, w.preciseY} * flip;  // y > 0: scrolled away from the user
        out.push_back(e);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // The counterpart of the SDL_TOUCH_MOUSEID checks: touches SDL makes from the mouse are
        // dropped, as the mouse cases already handle the original.
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        translate_finger(ev.tfinger, ev.type, t, view, out);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        InputEvent e;
        e.type = InputType::Key;
        e.raw_key = ev.key.keysym.sym;
        e.key = map_sdl_key(ev.key.keysym.sym);
        e.key_pressed = ev.type == SDL_KEYDOWN;
        // A held key sends further downs, which are passed on with this flag set, so the receiver
        // decides whether they count.
        e.repeat = ev.key.repeat != 0;
        out.push_back(e);
        return;
    }
    default:
        return;
    }
}

}  // namespace rt
