// Screen base: entry and fade, hit testing with overlapping buttons and blockers, press routing,
// drag cancel, message dispatch with arguments, missing handlers, resize, backdrops, texts by key.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "core/toolkit/tk_screen.h"
#include "runtime/scene/scene_tree.h"
#include "runtime/platform/system.h"
#include "runtime/audio/mixer.h"
#include "runtime/draw/sprite.h"
#include "services/audio/audio.h"
#include "services/services.h"
#include "toolkit_fixture.h"

namespace {

using nlohmann::json;

// Two overlapping buttons at the centre (A behind B unless z says otherwise), a blocker, a hidden one.
const char* LAYOUT = R"([
  {"name": "A", "z": 0, "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}, "button": {"message": "ButtonA"}},
  {"name": "B", "z": 0, "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}, "button": {"message": "ButtonB"}},
  {"name": "Front", "x": 300, "z": -1, "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}, "button": {"message": "ButtonA"}},
  {"name": "Back", "x": 300, "z": 1, "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}, "button": {"message": "ButtonB"}},
  {"name": "Hidden", "x": -300, "z": -9, "active": false, "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}, "button": {"message": "ButtonA"}},
  {"name": "Lang", "y": 200, "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}, "button": {"message": "SetLanguage:3"}},
  {"name": "Colon", "y": 300, "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}, "button": {"message": "ButtonA:"}},
  {"name": "Nobody", "y": -200, "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}, "button": {"message": "ButtonMissing"}}
])";

// A screen that records which handlers ran, in order, and counts its hook calls. Its name selects
// the layout to load, so "test_screen" must have been written before the screen enters the tree.
class TestScreen : public tw::TkScreen {
public:
    TestScreen() : tw::TkScreen("test_screen") {
        // Registers the method under its own name, which is the text a button's message must
        // carry. A message without a registered name is logged and nothing is called.
        TW_HANDLER(ButtonA);
        TW_HANDLER(ButtonB);
        // This form passes on what follows the colon: "SetLanguage:3" calls the handler with "3".
        TW_HANDLER_ARG(SetLanguage);
    }
    std::vector<std::string> calls;
    int resized = 0, escaped = 0, set_up = 0;
    void ButtonA() { calls.push_back("A"); }
    void ButtonB() { calls.push_back("B"); }
    void SetLanguage(const std::string& arg) { calls.push_back("lang " + arg); }
    void setup() override { ++set_up; }
    void on_resize() override { ++resized; }
    void on_escape() override { ++escaped; }
};

// Holds one screen in a private tree. Tests drive it with pointer events routed through the tree,
// from hit test and button to message and handler, and read the outcome from calls.
struct TkScreenTest : ::testing::Test {
    twtest::ToolkitRes res;
    std::unique_ptr<tw::ServiceHost> host;
    rt::SceneTree tree;
    TestScreen* screen = nullptr;
    rt::Vec2 centre;

    void SetUp() override {
        // The order matters: entering the tree loads the layout, writes to the log and centres the
        // world, so the layout, the services and the view size must all be in place before the
        // screen is added.
        res.write_layout("test_screen", LAYOUT);
        tw::ServiceOptions opts;
        // With these services off, dispatch makes no sound and texts show their keys.
        opts.prefs = opts.data = opts.loc = opts.audio = opts.screens = opts.viewport = false;
        opts.log_options = tw::GameLogOptions();
        host = std::make_unique<tw::ServiceHost>(opts);
        rt::sys::set_view_size({1024, 768});
        centre = {512, 384};
        // add_child runs the screen's entry at once and the tree owns the screen; the pointer kept
        // here is only for access.
        screen = static_cast<TestScreen*>(tree.root()->add_child(std::make_unique<TestScreen>()));
    }
    void TearDown() override {
        // The screen leaves the tree first, while the services it may use still exist.
        tree.root()->remove_child(screen);
        host.reset();
    }
    void send(rt::InputType type, rt::Vec2 at) {
        rt::InputEvent ev;
        ev.type = type;
        ev.position = at;
        tree.route_input(ev);
    }
    // Presses and releases at the same point with one frame between, so the press visual gets a
    // step as it would in play.
    void click(rt::Vec2 at) {
        send(rt::InputType::PointerDown, at);
        tree.advance(1.0f / 60.0f);
        send(rt::InputType::PointerUp, at);
    }
};

TEST_F(TkScreenTest, EntryBuildsLayoutUnderCentredWorldAndFadesIn) {
    ASSERT_NE(screen->world, nullptr);
    EXPECT_EQ(screen->world->position, rt::Vec2(512, 384));
    EXPECT_EQ(screen->set_up, 1);
    EXPECT_NE(screen->node("A"), nullptr);
    // All eight, the hidden one included: it is kept in the list and only refuses hits.
    EXPECT_EQ(screen->buttons().size(), 8u);
    // The world starts transparent on entry; 11 frames, about 0.18 s, must complete the fade.
    EXPECT_FLOAT_EQ(screen->world->modulate.a, 0.0f);
    for (int i = 0; i < 11; ++i) tree.advance(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(screen->world->modulate.a, 1.0f);
    EXPECT_NE(host->log()->get_log_text().find("enter test_screen"), std::string::npos);
}

// Records what setup() can see: it runs after the layout, the buttons and the "enter" entry.
class OrderScreen : public tw::TkScreen {
public:
    OrderScreen() : tw::TkScreen("test_screen") {}
    size_t buttons_seen = 0;
    bool entry_logged = false, node_found = false;
    void setup() override {
        // Recorded inside the hook and compared later, because after add_child returns everything
        // is there and the order could no longer be seen.
        buttons_seen = buttons().size();
        node_found = node("Lang") != nullptr;
        entry_logged = tw::svc::log()->get_log_text().find("enter test_screen") != std::string::npos;
    }
};

TEST_F(TkScreenTest, SetupRunsAfterLayoutButtonsAndEntryLog) {
    // setup() has already run when add_child returns, so the results can be read without stepping
    // a frame.
    auto* s = static_cast<OrderScreen*>(tree.root()->add_child(std::make_unique<OrderScreen>()));
    EXPECT_EQ(s->buttons_seen, 8u);
    EXPECT_TRUE(s->node_found);
    EXPECT_TRUE(s->entry_logged);
    // TearDown removes only the fixture's own screen.
    tree.root()->remove_child(s);
}

TEST_F(TkScreenTest, HitTestPrefersHigherZThenLaterInTreeOrder) {
    EXPECT_EQ(screen->button_at(centre)->message, "ButtonB");                // equal z: later wins
    // "Front" comes earlier in the layout, so by tree order "Back" would win. Depth is compared
    // first, and z -1 gives order 100 against -100.
    EXPECT_EQ(screen->button_at(centre + rt::Vec2(300, 0))->message, "ButtonA");  // z -1 in front of z 1
    EXPECT_EQ(screen->button_at(centre + rt::Vec2(-300, 0)), nullptr);       // hidden never arms
    click(centre + rt::Vec2(300, 0));
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"A"}));
}

TEST_F(TkScreenTest, LeavingTheButtonCancelsForGood) {
    send(rt::InputType::PointerDown, centre);
    // 100 px down is well outside the 40 px high box. That ends the press, and coming back over
    // the button does not arm it again.
    send(rt::InputType::PointerMotion, centre + rt::Vec2(0, 100));
    send(rt::InputType::PointerMotion, centre);
    send(rt::InputType::PointerUp, centre);
    EXPECT_TRUE(screen->calls.empty());
}

TEST_F(TkScreenTest, DragCancelDistance) {
    screen->drag_cancel_distance = 12.0f;
    send(rt::InputType::PointerDown, centre);
    // 13 px is still inside the 100 px wide button, so only the distance limit of 12 can cancel.
    // With 11 px the press survives, which also shows that a cancelled press does not block the
    // next one.
    send(rt::InputType::PointerMotion, centre + rt::Vec2(13, 0));
    send(rt::InputType::PointerUp, centre + rt::Vec2(13, 0));
    EXPECT_TRUE(screen->calls.empty());
    send(rt::InputType::PointerDown, centre);
    send(rt::InputType::PointerMotion, centre + rt::Vec2(11, 0));
    send(rt::InputType::PointerUp, centre + rt::Vec2(11, 0));
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"B"}));
}

TEST_F(TkScreenTest, MessagesWithArguments) {
    click(centre + rt::Vec2(0, 200));
    // "ButtonA:" has a colon but no argument and still reaches the plain handler.
    click(centre + rt::Vec2(0, 300));
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"lang 3", "A"}));
    // An empty message is ignored without a call.
    screen->dispatch("");
    EXPECT_EQ(screen->calls.size(), 2u);
}

TEST_F(TkScreenTest, MissingHandlerIsLoggedNotCalled) {
    click(centre + rt::Vec2(0, -200));
    EXPECT_TRUE(screen->calls.empty());
    // The entry names both the message and the screen, so a wrong layout can be traced from the
    // log alone.
    std::string log = host->log()->get_log_text();
    EXPECT_NE(log.find("[Scene] no handler for ButtonMissing"), std::string::npos);
    EXPECT_NE(log.find("- screen: `test_screen`"), std::string::npos);
}

TEST_F(TkScreenTest, EscapeCallsHookOnceIgnoringRepeats) {
    rt::InputEvent ev;
    ev.type = rt::InputType::Key;
    ev.key = rt::KeyCode::Escape;
    tree.route_input(ev);
    EXPECT_TRUE(ev.consumed);
    rt::InputEvent rep = ev;
    // The copy carries over the consumed mark of the first event. It is cleared so that the repeat
    // flag alone decides.
    rep.consumed = false;
    rep.repeat = true;
    tree.route_input(rep);
    EXPECT_EQ(screen->escaped, 1);
}

TEST_F(TkScreenTest, ResizeRecentresOnWholePixels) {
    // Half of 1281 x 721 is 640.5, 360.5; the world is placed at the whole pixels below. The
    // change reaches the screen directly, with no frame in between.
    rt::sys::set_view_size({1281, 721});
    EXPECT_EQ(screen->world->position, rt::Vec2(640, 360));
    EXPECT_EQ(screen->resized, 1);
    // Put back because the view size is shared between tests.
    rt::sys::set_view_size({1024, 768});
}

// Refreshing is meant to be repeatable. If it connected the buttons again each time, this one
// click would record "B" more than once.
TEST_F(TkScreenTest, RefreshConnectsEachButtonOnce) {
    screen->refresh_buttons();
    screen->refresh_buttons();
    click(centre);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"B"}));
}

TEST_F(TkScreenTest, NodeLookupFindsLayoutNodesOnly) {
    // A plain node in the world is not one built from a layout, so node() passes it over even
    // though the name matches.
    screen->world->add<rt::Node>("Plain");
    EXPECT_EQ(screen->node("Plain"), nullptr);
    EXPECT_EQ(screen->node("Nope"), nullptr);
    // "A" exists but has no text, so there is no label to return.
    EXPECT_EQ(screen->label_of("A"), nullptr);
}

// A background, a title bar with a caption, a panel with a caption of the same name, and a plain box.
const char* BACKDROP_LAYOUT = R"([
  {"name": "SpriteBackground", "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}},
  {"name": "PanelUp", "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]},
   "children": [{"name": "Title", "text": {"text": "up"}}]},
  {"name": "Panel", "children": [{"name": "Title", "text": {"text": "panel"}}, {"name": "Note", "text": {"text": "n"}}]},
  {"name": "Box", "sprite": {"texture": "pics/box.png", "trim": [0, 0, 100, 40]}}
])";

// Notes the background's stretch as setup() finds it.
class BackdropScreen : public tw::TkScreen {
public:
    // An empty list leaves the base class's own backdrop names in force; a list that is given
    // replaces them.
    explicit BackdropScreen(std::vector<std::string> names = {}) : tw::TkScreen("backdrop_screen") {
        if (!names.empty()) backdrops = std::move(names);
    }
    float stretch_in_setup = 0.0f;
    // Needs a layout with a "SpriteBackground" whose picture was found, since neither pointer is
    // checked.
    void setup() override { stretch_in_setup = node("SpriteBackground")->spr->scale.x; }
};

// For nodes with a picture only; the sprite is not checked.
float stretch_of(tw::TkScreen* s, const char* name) { return s->node(name)->spr->scale.x; }

std::string text_of(tw::TkScreen* s, const char* name, const rt::Node* under) {
    tw::TkNode* n = tw::find_tk_node(under, name);
    return n && n->find_label() ? n->find_label()->text() : "<none>";
}

TEST_F(TkScreenTest, BackdropsAreStretchedBeforeSetupAndAtEveryResize) {
    // The layout has to be written before the screen is added, as entry reads it.
    res.write_layout("backdrop_screen", BACKDROP_LAYOUT);
    auto* s = static_cast<BackdropScreen*>(tree.root()->add_child(std::make_unique<BackdropScreen>()));
    // At 4:3 a backdrop is as wide as the view over the picture's 1.3 : 1 (4/3 / 1.3).
    EXPECT_NEAR(s->stretch_in_setup, 1.025641f, 1e-5f);
    // The resize must stretch again from the new view. "PanelUp" is in the default list as well,
    // while "Box" with the same picture is not and keeps its scale.
    rt::sys::set_view_size({1280, 720});
    EXPECT_NEAR(stretch_of(s, "SpriteBackground"), 1.367521f, 1e-5f);  // 16:9 over 1.3
    EXPECT_NEAR(stretch_of(s, "PanelUp"), 1.367521f, 1e-5f);
    EXPECT_FLOAT_EQ(stretch_of(s, "Box"), 1.0f);  // not a backdrop
    rt::sys::set_view_size({1024, 768});
    tree.root()->remove_child(s);
}

TEST_F(TkScreenTest, AScreenNamesItsOwnBackdrops) {
    res.write_layout("backdrop_screen", BACKDROP_LAYOUT);
    // The given names replace the defaults, so "SpriteBackground" stays unstretched here.
    // "Missing" has no node in the layout and is passed over.
    auto* s = static_cast<BackdropScreen*>(
        tree.root()->add_child(std::make_unique<BackdropScreen>(std::vector<std::string>{"Box", "Missing"})));
    rt::sys::set_view_size({1280, 720});
    EXPECT_NEAR(stretch_of(s, "Box"), 1.367521f, 1e-5f);
    EXPECT_FLOAT_EQ(stretch_of(s, "SpriteBackground"), 1.0f);
    EXPECT_FLOAT_EQ(stretch_of(s, "PanelUp"), 1.0f);
    rt::sys::set_view_size({1024, 768});
    tree.root()->remove_child(s);
}

TEST_F(TkScreenTest, TextsTakeTheirKeysAnywhereOrUnderOneNode) {
    res.write_layout("backdrop_screen", BACKDROP_LAYOUT);
    auto* s = static_cast<BackdropScreen*>(tree.root()->add_child(std::make_unique<BackdropScreen>()));
    // Limits the later calls to the panel's subtree. Without it a name goes to its first match in
    // the whole tree, which for "Title" is the one under "PanelUp".
    const rt::Node* panel = s->node("Panel");
    // Without the localisation service a text shows its key; a missing node is passed over.
    s->set_texts({{"Title", "labelTop"}, {"Nowhere", "labelLost"}});
    EXPECT_EQ(text_of(s, "Title", s->node("PanelUp")), "labelTop");  // the first "Title" in tree order
    EXPECT_EQ(text_of(s, "Title", panel), "panel");
    const tw::TkScreen::TextKey under_panel[] = {{"Title", "labelPanel"}, {"Note", "labelNote"}};
    s->set_texts(under_panel, panel);
    EXPECT_EQ(text_of(s, "Title", panel), "labelPanel");
    EXPECT_EQ(text_of(s, "Note", panel), "labelNote");
    // The panel's "Title" was changed above, and the one outside it must have kept its text.
    EXPECT_EQ(text_of(s, "Title", s->node("PanelUp")), "labelTop");
    s->set_text("Note", "7", panel);
    EXPECT_EQ(text_of(s, "Note", panel), "7");
    tree.root()->remove_child(s);
}

// A host with the audio service over stand-in press sounds, and the web viewport.
struct TkScreenWithServicesTest : ::testing::Test {
    twtest::ToolkitRes res;
    // Streams by sound id, filled when the audio service asks for one. An entry shows that the id
    // was requested, and its pointer tells which stream a voice holds. Declared before the host,
    // so it outlives the service that uses it.
    std::map<std::string, std::shared_ptr<rt::AudioStream>> sounds;
    std::unique_ptr<tw::ServiceHost> host;
    rt::SceneTree tree;
    TestScreen* screen = nullptr;

    void SetUp() override {
        // The mixer is opened before the host creates the audio service.
        rt::Mixer::get().open(true);
        res.write_layout("test_screen", LAYOUT);
        tw::ServiceOptions opts;
        // Audio and viewport are not listed and so stay on, unlike in the other fixture.
        opts.prefs = opts.data = opts.loc = opts.screens = false;
        opts.log_options = tw::GameLogOptions();
        // Replaces the host's usual audio service with one that takes its effects from the map
        // above. The lambdas refer to this fixture, so the host must be gone before it is.
        opts.make_audio = [this](tw::ServiceHost& h) {
            tw::AudioSources src;
            src.build_effect = [this](const std::string& id) -> std::shared_ptr<rt::AudioStream> {
                // Looking up a new id inserts an empty slot, which is filled once. Later requests
                // get the same stream, so tests can compare pointers.
                auto& s = sounds[id];
                if (!s) s = std::make_shared<rt::PcmSound>(std::vector<int16_t>(800, 100), 32000);
                return s;
            };
            tw::AudioOptions o;
            o.output = false;
            o.web = false;
            o.attach = false;
            return std::make_shared<tw::Audio>(nullptr, h.log(), src, o);
        };
        host = std::make_unique<tw::ServiceHost>(opts);
        rt::sys::set_view_size({1024, 768});
        screen = static_cast<TestScreen*>(tree.root()->add_child(std::make_unique<TestScreen>()));
    }
    void TearDown() override {
        // Same order as in the other fixture: the screen first, then the services.
        tree.root()->remove_child(screen);
        host.reset();
    }
    // The stream the effect voice played last, or null.
    const rt::AudioStream* last_sound() const {
        tw::Audio* a = host->audio();
        // voice_index() is the slot to be used next, so the last one played is the slot before it.
        // Adding SFX_VOICES - 1 instead of subtracting 1 keeps the value from going negative: with
        // 8 voices, index 0 leads to 7.
        return a->voice((a->voice_index() + tw::Audio::SFX_VOICES - 1) % tw::Audio::SFX_VOICES).stream().get();
    }
};

TEST_F(TkScreenWithServicesTest, DispatchPlaysThePressSoundOfAHandledMessage) {
    ASSERT_NE(host->audio(), nullptr);
    const int before = host->audio()->voice_index();
    screen->dispatch("ButtonA");
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"A"}));
    // Each effect moves the index on by one and wraps at 8, so a difference of one means exactly
    // one sound was started.
    EXPECT_EQ(host->audio()->voice_index(), (before + 1) % 8);
    // Checked before the map is indexed, because indexing an unknown id would add an empty entry.
    ASSERT_TRUE(sounds.count("ui_tap"));
    EXPECT_EQ(last_sound(), sounds["ui_tap"].get());
    screen->dispatch("SetLanguage:3");  // the message with its argument chooses the sound
    EXPECT_EQ(host->audio()->voice_index(), (before + 2) % 8);
    screen->dispatch("ButtonMissing");  // no handler: no sound either
    EXPECT_EQ(host->audio()->voice_index(), (before + 2) % 8);
}

TEST_F(TkScreenWithServicesTest, ScreensPlayEffectsThroughTheAudioService) {
    const int before = host->audio()->voice_index();
    screen->play_sound("win", 1.5f);
    ASSERT_TRUE(sounds.count("win"));
    EXPECT_EQ(last_sound(), sounds["win"].get());
    // The varied form must play the stream of the same id and take one voice, so the two calls
    // together move the index by 2.
    screen->play_sound_varied("move", 0.06f);
    ASSERT_TRUE(sounds.count("move"));
    EXPECT_EQ(last_sound(), sounds["move"].get());
    EXPECT_EQ(host->audio()->voice_index(), (before + 2) % 8);
}

TEST_F(TkScreenWithServicesTest, TheWebViewportsNoticeRecentresTheWorld) {
    ASSERT_NE(host->viewport(), nullptr);
    // Moved away by hand so that the recentring becomes visible.
    screen->world->position = {0, 0};
    const int resized = screen->resized;
    // The notice makes the screen lay itself out again, but the centre comes from the current view
    // size: it is still 512, 384 and not half of the numbers in the text.
    host->viewport()->log_viewport("390,844");
    EXPECT_EQ(screen->world->position, rt::Vec2(512, 384));
    EXPECT_EQ(screen->resized, resized + 1);
}

}  // namespace
