// select_difficulty.cpp: entry texts and pop-in of the difficulty cards, and the choice itself.
#include "screens/paint/select_difficulty.h"

#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "services/game_data.h"
#include "services/loc/loc.h"
#include "services/navigation/screens.h"
#include "services/services.h"

namespace tw {

namespace {

// The cards in menu order with their caption keys. The captions number the cards as they stand; the
// messages (and so the coefficients) follow the paint screen's tables, which swap the two middle rows.
const std::pair<const char*, const char*> CARDS[] = {
    {"Button1_Numbers", "labelButtonDiff1"}, {"Button2_To10", "labelButtonDiff2"},
    {"Button3_Sub_To10", "labelButtonDiff3"}, {"Button4_From10", "labelButtonDiff4"},
    {"Button5_Sub_From10", "labelButtonDiff5"}, {"Button6_Mul", "labelButtonDiff6"},
    {"Button7_Div", "labelButtonDiff7"}};

void go(const char* screen) {
    if (Screens* s = svc::screens()) s->go_to(screen);
}

}  // namespace

SelectDifficulty::SelectDifficulty() : TkScreen("select_difficulty") {
    TW_HANDLER(SelectDiff1);
    TW_HANDLER(SelectDiff2);
    TW_HANDLER(SelectDiff3);
    TW_HANDLER(SelectDiff4);
    TW_HANDLER(SelectDiff5);
    TW_HANDLER(SelectDiff6);
    TW_HANDLER(SelectDiff7);
    TW_HANDLER(ButtonExit);
}

void SelectDifficulty::setup() {
    fit_backgrounds();
    if (TkNode* menu = node("Menu1")) menu->set_active(true);
    if (TkNode* menu = node("Menu2")) menu->set_active(false);

    std::vector<std::string> names;
    for (const auto& [name, key] : CARDS) {
        set_text(name, text_or_key(key));
        names.push_back(name);
    }
    set_text("ButtonExit", text_or_key("labelButtonBack"));
    set_text("PanelUp", text_or_key("labelTitle1"));
    stagger_in(names, 0.05f);
}

void SelectDifficulty::fit_backgrounds() {
    TkLayout::fit_background(node("SpriteBackground"));
    TkLayout::fit_background(node("PanelUp"));
}

void SelectDifficulty::on_resize() { fit_backgrounds(); }

void SelectDifficulty::select(int coefficient) {
    if (GameData* data = svc::data()) data->difficulty_coeff = coefficient;
    go("SelectLevel");
}

void SelectDifficulty::ButtonExit() { go("StartScene"); }

void SelectDifficulty::on_escape() { ButtonExit(); }

}  // namespace tw
