// select_difficulty.cpp: entry texts and pop-in of the difficulty cards, and the choice itself.
#include "screens/paint/select_difficulty.h"

#include "core/toolkit/tk_node.h"
#include "services/game_data.h"
#include "services/services.h"

namespace tw {

namespace {

// The cards in menu order with their caption keys. The captions number the cards as they stand; the
// messages (and so the coefficients) follow the paint screen's tables, which swap the two middle rows.
const TkScreen::TextKey CARDS[] = {
    {"Button1_Numbers", "labelButtonDiff1"}, {"Button2_To10", "labelButtonDiff2"},
    {"Button3_Sub_To10", "labelButtonDiff3"}, {"Button4_From10", "labelButtonDiff4"},
    {"Button5_Sub_From10", "labelButtonDiff5"}, {"Button6_Mul", "labelButtonDiff6"},
    {"Button7_Div", "labelButtonDiff7"}};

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
    if (TkNode* menu = node("Menu1")) menu->set_active(true);
    if (TkNode* menu = node("Menu2")) menu->set_active(false);

    set_texts(CARDS);
    set_texts({{"ButtonExit", "labelButtonBack"}, {"PanelUp", "labelTitle1"}});
    std::vector<std::string> names;
    for (const auto& card : CARDS) names.push_back(card.first);
    stagger_in(names, 0.05f);
}

void SelectDifficulty::select(int coefficient) {
    if (GameData* data = svc::data()) data->difficulty_coeff = coefficient;
    go_to("SelectLevel");
}

void SelectDifficulty::ButtonExit() { go_to("StartScene"); }

void SelectDifficulty::on_escape() { ButtonExit(); }

}  // namespace tw
