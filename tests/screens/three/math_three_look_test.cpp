// The three-number screens in every language: each button caption fits its button and the title and
// hints stay in their room; with TW_CAPTURE_DIR set, captures of both screens (dealt, mid-play, solved)
// in several scripts and sizes for a person to look at.
#include <gtest/gtest.h>

#include <functional>

#include "core/toolkit/bm_label.h"
#include "runtime/platform/system.h"
#include "screens/look_support.h"
#include "screens/three/math_three_game.h"
#include "services/loc/languages.h"
#include "three_play.h"

namespace {

using twtest::GameHarness;

// The label's text block in world coordinates.
rt::Rect world_block(tw::TkScreen* screen, tw::BmLabel* l) {
    rt::Vec2 size = l->measure();
    int col = l->anchor() % 3, row = l->anchor() / 3;
    rt::Vec2 top_left = {col == 0 ? 0.0f : col == 1 ? -size.x / 2 : -size.x,
                         row == 0 ? 0.0f : row == 1 ? -size.y / 2 : -size.y};
    rt::Vec2 a = screen->world->to_local(l->to_global(top_left));
    rt::Vec2 b = screen->world->to_local(l->to_global(top_left + size));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool inside(const rt::Rect& inner, const rt::Rect& outer) {
    return inner.left() >= outer.left() - 0.5f && inner.right() <= outer.right() + 0.5f &&
           inner.top() >= outer.top() - 0.5f && inner.bottom() <= outer.bottom() + 0.5f;
}

// A node's picture box in world coordinates.
rt::Rect world_box(tw::TkScreen* screen, tw::TkNode* n) {
    rt::Vec2 a = screen->world->to_local(n->to_global(n->sprite_box.position()));
    rt::Vec2 b = screen->world->to_local(n->to_global({n->sprite_box.right(), n->sprite_box.bottom()}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

TEST(MathThreeLook, CaptionsStayInTheirRoomInEveryLanguage) {
    struct Screen { const char* name; const char* buttons[3]; };
    const Screen screens[] = {{"MathThreeSelectNumber", {"ButtonExit", "Button10", "Button20"}},
                              {"MathThreeGame", {"ButtonExit", "ButtonOK", "ButtonNext"}}};
    for (int lang = 0; lang < (int)tw::LANGS.size(); ++lang) {
        GameHarness game(1024, 768, std::to_string(lang));
        for (const Screen& s : screens) {
            game.go(s.name, 0.1f);
            tw::TkScreen* screen = game.screen();
            ASSERT_NE(screen, nullptr);
            std::string where = std::string(tw::LANGS[(size_t)lang].code) + " " + s.name + " ";
            for (const char* name : s.buttons) {
                tw::TkNode* n = game.node(name);
                ASSERT_NE(n, nullptr) << where << name;
                tw::BmLabel* l = n->find_label();
                ASSERT_NE(l, nullptr) << where << name;
                EXPECT_FALSE(l->text().empty()) << where << name;
                EXPECT_TRUE(inside(world_block(screen, l), world_box(screen, n))) << where << name << ": " << l->text();
            }
            // The title stays on its bar and clear of the back button; the hint stays on the screen.
            tw::BmLabel* title = game.node("PanelUp")->find_label();
            rt::Rect title_block = world_block(screen, title);
            rt::Rect bar = world_box(screen, game.node("PanelUp"));
            rt::Rect back = world_box(screen, game.node("ButtonExit"));
            EXPECT_GE(title_block.top(), bar.top()) << where << title->text();
            EXPECT_LE(title_block.bottom(), bar.bottom()) << where << title->text();
            EXPECT_GT(title_block.left(), back.right()) << where << title->text();
            EXPECT_LE(title_block.right(), 512.0f) << where << title->text();
            rt::Rect hint = world_block(screen, game.node("Hint")->find_label());
            EXPECT_TRUE(inside(hint, {-512.0f, -384.0f, 1024.0f, 768.0f})) << where << "hint";
        }
    }
}

TEST(MathThreeLook, CapturesOfBothScreens) {
    if (!std::getenv("TW_CAPTURE_DIR")) GTEST_SKIP() << "set TW_CAPTURE_DIR to write the captures";
    twtest::for_each_capture_setting([](GameHarness& game, const std::string& tag, int) {
        rt::sys::rng().seed(7);
        game.go("MathThreeSelectNumber");
        game.capture("three_select_" + tag);
        game.tap("Button20", 0.1f);
        game.step_seconds(1.6f);
        game.capture("three_game_" + tag);
        // Two lines on the board and a line being built in the form.
        twtest::ThreePlay play{game};
        const auto& lines = play.screen()->current_case().lines;
        play.enter_line(lines[0]);
        play.enter_line(lines[lines.size() - 1]);
        play.drag_to_slot("OperationAdd", "Operaion");
        game.step_seconds(1.0f);
        game.capture("three_playing_" + tag);
        for (size_t i = 1; i + 1 < lines.size(); ++i) play.enter_line(lines[i]);
        game.step_seconds(0.5f);
        game.capture("three_solved_" + tag);
    });
}

}  // namespace
