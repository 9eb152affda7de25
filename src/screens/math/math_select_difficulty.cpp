// math_select_difficulty.cpp: the operation cards, the fractions card built in code, and the choice.
#include "screens/math/math_select_difficulty.h"

#include "core/math/fraction_tables.h"
#include "core/math_widgets/fraction_menu.h"
#include "core/toolkit/tk_node.h"
#include "screens/math/math_menu_parts.h"
#include "services/services.h"

namespace tw {

namespace {

// Lets the child pick a math operation, stores it in the preferences and moves on to the number
// menu. Each card's handler ends in select with its operation string, which the next screen reads
// back. The fractions card is built during setup, so it has no entry in this table.
const TkScreen::TextKey TEXTS[] = {
    {"ButtonAdd", "labelButtonTrainingDiff1"}, {"ButtonSub", "labelButtonTrainingDiff2"},
    {"ButtonAddSub", "labelButtonTrainingDiff3"}, {"ButtonMul", "labelButtonTrainingDiff4"},
    {"ButtonDiv", "labelButtonTrainingDiff5"},  {"ButtonExit", "labelButtonBack"},
    {"PanelUp", "labelTrainingTitle1"}};

// The bottom row: multiplication, division and fractions, 8 layout units apart, 6 below the centre
// (written out as the layouts write them).
constexpr rt::Vec2 MUL_AT{-307.2f, 230.4f};
// The offsets share a unit of 38.4: 8 x 38.4 = 307.2 across and 6 x 38.4 = 230.4 down.
constexpr rt::Vec2 DIV_AT{0.0f, 230.4f};
constexpr rt::Vec2 FRACTION_AT{307.2f, 230.4f};

}  // namespace

MathSelectDifficulty::MathSelectDifficulty() : TkScreen("math_select_difficulty") {
    TW_HANDLER(ButtonAdd);
    TW_HANDLER(ButtonSub);
    TW_HANDLER(ButtonAddSub);
    TW_HANDLER(ButtonMul);
    TW_HANDLER(ButtonDiv);
    TW_HANDLER(ButtonFraction);
    TW_HANDLER(ButtonExit);
}

void MathSelectDifficulty::setup() {
    set_texts(TEXTS);
    if (TkNode* menu = node("Menu1")) {
        for (const auto& [name, at] : {std::pair{"ButtonMul", MUL_AT}, std::pair{"ButtonDiv", DIV_AT}}) {
            if (TkNode* n = node(name)) {
                n->position = at;
                n->sync_rest();
            }
        }
        // Depends on the menu node: without it there is no fractions card, and the other two keep
        // their layout positions.
        FractionMenu::build_difficulty_card(menu, FRACTION_AT, "ButtonFraction");
        refresh_buttons();
    }
    // Comes after the build, since the last name belongs to the card made above.
    stagger_in({"ButtonAdd", "ButtonSub", "ButtonAddSub", "ButtonMul", "ButtonDiv", "ButtonFraction"}, 0.06f);
}

void MathSelectDifficulty::ButtonFraction() { select(FractionTables::OPERATION); }

void MathSelectDifficulty::ButtonExit() { go_to("StartScene"); }

// Saves before leaving, because the next screen reads the operation in its setup. The stored
// number is left as it was. Without preferences the screen still changes, and the number menu
// falls back to "Add".
void MathSelectDifficulty::select(const std::string& operation) {
    if (Prefs* prefs = svc::prefs()) {
        prefs->set_string(MATH_OPERATION_KEY, operation);
        prefs->save();
    }
    go_to("MathSelectNumber");
}

}  // namespace tw
