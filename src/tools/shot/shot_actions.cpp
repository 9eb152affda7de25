// shot_actions.cpp: the actions of the screenshot tool's markers, run through the screens' own operations.
#include "tools/shot/shot_actions.h"

#include <cmath>

#include "core/math_widgets/number_apple.h"
#include "core/paint/brush_strokes.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_screen.h"
#include "runtime/scene/input.h"
#include "runtime/scene/scene_tree.h"
#include "screens/math/math_game.h"
#include "screens/paint/paint_screen.h"
#include "screens/start/start_scene.h"
#include "tools/shot/shot_token.h"

namespace tw {

namespace {

// Brush indices are 0-based (0 small, 1 medium, 2 large): fills are laid with the large brush, the
// unjudged third element and the open stroke with the medium one.
constexpr int FILL_BRUSH = 2;
constexpr int SKETCH_BRUSH = 1;

// The open stroke of a half-painted picture, in level coordinates.
constexpr rt::Vec2 STROKE_POINTS[] = {{-90, 50}, {-10, -40}, {50, 45}, {110, -30}};

void send_pointer(rt::SceneTree& tree, rt::InputType type, rt::Vec2 at, bool held) {
    rt::InputEvent ev;
    ev.type = type;
    ev.position = at;
    ev.pointer_held = held;
    tree.route_input(ev);
}

// Stamps every `step`-th sample of an element with one brush in its own colour, outside any stroke.
void stamp_samples(PaintScreen& paint, const PaintElement& e, int brush, size_t step) {
    rt::Color color = PaintScreen::_color_of(e.color_index);
    for (size_t i = 0; i < e.samples.size(); i += step) paint.strokes->add(e.samples[i], brush, color);
}

}  // namespace

void answer_math_example(MathGame& game, rt::SceneTree& tree) {
    std::vector<NumberApple*> row = game.number_buttons();
    if (row.empty() || !game.world) return;
    int want = game.expected();
    NumberApple* pick = nullptr;
    for (NumberApple* b : row)
        if (b && b->value() == want) {
            pick = b;
            break;
        }
    rt::Vec2 snap = game.snap_point();
    if (pick && !std::isnan(snap.x)) {
        // Through the pointer, as a finger would: the game snaps and arms the value itself. The target is
        // the game's own landing point; for fractions it sits above the slate's slot, not on it.
        rt::Vec2 from = game.world->to_global(pick->position);
        rt::Vec2 to = game.world->to_global(snap);
        send_pointer(tree, rt::InputType::PointerDown, from, true);
        send_pointer(tree, rt::InputType::PointerMotion, (from + to) * 0.5f, true);
        send_pointer(tree, rt::InputType::PointerMotion, to, true);
        send_pointer(tree, rt::InputType::PointerUp, to, false);
    }
    game.ButtonExampleOK();
}

void paint_some(PaintScreen& paint) {
    if (!paint.strokes) return;
    size_t n = paint.elements.size();
    for (size_t i = 0; i < n && i < 2; ++i) {
        paint._select_color(paint.elements[i].color_index);
        stamp_samples(paint, paint.elements[i], FILL_BRUSH, 1);
        paint._test_elements();
    }
    if (n >= 3) {
        paint._select_color(paint.elements[2].color_index);
        stamp_samples(paint, paint.elements[2], SKETCH_BRUSH, 3);
    }
    rt::Color color = PaintScreen::_color_of(paint.selected_color_index);
    paint.strokes->begin_stroke();
    for (rt::Vec2 p : STROKE_POINTS) paint.strokes->add(p, SKETCH_BRUSH, color);
    paint.strokes->end_stroke();
}

void paint_all(PaintScreen& paint) {
    if (!paint.strokes) return;
    for (size_t i = 0; i < paint.elements.size(); ++i) {
        if (paint.elements[i].is_busy) continue;
        paint._select_color(paint.elements[i].color_index);
        stamp_samples(paint, paint.elements[i], FILL_BRUSH, 1);
        paint._test_elements();
    }
}

TkButton* hold_first_button(TkScreen& screen) {
    for (const rt::NodeRef& ref : screen.buttons()) {
        auto* b = ref.as<TkButton>();
        if (!b || !b->enabled || TkButton::is_silent(b->message)) continue;
        b->press_down();
        return b;
    }
    return nullptr;
}

void open_start_panels(StartScene& start, bool languages) {
    start.ButtonSettings();
    if (languages) start.ButtonLanguages();
}

void run_shot_action(const ShotSpec& spec, TkScreen* screen, rt::SceneTree& tree) {
    if (!screen) return;
    if (auto* start = dynamic_cast<StartScene*>(screen)) {
        if (spec.base == "start_settings") open_start_panels(*start, false);
        if (spec.base == "start_languages") open_start_panels(*start, true);
    }
    switch (spec.marker) {
    case ShotMarker::PLAYED:
        if (auto* game = dynamic_cast<MathGame*>(screen)) answer_math_example(*game, tree);
        if (auto* paint = dynamic_cast<PaintScreen*>(screen)) paint_some(*paint);
        break;
    case ShotMarker::FINISHED:
        if (auto* paint = dynamic_cast<PaintScreen*>(screen)) paint_all(*paint);
        break;
    case ShotMarker::PRESSED:
        hold_first_button(*screen);
        break;
    case ShotMarker::RESUME:
    case ShotMarker::NONE:
        break;
    }
}

}  // namespace tw
