// start_scene.cpp: the start screen's entry, overlays, Escape order and live relabelling.
#include "screens/start/start_scene.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "core/panels/language_panel.h"
#include "core/panels/settings_panel.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/numbers.h"
#include "runtime/platform/system.h"
#include "services/audio/audio.h"
#include "services/services.h"

namespace tw {

namespace {

using nlohmann::json;

// Layout nodes relabelled on every language change, with their text keys.
const TkScreen::TextKey TEXTS[] = {
    {"LogoBig", "labelLogo"},        {"ButtonStart", "MainScene_Menu1"}, {"ButtonMath", "MainScene_Menu2"},
    {"ButtonMathThree", "MainScene_Menu3"}, {"ButtonQuit", "labelQuit"}, {"Label1", "labelDeveloper"},
    {"Label2", "labelDeveloperName"}, {"ButtonAbout", "labelAbout"}, {"ButtonSettings", "labelSettings"}};

// Menu rows below the start button: each takes its new place as its rest pose.
const std::pair<const char*, float> MENU_Y[] = {
    {"ButtonMath", -12.0f}, {"ButtonMathThree", 110.0f}, {"ButtonSettings", 218.0f}, {"ButtonQuit", 290.0f}};

// The current language as the language service holds it (in GameData when that exists), limited to
// the list: a message's raw argument may lie outside it.
int current_language() {
    // Without a language service the answer is index 0, so callers can highlight an entry without
    // checking for the service themselves.
    Loc* loc = svc::loc();
    return loc ? loc->lang_index() : 0;
}

}  // namespace

// Binds the button messages to the methods of the same name. Nodes are first touched in setup(),
// so the constructor only names the backdrops.
StartScene::StartScene() : TkScreen("start_scene") {
    // The overlays' dimmers cover the whole view like the background (they exist once setup built them).
    backdrops = {"SpriteBackground", "PanelAbout", "Dimmer", "LangDimmer"};
    TW_HANDLER(ButtonStart);
    TW_HANDLER(ButtonMath);
    TW_HANDLER(ButtonMathThree);
    TW_HANDLER(ButtonQuit);
    TW_HANDLER(ButtonSettings);
    TW_HANDLER(ButtonSettingsClose);
    TW_HANDLER(ButtonLanguages);
    TW_HANDLER(ButtonLanguagesClose);
    // The one handler that receives the message's argument; it arrives as text and is parsed in
    // SetLanguage.
    TW_HANDLER_ARG(SetLanguage);
    TW_HANDLER(ButtonLangAbout);
    TW_HANDLER(ButtonClose);
    TW_HANDLER(ButtonSound);
    TW_HANDLER(ButtonMusic);
    // The three "Empty" handlers do nothing: their messages are accepted without any effect.
    TW_HANDLER(ButtonEmpty);
    TW_HANDLER(ButtonSettingsEmpty);
    TW_HANDLER(ButtonLanguagesEmpty);
}

// The listener registered in setup() captures this screen, so it has to be disconnected before the
// screen is gone, or the next language change would call into a destroyed object. An id of 0 means
// that nothing was connected.
StartScene::~StartScene() {
    if (_language_listener)
        if (Loc* loc = svc::loc()) loc->language_changed.disconnect(_language_listener);
}

// Order matters here: the settings button and both panels must exist before their positions,
// backdrops and texts are handled, because those steps look nodes up by name and pass over missing
// ones.
void StartScene::setup() {
    if (TkNode* about = node("PanelAbout")) about->set_active(false);
    if (rt::sys::is_mobile() || rt::sys::is_web())
        if (TkNode* quit = node("ButtonQuit")) quit->set_active(false);
    for (const char* name : {"ButtonLangRU", "ButtonLangEN", "ButtonAbout"})
        if (TkNode* n = node(name)) n->set_active(false);

    // Comes before the MENU_Y loop, which also places "ButtonSettings"; its row there (218)
    // matches the y in the description, so change both together.
    add_settings_button();
    for (const auto& [name, y] : MENU_Y) {
        if (TkNode* n = node(name)) {
            n->position.y = y;
            n->sync_rest();
        }
    }
    SettingsPanel::build(world);
    LanguagePanel::build(world);
    refresh_buttons();
    fit_backdrops();

    // Called once directly, since the listener connected next only reports later changes.
    apply_language();
    if (Loc* loc = svc::loc()) _language_listener = loc->language_changed.connect([this] { apply_language(); });

    Juice::pop_in(node("LogoBig"));
    stagger_in({"ButtonStart", "ButtonMath", "ButtonMathThree", "ButtonSettings"}, 0.07f);
    stagger_in({"ButtonQuit"}, 0.04f);
}

// Describes the button in the layout's JSON form and lets TkLayout build it like an authored node.
// Its message "ButtonSettings" leads to the handler of that name, and the label set here is
// rewritten by apply_language() through TEXTS.
void StartScene::add_settings_button() {
    json desc = {
        {"name", "ButtonSettings"}, {"x", 0.0}, {"y", 218.0}, {"z", 0.0}, {"scale", {1.0, 1.0}},
        {"sprite", {{"texture", "DataResource/Content/Button_MainMenu_4.png"}, {"color", {1.0, 1.0, 1.0, 1.0}},
                    {"scale", {0.62, 0.62}}, {"offset", {0.5, 0.0}}, {"trim", {0.5, 0.0, 614.0, 187.0}},
                    {"visible", true}}},
        {"button", {{"message", "ButtonSettings"}}},
        {"children", json::array({{{"name", "Icon"}, {"x", -130.0}, {"y", -5.0}, {"z", -0.8},
                                   {"sprite", {{"texture", "DataResource/Content/Icon_Settings.png"},
                                               {"scale", {0.62, 0.62}}, {"trim", {0.0, 0.0, 160.0, 160.0}}}}},
                                  {{"name", "TextMesh"}, {"x", 49.0}, {"y", 0.0}, {"z", -1.0}, {"scale", {1.0, 1.0}},
                                   {"text", {{"text", text_or_key("labelSettings")}, {"color", {1.0, 1.0, 1.0, 1.0}},
                                             {"anchor", 4}, {"scale", {9.0, 9.0}}, {"font", "game_font_50"}}}}})}};
    TkLayout::build_node(world, desc);
}

// Runs at setup and again on every language change. The panels' texts are looked up below their
// own root because both contain a node called "Title": a search of the whole screen could not tell
// "labelSettings" from "labelLanguages".
void StartScene::apply_language() {
    set_texts(TEXTS);
    if (TkNode* settings = node("PanelSettings"))
        set_texts({{"Title", "labelSettings"}, {"SettingsLanguages", "labelLanguages"}, {"LabelMusic", "labelMusic"},
                   {"LabelSfx", "labelSfx"}, {"SettingsAbout", "labelAbout"}},
                  settings);
    if (TkNode* langs = node("PanelLanguages")) {
        set_texts({{"Title", "labelLanguages"}}, langs);
        LanguagePanel::highlight(langs, current_language());
    }
}

// The panel node itself holds the open state, with no separate flag to keep in step. A missing
// panel counts as closed.
bool StartScene::is_open(const char* name) const {
    TkNode* n = node(name);
    return n && n->visible;
}

bool StartScene::settings_open() const { return is_open("PanelSettings"); }
bool StartScene::languages_open() const { return is_open("PanelLanguages"); }
bool StartScene::about_open() const { return is_open("PanelAbout"); }

// Sliders are shown only while settings is the front overlay: opening languages or about hides
// them, and closing brings them back if settings is still open.
void StartScene::set_sliders_visible(bool on) {
    TkNode* settings = node("PanelSettings");
    if (!settings) return;
    for (const char* name : {"ButtonMusic", "ButtonSound"})
        if (TkNode* s = find_tk_node(settings, name)) s->set_active(on);
}

void StartScene::ButtonStart() { go_to("SelectDifficulty"); }
void StartScene::ButtonMath() { go_to("MathSelectDifficulty"); }
void StartScene::ButtonMathThree() { go_to("MathThreeSelectNumber"); }
void StartScene::ButtonQuit() { rt::sys::quit(); }

// Shows an overlay, shows or hides the sliders for it, and pops its paper in.
TkNode* StartScene::open_overlay(const char* panel, TkNode* paper, bool sliders) {
    TkNode* n = node(panel);
    // A null result tells the caller that the panel does not exist, so it skips its own follow-up
    // work.
    if (!n) return nullptr;
    n->set_active(true);
    set_sliders_visible(sliders);
    Juice::panel_in(paper);
    return n;
}

void StartScene::ButtonSettings() {
    TkNode* settings = node("PanelSettings");
    if (!open_overlay("PanelSettings", find_tk_node(settings, "SettingsPaper", false), true)) return;
    LanguagePanel::highlight(node("PanelLanguages"), current_language());
}

// Languages closes first, so it can't stay open without the settings panel beneath it. As settings
// still counts as open at that moment, the sliders are switched back on before the whole panel is
// hidden.
void StartScene::close_settings() {
    close_languages();
    if (TkNode* settings = node("PanelSettings")) settings->set_active(false);
}

void StartScene::ButtonSettingsClose() { close_settings(); }

void StartScene::ButtonLanguages() {
    // Settings stays active underneath, so closing the list returns to it.
    TkNode* langs = open_overlay("PanelLanguages", find_tk_node(node("PanelLanguages"), "LanguagesPaper", false), false);
    if (langs) LanguagePanel::highlight(langs, current_language());
}

void StartScene::close_languages() {
    if (TkNode* langs = node("PanelLanguages")) langs->set_active(false);
    // While about is open the sliders stay hidden; close_about() then restores them.
    if (settings_open() && !about_open()) set_sliders_visible(true);
}

void StartScene::ButtonLanguagesClose() { close_languages(); }

void StartScene::SetLanguage(const std::string& arg) {
    // Only a whole number chooses a language; anything else is ignored.
    int index = 0;
    if (!rt::parse_int(arg, index)) return;
    Loc* loc = svc::loc();
    if (!loc) return;
    loc->set_language(index);
    // Highlights what the service now holds rather than the parsed index, since the two can differ
    // when the argument lies outside the list.
    LanguagePanel::highlight(node("PanelLanguages"), current_language());
}

void StartScene::ButtonLangAbout() { open_overlay("PanelAbout", node("InfoPaper"), false); }

void StartScene::close_about() {
    if (TkNode* about = node("PanelAbout")) about->set_active(false);
    if (settings_open()) set_sliders_visible(true);
}

void StartScene::ButtonClose() { close_about(); }

void StartScene::ButtonSound() {
    if (Audio* audio = svc::audio()) audio->toggle_channel("sfx");
}

void StartScene::ButtonMusic() {
    if (Audio* audio = svc::audio()) audio->toggle_channel("music");
}

void StartScene::on_escape() {
    // Each press undoes one layer, front to back. With settings and languages open, the first
    // press closes languages, the second settings, and the third quits the game.
    if (about_open()) close_about();
    else if (languages_open()) close_languages();
    else if (settings_open()) close_settings();
    else rt::sys::quit();
}

}  // namespace tw
