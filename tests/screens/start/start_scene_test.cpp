// The start screen as a child uses it: entry poses, the three overlays and their Escape order, the
// volume sliders' visibility, choosing a language and relabelling, the blockers, and quitting.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/panels/panel_parts.h"
#include "core/sound/volume_slider.h"
#include "core/toolkit/bm_label.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"
#include "screens/screen_fixture.h"
#include "screens/start/start_scene.h"
#include "services/audio/audio.h"

namespace {

using twtest::GameHarness;

// Drives the real start screen through a harness and checks what a player would see and what the
// services record. The fixture enters StartScene for each of its tests; the plain TEST cases build
// their own harness when they need another window size, build kind or set of services. Input goes
// in as taps, clicks and keys or as direct message calls, the harness then steps time, and the
// checks read nodes by name, the scene's open flags and the services. The quit flag is reached
// through free functions rather than the harness, so tests that raise it clear it again.
struct StartSceneTest : ::testing::Test {
    GameHarness game;
    void SetUp() override {
        // The flag must be down before the screen is entered, or a request left by an earlier test
        // would satisfy or break the quit checks.
        rt::sys::reset_quit();
        game.go("StartScene");
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can use start()
        // without checking it again.
        ASSERT_NE(start(), nullptr);
    }
    // Looks the screen up afresh on each call, so no pointer is kept across a screen switch; the
    // result is null when the current screen is of another type.
    tw::StartScene* start() const { return dynamic_cast<tw::StartScene*>(game.screen()); }
    // False for a missing node as well as for a hidden one. Visibility is taken through the whole
    // tree, so a child of a closed panel counts as not shown.
    bool shown(const std::string& name) const {
        tw::TkNode* n = game.node(name);
        return n && n->is_visible_in_tree();
    }
    // Steps 0.4 s after the key so that the overlay has time to close before the next check or the
    // next Escape.
    void escape() {
        game.rt->key(rt::KeyCode::Escape);
        game.step_seconds(0.4f);
    }
    // A missing node or label gives an empty text, so a comparison with a real caption fails
    // instead of crashing.
    std::string caption(const std::string& name) const {
        tw::TkNode* n = game.node(name);
        tw::BmLabel* l = n ? n->find_label() : nullptr;
        return l ? l->text() : "";
    }
};

TEST_F(StartSceneTest, EntryPlacesMenuAndHidesFooterAndOverlays) {
    tw::TkNode* settings = game.node("ButtonSettings");
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->button, nullptr);
    EXPECT_EQ(settings->button->message, "ButtonSettings");
    // The position itself is compared here, so the button must already stand at its place after
    // entry; the rows below compare the stored rest positions.
    EXPECT_EQ(settings->position, rt::Vec2(0, 218));
    struct Row { const char* name; float y; } rows[] = {
        {"ButtonMath", -12}, {"ButtonMathThree", 110}, {"ButtonSettings", 218}, {"ButtonQuit", 290}};
    for (const auto& r : rows) {
        ASSERT_NE(game.node(r.name), nullptr) << r.name;
        EXPECT_FLOAT_EQ(game.node(r.name)->rest_position.y, r.y) << r.name;
    }
    for (const char* hidden : {"ButtonLangRU", "ButtonLangEN", "ButtonAbout", "PanelAbout", "PanelSettings",
                               "PanelLanguages"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (const char* visible : {"SpriteBackground", "LogoBig", "ButtonStart", "ButtonMath", "ButtonMathThree"})
        EXPECT_TRUE(shown(visible)) << visible;
    EXPECT_EQ(caption("ButtonStart"), game.host->loc()->t("MainScene_Menu1"));
}

TEST_F(StartSceneTest, PressingSettingsScalesItInPlace) {
    tw::TkNode* settings = game.node("ButtonSettings");
    game.rt->press(game.button_centre("ButtonSettings"));
    game.step_seconds(0.1f);
    // The button is still held down at this point, so the scale is that of the pressed pose.
    EXPECT_NEAR(settings->scale.x, 1.1f, 0.02f);
    // Growing about its own centre leaves the position where it was; an offset pivot or a lost
    // rest position would move it by more than 2 units.
    EXPECT_LT(settings->position.distance_to({0, 218}), 2.0f);
    game.rt->release(game.button_centre("ButtonSettings"));
    game.step_seconds(0.5f);
    // The panel is checked only after the release and half a second of stepping, which gives both
    // the click and the opening time to finish.
    EXPECT_TRUE(start()->settings_open());
}

TEST_F(StartSceneTest, OverlaysAndSlidersFollowTheStateTable) {
    ASSERT_TRUE(game.tap("ButtonSettings"));
    EXPECT_TRUE(shown("PanelSettings"));
    for (const char* n : {"ButtonMusic", "ButtonSound", "SettingsLanguages", "SettingsAbout"})
        EXPECT_TRUE(shown(n)) << n;
    auto* music = dynamic_cast<tw::VolumeSlider*>(game.node("ButtonMusic"));
    auto* sfx = dynamic_cast<tw::VolumeSlider*>(game.node("ButtonSound"));
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sfx, nullptr);
    // The channel names tie each slider to its own volume; swapped names would leave both sliders
    // looking right while moving the wrong sound.
    EXPECT_EQ(music->channel, "music");
    EXPECT_EQ(sfx->channel, "sfx");

    ASSERT_TRUE(game.tap("SettingsLanguages"));
    EXPECT_TRUE(start()->languages_open());
    // The settings panel stays open underneath, yet its sliders must hide while a further overlay
    // covers it, and come back when that overlay closes.
    EXPECT_FALSE(shown("ButtonMusic"));
    int lang_buttons = 0;
    // Counts up to index 29, past the expected last button LangBtn26, so surplus buttons are
    // noticed as well as missing ones.
    for (int i = 0; i < 30; ++i) lang_buttons += game.node("LangBtn" + std::to_string(i)) ? 1 : 0;
    EXPECT_EQ(lang_buttons, 27);

    ASSERT_TRUE(game.tap("ButtonLanguagesClose"));
    EXPECT_FALSE(start()->languages_open());
    EXPECT_TRUE(start()->settings_open());
    EXPECT_TRUE(shown("ButtonMusic"));

    ASSERT_TRUE(game.tap("SettingsAbout"));
    EXPECT_TRUE(start()->about_open());
    EXPECT_FALSE(shown("ButtonSound"));
    escape();  // About -> Settings, sliders back
    EXPECT_FALSE(start()->about_open());
    EXPECT_TRUE(start()->settings_open());
    EXPECT_TRUE(shown("ButtonSound"));
    escape();  // Settings -> Menu
    EXPECT_FALSE(start()->settings_open());
    // Two Escapes have closed two overlays by now. Neither may also reach the menu level, where
    // the same key ends the game.
    EXPECT_FALSE(rt::sys::quit_requested());
    escape();  // Menu -> the game ends
    EXPECT_TRUE(rt::sys::quit_requested());
    // Lowers the flag again so that the request made here does not carry over into the next test.
    rt::sys::reset_quit();
}

TEST_F(StartSceneTest, EscapeClosesLanguagesBeforeSettings) {
    game.tap("ButtonSettings");
    game.tap("SettingsLanguages");
    // With both panels open, one Escape closes just the upper one, so settings stays open and its
    // sliders return.
    escape();
    EXPECT_FALSE(start()->languages_open());
    EXPECT_TRUE(start()->settings_open());
    EXPECT_TRUE(shown("ButtonMusic"));
}

TEST_F(StartSceneTest, ChoosingALanguageRelabelsUnderneathAndHighlights) {
    game.tap("ButtonSettings");
    game.tap("SettingsLanguages");
    ASSERT_TRUE(game.tap("LangBtn3"));
    EXPECT_EQ(game.host->data()->language_index, 3);
    // The default of -1 is no valid index, so a choice that was never stored cannot pass by
    // accident.
    EXPECT_EQ(game.host->prefs()->get_int("LngI", -1), 3);
    EXPECT_TRUE(start()->languages_open());  // the panel stays open
    EXPECT_EQ(caption("ButtonStart"), game.host->loc()->t("MainScene_Menu1"));
    // The comparison above would also hold if neither the service nor the label had changed; this
    // one proves that the text really left English.
    EXPECT_NE(caption("ButtonStart"), "Paint by Numbers");
    tw::TkNode* chosen = game.node("LangBtn3");
    tw::TkNode* other = game.node("LangBtn4");
    ASSERT_TRUE(chosen && chosen->spr && other && other->spr);
    EXPECT_NE(chosen->spr->modulate, other->spr->modulate);
    game.capture("start_languages_after_french");
}

TEST_F(StartSceneTest, LanguageMessageIgnoresArgumentsThatAreNotWholeNumbers) {
    // Covers letters, nothing at all, a fraction, a lone sign and a number too large for an int.
    // Each must leave the index at 0 rather than be read in part, as 3 would be from "3.5".
    for (const char* arg : {"x", "", "3.5", "-", "99999999999999"}) start()->SetLanguage(arg);
    EXPECT_EQ(game.host->data()->language_index, 0);
    start()->SetLanguage("40");
    // A whole number beyond the list is limited instead of ignored: with 27 languages, 40 becomes
    // the last index, 26.
    EXPECT_EQ(game.host->data()->language_index, 26);
}

TEST_F(StartSceneTest, DimmerTakesPressesAimedBehindIt) {
    game.tap("ButtonSettings");
    // The left end of ButtonStart lies under the paper beside the languages button, where only the
    // dimmer is: pressing there must not leave the start screen nor press anything on the panel.
    rt::Vec2 behind = {512 - 150, 384 - 136};
    // The point works out as (362, 248). Asking which button takes it, before any click, shows
    // that the dimmer wins over ButtonStart below.
    tw::TkButton* hit = start()->button_at(behind);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->message, "ButtonSettingsEmpty");
    // Remembered before the click and compared afterwards: an unchanged index means that the
    // blocked press started no sound.
    int voice = game.host->audio()->voice_index();
    game.rt->click(behind);
    game.step_seconds(0.3f);
    EXPECT_FALSE(game.host->screens()->switch_pending());
    EXPECT_EQ(game.host->screens()->current_file(), "start_scene");
    EXPECT_TRUE(start()->settings_open());
    EXPECT_FALSE(start()->languages_open());
    EXPECT_EQ(game.host->audio()->voice_index(), voice);
}

TEST_F(StartSceneTest, ChoosingALanguageRelabelsEveryTextOfTheScreenAndItsPanels) {
    game.tap("ButtonSettings");
    game.tap("SettingsLanguages");
    ASSERT_TRUE(game.tap("LangBtn1"));
    tw::Loc* loc = game.host->loc();
    ASSERT_EQ(loc->lang_index(), 1);
    // A null panel searches the whole screen. Both panels have a node called Title, so those rows
    // name the panel to search in; otherwise one Title could be checked twice and the other not at
    // all.
    struct Row { const char* panel; const char* node; const char* key; } rows[] = {
        {nullptr, "LogoBig", "labelLogo"},           {nullptr, "ButtonStart", "MainScene_Menu1"},
        {nullptr, "ButtonMath", "MainScene_Menu2"},  {nullptr, "ButtonMathThree", "MainScene_Menu3"},
        {nullptr, "ButtonQuit", "labelQuit"},        {nullptr, "ButtonSettings", "labelSettings"},
        {nullptr, "Label1", "labelDeveloper"},       {nullptr, "Label2", "labelDeveloperName"},
        {nullptr, "ButtonAbout", "labelAbout"},      {"PanelSettings", "Title", "labelSettings"},
        {"PanelSettings", "SettingsLanguages", "labelLanguages"}, {"PanelSettings", "LabelMusic", "labelMusic"},
        {"PanelSettings", "LabelSfx", "labelSfx"},   {"PanelSettings", "SettingsAbout", "labelAbout"},
        {"PanelLanguages", "Title", "labelLanguages"},
    };
    for (const Row& r : rows) {
        rt::Node* scope = r.panel ? static_cast<rt::Node*>(game.node(r.panel)) : game.screen();
        ASSERT_NE(scope, nullptr) << r.panel;
        // The search is recursive, because the captions may sit several levels below the panel or
        // the screen.
        auto* n = dynamic_cast<tw::TkNode*>(scope->find_child(r.node, true));
        tw::BmLabel* l = n ? n->find_label() : nullptr;
        ASSERT_NE(l, nullptr) << r.node;
        EXPECT_EQ(l->text(), loc->t(r.key)) << r.node;
        // Guards against a missing translation: if the lookup gave back the key itself, the label
        // and the service would agree and the check above would still pass.
        EXPECT_NE(l->text(), r.key) << r.node;
    }
}

TEST_F(StartSceneTest, ResizeStretchesEveryBackdropToTheView) {
    game.rt->app().resize(1920, 1080);
    game.step_seconds(0.1f);
    rt::Vec2 view = start()->view_size();
    // The factor is the view's width-to-height ratio over 1.3. A view shaped like the 1920 by 1080
    // window gives 1.778 / 1.3, about 1.37.
    float stretch = view.x / view.y / 1.3f;
    // Makes sure the resize really widened the view; with a factor near 1 the checks below would
    // pass without any stretching.
    ASSERT_GT(stretch, 1.2f);
    struct Row { const char* panel; const char* node; } rows[] = {
        {nullptr, "SpriteBackground"}, {nullptr, "PanelAbout"}, {"PanelSettings", "Dimmer"},
        {"PanelLanguages", "LangDimmer"}};
    for (const Row& r : rows) {
        rt::Node* scope = r.panel ? static_cast<rt::Node*>(game.node(r.panel)) : game.screen();
        ASSERT_NE(scope, nullptr) << r.node;
        auto* n = dynamic_cast<tw::TkNode*>(scope->find_child(r.node, true));
        ASSERT_TRUE(n && n->spr) << r.node;
        // Only the width is stretched, starting from the stored base scale, so repeated resizes
        // must not multiply up; the height keeps its base scale.
        EXPECT_NEAR(n->spr->scale.x, n->base_sprite_scale.x * stretch, 1e-3f) << r.node;
        EXPECT_FLOAT_EQ(n->spr->scale.y, n->base_sprite_scale.y) << r.node;
    }
}

TEST_F(StartSceneTest, MusicAndSoundMessagesToggleTheirChannels) {
    tw::Audio* audio = game.host->audio();
    ASSERT_NE(audio, nullptr);
    float before = audio->get_music_volume();
    start()->ButtonMusic();
    game.step_seconds(0.2f);
    // Volume above MUTE_EPS counts as on before the message, and the enabled state must be the
    // opposite afterwards, whichever way the channel started.
    EXPECT_NE(audio->is_music_enabled(), before > tw::Audio::MUTE_EPS);
    bool sfx_before = audio->is_sfx_enabled();
    start()->ButtonSound();
    game.step_seconds(0.2f);
    EXPECT_NE(audio->is_sfx_enabled(), sfx_before);
}

TEST_F(StartSceneTest, EachMenuButtonAsksForItsOwnScreen) {
    // Stand-ins for the activities' screens: the switch lands only for a name of the screen map.
    struct Row { const char* button; const char* file; } rows[] = {
        {"ButtonStart", "select_difficulty"}, {"ButtonMath", "math_select_difficulty"},
        {"ButtonMathThree", "math_three_select_number"}};
    for (const Row& r : rows)
        game.host->screens()->register_screen(r.file, [] { return std::make_unique<rt::Node>("StandIn"); });
    for (const Row& r : rows) {
        game.go("StartScene", 0.6f);
        ASSERT_NE(start(), nullptr) << r.button;
        ASSERT_TRUE(game.tap(r.button, 0.1f)) << r.button;
        EXPECT_EQ(game.host->screens()->current_file(), r.file) << r.button;
    }
    // A switch that failed with a logged scene error would show up here even if the file names
    // above matched.
    EXPECT_EQ(game.host->log()->get_log_text().find("ERR [Scene]"), std::string::npos);
}

// The entrance: the logo pops in at once, the four menu buttons one after another 0.07 s apart, and
// the quit button at once on its own.
TEST(StartSceneEntrance, LogoPopsInAndTheMenuFollowsInSteps) {
    GameHarness game;
    game.host->screens()->go_to("StartScene");
    // Just one frame is stepped, so the nodes exist but are still in the starting pose that the
    // loop below checks.
    game.rt->step();  // the switch lands at the end of this frame
    ASSERT_NE(game.screen(), nullptr);
    const char* names[] = {"LogoBig", "ButtonStart", "ButtonMath", "ButtonMathThree", "ButtonSettings", "ButtonQuit"};
    const float expected[] = {0.0f, 0.0f, 0.07f, 0.14f, 0.21f, 0.0f};
    float first_seen[6];
    for (int i = 0; i < 6; ++i) {
        tw::TkNode* n = game.node(names[i]);
        ASSERT_NE(n, nullptr) << names[i];
        EXPECT_LT(n->scale.x, n->rest_scale.x * 0.7f) << names[i];  // starts small ...
        EXPECT_EQ(n->modulate.a, 0.0f) << names[i];                 // ... and unseen
        first_seen[i] = -1.0f;
    }
    // Records for each node the first of 60 frames in which it is no longer fully transparent. The
    // value -1 marks a node not yet seen, so later frames do not overwrite the time.
    for (int frame = 1; frame <= 60; ++frame) {
        game.rt->step();
        for (int i = 0; i < 6; ++i)
            if (first_seen[i] < 0.0f && game.node(names[i])->modulate.a > 0.0f) first_seen[i] = frame / 60.0f;
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_GE(first_seen[i], 0.0f) << names[i];
        // Times are taken relative to ButtonStart, which cancels any delay common to all. One
        // frame of tolerance is needed because steps fall on whole frames: 0.07 s is 4.2 frames,
        // so a button may first be seen at frame 5, or 0.083 s.
        EXPECT_NEAR(first_seen[i] - first_seen[1], expected[i], 1.0f / 60.0f + 1e-4f) << names[i];
        tw::TkNode* n = game.node(names[i]);
        EXPECT_NEAR(n->scale.x, n->rest_scale.x, 1e-3f) << names[i];  // ends at its own size
        EXPECT_EQ(n->modulate.a, 1.0f) << names[i];
    }
}

// Mobile and web builds have no quit button; Escape with nothing open still ends the game.
TEST(StartSceneBuilds, QuitButtonOnlyOnDesktop) {
    // In the build kind, the first flag is set for web and the second for mobile; desktop has
    // neither.
    struct Case { const char* what; rt::sys::BuildKind kind; bool quit_shown; } cases[] = {
        {"desktop", {false, false}, true}, {"mobile", {false, true}, false}, {"web", {true, false}, false}};
    for (const Case& c : cases) {
        // Cleared for every case, since a request left from the case before would make the Escape
        // check pass on its own.
        rt::sys::reset_quit();
        GameHarness game;
        rt::sys::override_build_kind(c.kind);
        game.go("StartScene");
        // The override spans only the entry, so the screen must settle the button's visibility
        // then. It is lifted before the first fatal check, so a failure cannot leave it in force
        // for later tests.
        rt::sys::override_build_kind(std::nullopt);
        tw::TkNode* quit = game.node("ButtonQuit");
        ASSERT_NE(quit, nullptr) << c.what;
        EXPECT_EQ(quit->is_visible_in_tree(), c.quit_shown) << c.what;
        // A hidden button must not take presses either: on mobile and web nothing at all answers
        // at its place.
        EXPECT_EQ(game.screen()->button_at(game.button_centre("ButtonQuit")) != nullptr, c.quit_shown) << c.what;
        game.rt->key(rt::KeyCode::Escape);
        game.step_seconds(0.1f);
        EXPECT_TRUE(rt::sys::quit_requested()) << c.what;
        rt::sys::reset_quit();
    }
}

}  // namespace

namespace {

TEST(StartSceneBlockers, EveryOverlayTakesPressesAimedBehindIt) {
    struct Case {
        const char* overlay;  // opened from the settings panel, or null for the settings panel alone
        const char* behind;   // a button that lies under the open overlay's blocker
        const char* blocker;  // the message of the blocker that must take the press
        bool silent;          // the blocker's message makes no press sound
    } cases[] = {{nullptr, "ButtonQuit", "ButtonSettingsEmpty", true},
                 {"SettingsLanguages", "ButtonSettingsClose", "ButtonLanguagesEmpty", false},
                 {"SettingsAbout", "ButtonSettingsClose", "ButtonEmpty", true}};
    for (const Case& c : cases) {
        GameHarness g;
        g.go("StartScene");
        auto* s = dynamic_cast<tw::StartScene*>(g.screen());
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(g.tap("ButtonSettings"));
        if (c.overlay) {
            ASSERT_TRUE(g.tap(c.overlay));
        }
        // The open state is noted before the click, so the same checks serve all three cases: the
        // press must neither close the overlay nor open another.
        bool langs = s->languages_open(), about = s->about_open();
        std::string tag = c.overlay ? c.overlay : "settings";
        rt::Vec2 at = g.button_centre(c.behind);
        tw::TkButton* hit = s->button_at(at);
        // Fatal, because the message is read through this pointer next; no hit would mean that the
        // blocker does not reach the covered button.
        ASSERT_NE(hit, nullptr) << tag;
        EXPECT_EQ(hit->message, c.blocker) << tag;
        int voice = g.host->audio()->voice_index();
        g.rt->click(at);
        g.step_seconds(0.3f);
        EXPECT_FALSE(g.host->screens()->switch_pending()) << tag;
        EXPECT_TRUE(s->settings_open()) << tag;
        EXPECT_EQ(s->languages_open(), langs) << tag;
        EXPECT_EQ(s->about_open(), about) << tag;
        // The languages blocker is left out of the sound check, as its message is not listed as
        // silent; its press is checked only for having no effect on the screen.
        if (c.silent) {
            EXPECT_EQ(g.host->audio()->voice_index(), voice) << tag;
        }
    }
}

// Every overlay's blocker takes a press anywhere in the view, at any size and after resizes: nothing
// behind an open overlay can be reached past its edges.
TEST(StartSceneBlockers, EveryBlockerCoversTheWholeView) {
    struct Size { int w, h; };
    // A window is either created at its size or reaches it through resizes, because a blocker
    // fitted only on entry would pass the first kind and fail the second.
    struct Case { Size start; std::vector<Size> resizes; } cases[] = {
        {{1920, 1080}, {}}, {{1280, 1024}, {}}, {{1024, 768}, {{1920, 1080}, {1280, 1024}}}};
    struct Overlay { const char* open; const char* close; const char* blocker; } overlays[] = {
        {nullptr, nullptr, "ButtonSettingsEmpty"},
        {"SettingsLanguages", "ButtonLanguagesClose", "ButtonLanguagesEmpty"},
        {"SettingsAbout", "ButtonAboutClose", "ButtonEmpty"}};
    for (const Case& c : cases) {
        GameHarness g(c.start.w, c.start.h);
        g.go("StartScene");
        auto* s = dynamic_cast<tw::StartScene*>(g.screen());
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(g.tap("ButtonSettings"));
        // The starting size comes first in the list, so each harness is also resized once to the
        // size it already has.
        std::vector<Size> sizes = {c.start};
        sizes.insert(sizes.end(), c.resizes.begin(), c.resizes.end());
        for (const Size& size : sizes) {
            g.rt->app().resize(size.w, size.h);
            g.step_seconds(0.1f);
            rt::Vec2 v = s->view_size();
            // The four corners and the middles of the four edges, one or two units inside the
            // view. A blocker that falls short on any side misses at least one of them.
            const rt::Vec2 points[] = {{1, 1}, {v.x - 2, 1}, {1, v.y - 2}, {v.x - 2, v.y - 2},
                                       {v.x / 2, 1}, {v.x / 2, v.y - 2}, {1, v.y / 2}, {v.x - 2, v.y / 2}};
            // The settings panel is tested alone first; each further overlay is opened from it and
            // closed again. That leaves just the settings panel open for the next overlay and for
            // the next size.
            for (const Overlay& o : overlays) {
                if (o.open) {
                    ASSERT_TRUE(g.tap(o.open)) << o.open;
                }
                for (rt::Vec2 p : points) {
                    tw::TkButton* hit = s->button_at(p);
                    ASSERT_NE(hit, nullptr) << size.w << "x" << size.h << " at " << p.x << "," << p.y;
                    EXPECT_EQ(hit->message, o.blocker) << size.w << "x" << size.h << " at " << p.x << "," << p.y;
                }
                if (o.close) {
                    ASSERT_TRUE(g.tap(o.close)) << o.close;
                }
            }
        }
    }
}

// The screen with neither the localisation nor the audio service: it shows its text keys, offers an
// empty language grid, and every overlay still opens and closes.
TEST(StartSceneAlone, WorksWithoutLocalisationAndAudio) {
    rt::sys::reset_quit();
    // Both services are switched off through the options, before the harness is up, so the screen
    // is built without them from the start.
    GameHarness game(1024, 768, "", [](tw::ServiceOptions& o) { o.loc = o.audio = false; });
    ASSERT_EQ(game.host->loc(), nullptr);
    ASSERT_EQ(game.host->audio(), nullptr);
    game.go("StartScene");
    auto* start = dynamic_cast<tw::StartScene*>(game.screen());
    ASSERT_NE(start, nullptr);
    tw::BmLabel* l = game.node("ButtonStart")->find_label();
    ASSERT_NE(l, nullptr);
    // With no service to translate it, the label carries the key itself.
    EXPECT_EQ(l->text(), "MainScene_Menu1");
    ASSERT_TRUE(game.tap("ButtonSettings"));
    EXPECT_TRUE(start->settings_open());
    // There is no sound state to compare here; both messages just have to return without an audio
    // service to act on.
    start->ButtonMusic();
    start->ButtonSound();
    ASSERT_TRUE(game.tap("SettingsLanguages"));
    EXPECT_TRUE(start->languages_open());
    EXPECT_EQ(game.node("LangBtn0"), nullptr);
    // A valid number this time, but with no language service there is no list to choose from, so
    // the stored index stays at 0.
    start->SetLanguage("3");
    EXPECT_EQ(game.host->data()->language_index, 0);
    // Three Escapes walk all the way out: the first closes languages, the second closes settings
    // and the third asks to quit.
    for (int i = 0; i < 3; ++i) {
        game.rt->key(rt::KeyCode::Escape);
        game.step_seconds(0.3f);
    }
    EXPECT_FALSE(start->settings_open());
    EXPECT_TRUE(rt::sys::quit_requested());
    rt::sys::reset_quit();
}

}  // namespace

namespace {

// Without the shared game state the language service keeps the index itself; the highlight follows it,
// limits included.
TEST(StartSceneAlone, HighlightFollowsTheLanguageWithoutGameData) {
    GameHarness game(1024, 768, "", [](tw::ServiceOptions& o) { o.data = false; });
    ASSERT_EQ(game.host->data(), nullptr);
    game.go("StartScene");
    auto* start = dynamic_cast<tw::StartScene*>(game.screen());
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(game.tap("ButtonSettings"));
    ASSERT_TRUE(game.tap("SettingsLanguages"));
    // Covers a plain choice and both limits: 40 is brought down to 26, the last of the 27
    // languages, and -2 is brought up to 0.
    struct Case { const char* arg; int chosen; } cases[] = {{"3", 3}, {"40", 26}, {"-2", 0}};
    for (const Case& c : cases) {
        start->SetLanguage(c.arg);
        ASSERT_EQ(game.host->loc()->lang_index(), c.chosen) << c.arg;
        for (int i = 0; i < 27; ++i) {
            tw::TkNode* b = game.node("LangBtn" + std::to_string(i));
            ASSERT_TRUE(b && b->spr);
            // Compares two truths for every button, so it demands that the chosen one is TEAL and
            // that no other is. A highlight left over from the case before would fail here.
            EXPECT_EQ(b->spr->modulate == tw::panel::TEAL, i == c.chosen) << c.arg << " " << i;
        }
    }
}

}  // namespace
