// math_test_support.h: the math screens as a child plays them in the headless game: choosing an
// operation and number, dragging an apple onto the gap and pressing OK, reading the board.
#pragma once
#include <string>

#include "core/math_widgets/fraction_slate.h"
#include "core/math_widgets/number_apple.h"
#include "core/toolkit/bm_label.h"
#include "screens/math/math_game.h"
#include "screens/screen_fixture.h"

namespace twtest {

// What the menus would have written before the math screens open.
inline void choose_exercise(GameHarness& game, const std::string& op, int number, int random_cases = 1) {
    game.host->prefs()->set_string("selectedOperation", op);
    game.host->prefs()->set_int("selectedNumber", number);
    game.host->prefs()->set_int("RandomCases", random_cases);
}

inline tw::MathGame* math_game(GameHarness& game) { return dynamic_cast<tw::MathGame*>(game.screen()); }

inline tw::NumberApple* apple_with(tw::MathGame* g, int value) {
    for (tw::NumberApple* b : g->number_buttons())
        if (b->value() == value) return b;
    return nullptr;
}

// Presses on a button, drags it in a few steps to a view point and lets go there.
inline void drag_to(GameHarness& game, tw::NumberApple* b, rt::Vec2 view_point) {
    rt::Vec2 from = b->global_position();
    game.rt->press(from);
    for (int i = 1; i <= 4; ++i) game.rt->move(from + (view_point - from) * (float)i / 4.0f);
    game.rt->release(view_point);
    game.step_seconds(0.2f);
}

// The apple drawn on top at the gap (highest z-order, then the later one), or null when none lies there.
inline tw::NumberApple* top_apple_at_gap(tw::MathGame* g) {
    tw::NumberApple* top = nullptr;
    for (tw::NumberApple* b : g->number_buttons())
        if (b->position.distance_to(g->snap_point()) < 1.0f && (!top || b->z_index >= top->z_index)) top = b;
    return top;
}

// The gap as the child sees it, in view pixels.
inline rt::Vec2 gap_on_screen(tw::MathGame* g) { return g->world->to_global(g->snap_point()); }

// Drops the apple of `value` on the gap and presses OK; false when no apple carries the value.
inline bool answer(GameHarness& game, int value) {
    tw::MathGame* g = math_game(game);
    tw::NumberApple* b = g ? apple_with(g, value) : nullptr;
    if (!b) return false;
    drag_to(game, b, gap_on_screen(g));
    game.tap("ButtonOK", 0.3f);
    return true;
}

inline std::string slot_text(GameHarness& game, const char* slot) {
    tw::TkNode* n = tw::find_tk_node(game.node("ExampleForm"), slot);
    tw::BmLabel* l = n ? n->label : nullptr;
    return l ? l->text() : "<none>";
}

}  // namespace twtest

namespace twtest {

// The number the board asks for, worked out from what the board shows (not from the screen's own state).
inline int board_answer(GameHarness& game) {
    tw::MathGame* g = math_game(game);
    if (!g) return -1;
    std::string op = tw::find_tk_node(game.node("ExampleForm"), "Operaion")->label->text();
    // The board shows the signs a child reads; the sums below use the stored forms.
    if (op == "\u00d7") op = "*";
    if (op == "\u2212") op = "-";
    if (g->is_fraction()) {
        struct T { bool shown, gap; int n, d; } t[3];
        const char* names[3] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            auto* slate = dynamic_cast<tw::FractionSlate*>(
                tw::find_tk_node(game.node("ExampleForm"), names[i])->find_child("Slate"));
            t[i] = {slate->visible, slate->is_hole && !slate->solved, slate->numerator, slate->denominator};
        }
        if (!t[1].shown) return t[0].n * t[2].d / t[0].d;  // left = right
        if (op == "+") return t[0].gap ? t[2].n - t[1].n : t[1].gap ? t[2].n - t[0].n : t[0].n + t[1].n;
        return t[0].gap ? t[2].n + t[1].n : t[1].gap ? t[0].n - t[2].n : t[0].n - t[1].n;
    }
    std::string s[3] = {slot_text(game, "A"), slot_text(game, "B"), slot_text(game, "C")};
    // The gap reads "?" until an apple has been held over it; then it stays blank.
    for (std::string& t : s)
        if (t.empty()) t = "?";
    auto num = [&](int i) { return std::stoi(s[i]); };
    if (s[0] == "?") return op == "+" ? num(2) - num(1) : op == "-" ? num(2) + num(1) : op == "*" ? num(2) / num(1) : num(2) * num(1);
    if (s[1] == "?") return op == "+" ? num(2) - num(0) : op == "-" ? num(0) - num(2) : op == "*" ? num(2) / num(0) : num(0) / num(2);
    return op == "+" ? num(0) + num(1) : op == "-" ? num(0) - num(1) : op == "*" ? num(0) * num(1) : num(0) / num(1);
}

// Two apples dropped on the gap in turn, the right one last or first; where the first one rested.
struct TwoDrops {
    tw::NumberApple* first = nullptr;
    tw::NumberApple* second = nullptr;
    rt::Vec2 first_home;
};

inline TwoDrops drop_two(GameHarness& game, bool right_last) {
    tw::MathGame* g = math_game(game);
    int right = board_answer(game);
    int lowest = g->number_buttons().front()->value();
    int wrong = right == lowest ? right + 1 : right - 1;
    TwoDrops d{apple_with(g, right_last ? wrong : right), apple_with(g, right_last ? right : wrong), {}};
    d.first_home = d.first->position;
    drag_to(game, d.first, gap_on_screen(g));
    drag_to(game, d.second, gap_on_screen(g));
    game.step_seconds(0.3f);
    return d;
}

// Answers the example on the board rightly (worked out from the board), then presses Next when asked.
inline bool solve_current(GameHarness& game, bool press_next = true) {
    tw::MathGame* g = math_game(game);
    if (!g || !answer(game, board_answer(game))) return false;
    if (press_next) game.tap("ButtonNext", 0.3f);
    return true;
}

}  // namespace twtest
