// math_select_number.cpp: the operation's menu, its texts, the progress pins and the choices.
#include "screens/math_select_number.h"

#include <algorithm>

#include "core/math/fraction_menu.h"
#include "core/math/fraction_tables.h"
#include "core/math/math_menu_parts.h"
#include "core/math/math_session.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "services/services.h"

namespace tw {

namespace {

// Runs the menu on which the child picks a number or a fraction set for the stored operation.
// setup reads that operation, shows its menu, and then adds texts, progress pins and the staggered
// entrance; fraction cards are built before the entrance, which prefers them to the menu's own
// tiles. A choice leaves through the preferences: start stores the number and opens MathGame. The
// order mode lives in the shared GameData, where ButtonRandom flips it and copies it to the
// preferences.
constexpr float TILE_STEP = 0.025f;
constexpr const char* PIN_BADGE = "assets/DataResource/Content/Button_Next.png";
constexpr rt::Vec2 PIN_BADGE_SCALE{0.4f, 0.3f};
constexpr float PIN_BADGE_DROP = 11.0f;  // the badge's centre below the pin's top
constexpr rt::Color PIN_BADGE_COLOR{0.11f, 0.27f, 0.33f, 0.92f};
constexpr float ROW_TOLERANCE = 1.0f;

// The menu's tiles in reading order: rows from the top, each row from the left.
std::vector<rt::Node*> tiles_in_rows(rt::Node* menu) {
    std::vector<rt::Node*> tiles;
    for (const auto& c : menu->children())
        if (dynamic_cast<TkNode*>(c.get())) tiles.push_back(c.get());
    std::stable_sort(tiles.begin(), tiles.end(), [](rt::Node* a, rt::Node* b) {
        // Heights up to one unit apart count as the same row: tiles at y 100 and 100.6 are ordered
        // by x, tiles at 100 and 102 by y.
        if (std::fabs(a->position.y - b->position.y) > ROW_TOLERANCE) return a->position.y < b->position.y;
        return a->position.x < b->position.x;
    });
    return tiles;
}

}  // namespace

MathSelectNumber::MathSelectNumber() : TkScreen("math_select_number") {
    // The operation is passed as a function because the constructor runs before setup has read it;
    // a plain value would stay at the initial one.
    add_number_handlers(*this, [this] { return _operation; }, [this](int n) { start(n); });
    TW_HANDLER(ButtonRandom);
    TW_HANDLER(ButtonStats);
    TW_HANDLER(ButtonExit);
    TW_HANDLER(ButtonEmpty);
}

void MathSelectNumber::setup() {
    fit_math_backgrounds(*this);
    Prefs* prefs = svc::prefs();
    GameData* data = svc::data();
    // Comes before set_texts, which chooses the ButtonRand caption by random_cases.
    if (data) data->read_order_mode(prefs);
    _operation = prefs ? prefs->get_string("selectedOperation", "Add") : "Add";

    show_number_menu(*this, _operation);
    if (_operation == FractionTables::OPERATION) {
        // Kept as references, since pop_menu_in looks the cards up again and skips those that are
        // gone.
        for (TkNode* card : FractionMenu::build_sets(world, "FractionSet")) _fraction_cards.push_back(card->ref());
        refresh_buttons();
    }
    set_texts();
    pin_progress();
    pop_menu_in();
}

void MathSelectNumber::on_resize() { fit_math_backgrounds(*this); }

void MathSelectNumber::set_texts() {
    set_text("ButtonExit", text_or_key("labelButtonBack"));
    set_text("PanelUp", text_or_key("labelTrainingTitle1"));
    set_text("TextMeshDiff", flat_text_or_key(operation_title_key(_operation)));
    set_number_card_texts(*this);
    set_text("ButtonStats", text_or_key("labelTrainingButtonStatistic"));
    GameData* data = svc::data();
    // Without game data the caption says random, the same default the fraction board uses.
    bool random = !data || data->random_cases == 1;
    set_text("ButtonRand", text_or_key(random ? "labelTrainingButtonRandom" : "labelTrainingButtonRandomNot"));
}

void MathSelectNumber::pin_progress() {
    for (const auto& [name, number] : number_cards(_operation)) {
        TkNode* card = find_number_card(*this, _operation, name);
        // Names without a card on this menu, and numbers of zero or below, get no pin.
        if (!card || number <= 0) continue;
        auto peek = MathSession::peek(_operation, number);
        // Only an exercise with at least one example done is marked; an untouched one stays plain.
        if (!peek || peek->done <= 0) continue;
        // A dark badge under the pin keeps its yellow digits readable on a red apple or a cream card.
        if (auto tex = rt::load_texture(PIN_BADGE)) {
            auto* badge = card->add<rt::Sprite>("PinBadge", tex);
            badge->scale = PIN_BADGE_SCALE;
            badge->modulate = PIN_BADGE_COLOR;
            // Measured from the top of the card's own sprite box, so the mark keeps its distance
            // from the edge on cards of any height.
            badge->position = {0.0f, card->sprite_box.top() + PIN_DROP + PIN_BADGE_DROP};
        }
        // Added after the badge so that the digits are drawn over it; if the badge texture fails
        // to load, the pin still appears.
        auto* pin = card->add<BmLabel>("ProgressPin");
        pin->set_font_name("game_font_bold_50");
        pin->set_text_scale(PIN_SCALE);
        pin->set_anchor(1);
        pin->set_color(PIN_COLOR);
        pin->capture_authored_scale();
        // Three examples done out of ten read "3 / 10".
        pin->set_text(std::to_string(peek->done) + " / " + std::to_string(peek->total));
        pin->position = {0.0f, card->sprite_box.top() + PIN_DROP};
    }
}

void MathSelectNumber::pop_menu_in() {
    // An operation without a menu name falls back to MenuAdd.
    TkNode* menu = node(number_menu_of(_operation).empty() ? "MenuAdd" : number_menu_of(_operation));
    if (!menu) return;
    std::vector<rt::Node*> tiles;
    for (const auto& ref : _fraction_cards)
        if (rt::Node* n = ref.get()) tiles.push_back(n);
    // Reading order matters here, because the index sets the delay; fraction cards keep the order
    // in which they were built.
    if (tiles.empty()) tiles = tiles_in_rows(menu);
    // The first tile starts at once and the fifth after 0.1 s; with ten tiles ButtonStats follows
    // at 0.25 s.
    for (size_t i = 0; i < tiles.size(); ++i) Juice::pop_in(tiles[i], TILE_STEP * (float)i);
    if (TkNode* stats = node("ButtonStats")) Juice::pop_in(stats, TILE_STEP * (float)tiles.size());
}

void MathSelectNumber::start(int number) {
    if (Prefs* prefs = svc::prefs()) {
        prefs->set_int("selectedNumber", number);
        // Saved before the screen changes, so the number is already stored when MathGame opens.
        // Without preferences the switch still happens.
        prefs->save();
    }
    if (Screens* s = svc::screens()) s->go_to("MathGame");
}

void MathSelectNumber::ButtonRandom() {
    GameData* data = svc::data();
    if (!data) return;
    // Any value other than 1 turns into 1, so the first tap always leaves a plain 0 or 1.
    data->random_cases = data->random_cases == 1 ? 0 : 1;
    set_text("ButtonRand", text_or_key(data->random_cases == 1 ? "labelTrainingButtonRandom"
                                                                : "labelTrainingButtonRandomNot"));
    // Without preferences the new mode holds only in GameData.
    if (Prefs* prefs = svc::prefs()) {
        prefs->set_int("RandomCases", data->random_cases);
        prefs->save();
    }
}

void MathSelectNumber::ButtonStats() {
    if (Screens* s = svc::screens()) s->go_to("MathStatistic");
}

void MathSelectNumber::ButtonExit() {
    if (Screens* s = svc::screens()) s->go_to("MathSelectDifficulty");
}

}  // namespace tw
