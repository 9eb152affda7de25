// start_scene.h: the first screen of every run and the hub of the game. It leads to the three
// activities, ends the game, and hosts three overlays: settings (with the volume sliders), languages
// and about. Its texts follow the current language live.
#pragma once
#include <string>

#include "core/toolkit/tk_screen.h"

namespace tw {

class StartScene : public TkScreen {
public:
    StartScene();
    ~StartScene() override;

    void setup() override;
    void on_escape() override;

    // Button handlers, named like their messages.
    void ButtonStart();
    void ButtonMath();
    void ButtonMathThree();
    void ButtonQuit();
    void ButtonSettings();
    void ButtonSettingsClose();
    void ButtonLanguages();
    void ButtonLanguagesClose();
    void SetLanguage(const std::string& arg);
    void ButtonLangAbout();
    void ButtonClose();
    void ButtonSound();
    void ButtonMusic();
    void ButtonEmpty() {}
    void ButtonSettingsEmpty() {}
    void ButtonLanguagesEmpty() {}

    bool settings_open() const;
    bool languages_open() const;
    bool about_open() const;

private:
    void apply_language();
    void add_settings_button();
    void set_sliders_visible(bool on);
    TkNode* open_overlay(const char* panel, TkNode* paper, bool sliders);
    void close_languages();
    void close_about();
    void close_settings();
    bool is_open(const char* name) const;
    int _language_listener = 0;
};

}  // namespace tw
