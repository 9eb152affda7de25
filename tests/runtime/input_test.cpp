// SDL events as InputEvents: mouse and touch as one pointer without doubles, finger positions in view
// pixels, two-finger pan, wheel and keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "runtime/platform/app_events.h"

using namespace rt;

namespace {

// The sides differ so that a swapped axis would show: a finger at (0.5, 0.5) must land on (500,
// 250).
const Vec2 VIEW{1000, 500};

// A `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks a button event that SDL
// made from a touch.
SDL_Event mouse_button(bool down, int x, int y, uint32_t which = 0, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Position and relative movement are set independently, so a caller has to keep them consistent:
// from (10, 20) to (15, 25) goes with 5, 5.
SDL_Event mouse_motion(int x, int y, int dx, int dy, uint32_t which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here and only
// become pixels through VIEW.
SDL_Event finger(uint32_t type, int64_t id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The tracker is the caller's, so held buttons and fingers carry over from one event to the next
// and between calls. An event that translates to nothing adds no entry, which lets the tests count
// dropped events by the size of the result.
std::vector<InputEvent> feed(PointerTracker& t, std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) translate_sdl_event(e, t, VIEW, out);
    return out;
}

}  // namespace

// Five events go in and four come out. Motion after the release is still reported, only with
// pointer_held false.
TEST(InputTranslation, MouseDrivesThePrimaryPointer) {
    PointerTracker t;
    auto out = feed(t, {mouse_button(true, 10, 20), mouse_motion(15, 25, 5, 5), mouse_button(false, 15, 25),
                        mouse_motion(16, 25, 1, 0), mouse_button(true, 1, 1, 0, SDL_BUTTON_RIGHT)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].type, InputType::PointerDown);
    EXPECT_EQ(out[0].position, Vec2(10, 20));
    EXPECT_EQ(out[1].type, InputType::PointerMotion);
    EXPECT_TRUE(out[1].pointer_held);
    EXPECT_EQ(out[1].delta, Vec2(5, 5));
    EXPECT_EQ(out[2].type, InputType::PointerUp);
    EXPECT_FALSE(out[3].pointer_held);  // right button ignored
}

TEST(InputTranslation, TouchArrivesInViewPixelsAndItsMouseCopiesAreDropped) {
    PointerTracker t;
    // Each finger event is followed by the mouse copy SDL would make of it, at the same pixel: 0.6
    // * 1000 = 600. Were the copies let through, six events would come out instead of three.
    auto out = feed(t, {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), mouse_button(true, 500, 250, SDL_TOUCH_MOUSEID),
                        finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f), mouse_motion(600, 250, 100, 0, SDL_TOUCH_MOUSEID),
                        finger(SDL_FINGERUP, 7, 0.6f, 0.5f), mouse_button(false, 600, 250, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, InputType::PointerDown);
    EXPECT_EQ(out[0].position, Vec2(500, 250));
    EXPECT_EQ(out[1].type, InputType::PointerMotion);
    EXPECT_NEAR(out[1].delta.x, 100, 1e-3);
    EXPECT_EQ(out[2].type, InputType::PointerUp);
    // Touch events that SDL makes from the mouse are dropped too.
    EXPECT_TRUE(feed(t, {finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)}).empty());
}

TEST(InputTranslation, TwoFingersPanInsteadOfMovingThePointer) {
    PointerTracker t;
    // In pixels the fingers start at (100, 50) and (300, 50). The second moves down to y = 150,
    // taking the centre from y = 50 to y = 100. Its own press and release yield nothing, and once
    // it is up the first finger moves the pointer again.
    auto out = feed(t, {finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 2, 0.3f, 0.1f),
                        finger(SDL_FINGERMOTION, 2, 0.3f, 0.3f), finger(SDL_FINGERUP, 2, 0.3f, 0.3f),
                        finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f), finger(SDL_FINGERUP, 1, 0.2f, 0.1f)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].type, InputType::PointerDown);  // only the first finger presses
    EXPECT_EQ(out[1].type, InputType::Pan);
    EXPECT_NEAR(out[1].delta.y, 50, 1e-3);  // one finger moved 100 px: the centre moved 50
    EXPECT_EQ(out[2].type, InputType::PointerMotion);
    EXPECT_EQ(out[3].type, InputType::PointerUp);
    EXPECT_NEAR(out[3].position.x, 200, 1e-3);
}

TEST(InputTranslation, MouseIsIgnoredWhileAFingerHoldsThePointer) {
    PointerTracker t;
    // These mouse events carry the ordinary id 0, so it is the held finger that keeps them out,
    // not the mark of a touch copy.
    auto out = feed(t, {finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), mouse_button(true, 5, 5), mouse_motion(6, 6, 1, 1),
                        finger(SDL_FINGERUP, 1, 0.1f, 0.1f)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].type, InputType::PointerUp);
}

TEST(InputTranslation, WheelAndKeys) {
    PointerTracker t;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-step field `y` stays zero, so the expected -1.5 can only come from preciseY,
    // negated for the flipped direction.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.mouseX = 40;
    wheel.wheel.mouseY = 50;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.repeat = 1;
    // Copied from the Escape press, so type, symbol and repeat all have to be set anew.
    SDL_Event up = key;
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_a;
    up.key.repeat = 0;
    auto out = feed(t, {wheel, key, up});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, InputType::Wheel);
    EXPECT_EQ(out[0].delta, Vec2(0, -1.5f));
    EXPECT_EQ(out[0].position, Vec2(40, 50));
    EXPECT_EQ(out[1].key, KeyCode::Escape);
    EXPECT_TRUE(out[1].key_pressed);
    EXPECT_TRUE(out[1].repeat);
    EXPECT_EQ(out[2].key, KeyCode::Other);
    // A key without a code of its own can still be told apart by its SDL symbol.
    EXPECT_EQ(out[2].raw_key, SDLK_a);
    EXPECT_FALSE(out[2].key_pressed);
}

TEST(InputTranslation, KeyMap) {
    struct Case { SDL_Keycode sym; KeyCode want; };
    // Return and the keypad's Enter share one code, while a letter falls back to Other.
    for (Case c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Back},
                   Case{SDLK_RETURN, KeyCode::Enter}, Case{SDLK_KP_ENTER, KeyCode::Enter},
                   Case{SDLK_SPACE, KeyCode::Space}, Case{SDLK_LEFT, KeyCode::Left}, Case{SDLK_F12, KeyCode::F12},
                   Case{SDLK_z, KeyCode::Other}})
        EXPECT_EQ(map_sdl_key(c.sym), c.want) << c.sym;
}
