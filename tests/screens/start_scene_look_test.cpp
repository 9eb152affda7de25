// The start screen in every language: every button caption fits its button, and (with
// TW_CAPTURE_DIR set) captures of each overlay in several scripts and sizes for a person to look at.
#include <gtest/gtest.h>

#include <functional>

#include "core/toolkit/bm_label.h"
#include "look_support.h"
#include "services/loc/languages.h"

namespace {

using twtest::for_each_captioned_button;
using twtest::GameHarness;

TEST(StartSceneLook, EveryCaptionFitsItsButtonInEveryLanguage) {
    for (int lang = 0; lang < (int)tw::LANGS.size(); ++lang) {
        GameHarness game(1024, 768, std::to_string(lang));
        game.go("StartScene", 0.1f);
        ASSERT_NE(game.screen(), nullptr);
        int checked = 0;
        for_each_captioned_button(game.screen()->world, [&](tw::TkNode* n, tw::BmLabel* l) {
            ++checked;
            rt::Vec2 size = l->measure();
            // The caption's origin in the node's space; the box is the node's sprite box.
            rt::Vec2 origin = l->position;
            for (rt::Node* p = l->parent(); p && p != n; p = p->parent()) origin = p->local_transform().apply(origin);
            EXPECT_LE(size.x, n->sprite_box.w + 0.5f) << tw::LANGS[(size_t)lang].code << " " << n->name() << ": "
                                                      << l->text();
            EXPECT_LE(size.y, n->sprite_box.h + 0.5f) << tw::LANGS[(size_t)lang].code << " " << n->name();
            EXPECT_NEAR(origin.x, n->sprite_box.center().x, n->sprite_box.w / 2) << n->name();
        });
        EXPECT_GT(checked, 27);  // the menu, both panels and the 27 language buttons
    }
}

TEST(StartSceneLook, CapturesOfEveryOverlay) {
    if (!std::getenv("TW_CAPTURE_DIR")) GTEST_SKIP() << "set TW_CAPTURE_DIR to write the captures";
    twtest::for_each_capture_setting([](GameHarness& game, const std::string& tag, int lang) {
        game.go("StartScene");
        game.capture("start_" + tag);
        game.tap("ButtonSettings", 0.8f);
        game.capture("settings_" + tag);
        if (lang == 0) {
            // A tap on each slider's icon switches its channel off: the slash shows, the fill goes.
            for (const char* slider : {"ButtonMusic", "ButtonSound"}) {
                auto* s = dynamic_cast<tw::TkNode*>(game.node(slider));
                if (!s) continue;
                game.rt->click(s->to_global({-146.0f, 0.0f}));
                game.step_seconds(0.3f);
            }
            game.capture("settings_muted_" + tag);
            for (const char* slider : {"ButtonMusic", "ButtonSound"}) {
                auto* s = dynamic_cast<tw::TkNode*>(game.node(slider));
                if (s) game.rt->click(s->to_global({-146.0f, 0.0f}));
                game.step_seconds(0.3f);
            }
        }
        game.tap("SettingsLanguages", 0.8f);
        game.capture("languages_" + tag);
        game.tap("ButtonLanguagesClose");
        game.tap("SettingsAbout", 0.8f);
        game.capture("about_" + tag);
    });
}

}  // namespace
