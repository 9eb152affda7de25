// math_three_select_number.cpp: entry, the two range cards and the way back.
#include "screens/three/math_three_select_number.h"

#include "screens/three/three_screen_parts.h"
#include "services/services.h"

namespace tw {

namespace {

// The handlers are bound by name in the constructor, and a press on either range card runs
// choose(), which writes the number to the preferences before it changes the screen.
const TkScreen::TextKey TEXTS[] = {
    {"ButtonExit", "labelButtonBack"}, {"PanelUp", "MainScene_Menu3"},
    {"Button10", "labelThreeButtonAddSub1"}, {"Button20", "labelThreeButtonAddSub2"},
    {"Hint", "labelThreeChooseRange"}};

// Room of the hint, in world coordinates: above the cards.
constexpr rt::Rect HINT_BOX = {-420.0f, -250.0f, 840.0f, 90.0f};

}  // namespace

MathThreeSelectNumber::MathThreeSelectNumber() : TkScreen("math_three_select_number") {
    TW_HANDLER(Button10);
    TW_HANDLER(Button20);
    TW_HANDLER(ButtonExit);
    TW_HANDLER(ButtonEmpty);
}

void MathThreeSelectNumber::setup() {
    set_texts(TEXTS);
    // The texts are set first, because each fit shrinks a label by the words it holds at that
    // moment.
    three::fit_in_world_box(*this, "PanelUp", three::TITLE_BOX);
    three::fit_in_world_box(*this, "Hint", HINT_BOX);
    stagger_in({"Button10", "Button20"}, 0.08f);
}

void MathThreeSelectNumber::choose(int range) {
    // Without a preferences service the choice is not kept, yet the game screen still opens.
    if (Prefs* prefs = svc::prefs()) {
        prefs->set_int(PREF_RANGE, range);
        prefs->save();
    }
    go_to("MathThreeGame");
}

void MathThreeSelectNumber::ButtonExit() { go_to("StartScene"); }

}  // namespace tw
