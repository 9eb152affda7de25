// math_select_difficulty.cpp: the operation cards, the fractions card built in code, and the choice.
#include "screens/math/math_select_difficulty.h"

#include "core/math/fraction_tables.h"
#include "core/math_widgets/fraction_menu.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "screens/math/math_menu_parts.h"
#include "services/services.h"

namespace tw {

namespace {

const std::pair<const char*, const char*> TEXTS[] = {
    {"ButtonAdd", "labelButtonTrainingDiff1"}, {"ButtonSub", "labelButtonTrainingDiff2"},
    {"ButtonAddSub", "labelButtonTrainingDiff3"}, {"ButtonMul", "labelButtonTrainingDiff4"},
    {"ButtonDiv", "labelButtonTrainingDiff5"},  {"ButtonExit", "labelButtonBack"},
    {"PanelUp", "labelTrainingTitle1"}};

// The bottom row: multiplication, division and fractions, 8 units of 38.4 apart, 6 units below the centre.
constexpr rt::Vec2 MUL_AT{-307.2f, 230.4f};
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
    fit_math_backgrounds(*this);
    for (const auto& [name, key] : TEXTS) set_text(name, text_or_key(key));
    if (TkNode* menu = node("Menu1")) {
        for (const auto& [name, at] : {std::pair{"ButtonMul", MUL_AT}, std::pair{"ButtonDiv", DIV_AT}}) {
            if (TkNode* n = node(name)) {
                n->position = at;
                n->sync_rest();
            }
        }
        FractionMenu::build_difficulty_card(menu, FRACTION_AT, "ButtonFraction");
        refresh_buttons();
    }
    stagger_in({"ButtonAdd", "ButtonSub", "ButtonAddSub", "ButtonMul", "ButtonDiv", "ButtonFraction"}, 0.06f);
}

void MathSelectDifficulty::on_resize() { fit_math_backgrounds(*this); }

void MathSelectDifficulty::ButtonFraction() { select(FractionTables::OPERATION); }

void MathSelectDifficulty::ButtonExit() {
    if (Screens* s = svc::screens()) s->go_to("StartScene");
}

void MathSelectDifficulty::select(const std::string& operation) {
    if (Prefs* prefs = svc::prefs()) {
        prefs->set_string("selectedOperation", operation);
        prefs->save();
    }
    if (Screens* s = svc::screens()) s->go_to("MathSelectNumber");
}

}  // namespace tw
