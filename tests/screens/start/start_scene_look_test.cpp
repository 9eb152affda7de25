// The start screen in every language: every button caption fits its button, and (with
// TW_CAPTURE_DIR set) captures of each overlay in several scripts and sizes for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/toolkit/bm_label.h"
#include "screens/look_support.h"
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

// Every capture is written, as a picture of the window's size (into $TW_CAPTURE_DIR for a person to look
// at, else into a folder of the test's own).
TEST(StartSceneLook, CapturesOfEveryOverlay) {
    twtest::TempDir scratch;
    std::vector<std::string> written;
    twtest::for_each_capture_setting([&](GameHarness& game, const std::string& tag, int lang) {
        auto capture = [&](const std::string& name) {
            std::string path = game.capture(name, scratch.path());
            EXPECT_FALSE(path.empty()) << name;
            written.push_back(name);
        };
        game.go("StartScene");
        capture("start_" + tag);
        game.tap("ButtonSettings", 0.8f);
        capture("settings_" + tag);
        if (lang == 0) {
            // A tap on each slider's icon switches its channel off: the slash shows, the fill goes.
            for (const char* slider : {"ButtonMusic", "ButtonSound"}) {
                auto* s = dynamic_cast<tw::TkNode*>(game.node(slider));
                if (!s) continue;
                game.rt->click(s->to_global({-146.0f, 0.0f}));
                game.step_seconds(0.3f);
            }
            capture("settings_muted_" + tag);
            for (const char* slider : {"ButtonMusic", "ButtonSound"}) {
                auto* s = dynamic_cast<tw::TkNode*>(game.node(slider));
                if (s) game.rt->click(s->to_global({-146.0f, 0.0f}));
                game.step_seconds(0.3f);
            }
        }
        game.tap("SettingsLanguages", 0.8f);
        capture("languages_" + tag);
        game.tap("ButtonLanguagesClose");
        game.tap("SettingsAbout", 0.8f);
        capture("about_" + tag);
    });
    // Four captures in each of six languages at two sizes, and the muted sliders in English at both.
    EXPECT_EQ(written.size(), 4u * 6u * 2u + 2u);
    for (const char* name : {"start_en_1024x768", "about_ka_1920x1080", "settings_muted_en_1920x1080"})
        EXPECT_NE(std::find(written.begin(), written.end(), name), written.end()) << name;
}

}  // namespace
