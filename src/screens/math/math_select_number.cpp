// math_select_number.cpp: the operation's menu, its texts, the progress pins and the choices.
#include "screens/math/math_select_number.h"

#include <algorithm>
#include <cmath>

#include "core/math/fraction_tables.h"
#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "core/math_widgets/fraction_menu.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "core/toolkit/toggle_switch.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "screens/math/math_menu_parts.h"
#include "services/services.h"

namespace tw {

namespace {

constexpr float PIN_SCALE = 3.6f;
constexpr float PIN_DROP = 14.0f;  // below the card's top edge
constexpr rt::Color PIN_COLOR{233 / 255.0f, 193 / 255.0f, 18 / 255.0f, 1.0f};
// The other order mode's pin is dimmed: its exercise waits there, and toggling back brings it.
constexpr float OTHER_MODE_ALPHA = 0.6f;
constexpr float TILE_STEP = 0.025f;
constexpr const char* PIN_BADGE = "assets/DataResource/Content/Button_Next.png";
constexpr rt::Vec2 PIN_BADGE_SCALE{0.4f, 0.3f};
constexpr float PIN_BADGE_DROP = 11.0f;  // the badge's centre below the pin's top
constexpr rt::Color PIN_BADGE_COLOR{0.11f, 0.27f, 0.33f, 0.92f};
constexpr rt::Color OTHER_BADGE_COLOR{0.33f, 0.38f, 0.42f, 0.8f};
constexpr float ROW_TOLERANCE = 1.0f;
// The finished mark: a gold star on the card's upper right, clear of the pin at the top centre.
constexpr const char* FINISHED_STAR = "assets/fx/star.png";
constexpr rt::Color FINISHED_COLOR{1.0f, 0.82f, 0.12f, 1.0f};
constexpr float FINISHED_SIZE = 40.0f;            // the star's width, in card units
constexpr rt::Vec2 FINISHED_INSET{14.0f, 28.0f};  // the star's centre from the box's top right corner
// The order switch sits at the left end of its button and the caption moves right to make room.
constexpr float SWITCH_MARGIN = 14.0f;
constexpr float CAPTION_GAP = 6.0f;  // between the switch and the caption's room, and the room's inset
constexpr const char* PIN_NAMES[] = {"ProgressPin", "PinBadge", "OtherOrderPin", "OtherOrderBadge"};

// The menu's tiles in reading order: rows from the top, each row from the left.
std::vector<rt::Node*> tiles_in_rows(rt::Node* menu) {
    std::vector<rt::Node*> tiles;
    for (const auto& c : menu->children())
        if (dynamic_cast<TkNode*>(c.get())) tiles.push_back(c.get());
    std::stable_sort(tiles.begin(), tiles.end(), [](rt::Node* a, rt::Node* b) {
        if (std::fabs(a->position.y - b->position.y) > ROW_TOLERANCE) return a->position.y < b->position.y;
        return a->position.x < b->position.x;
    });
    return tiles;
}

}  // namespace

MathSelectNumber::MathSelectNumber() : TkScreen("math_select_number") {
    add_number_handlers(*this, [this] { return _operation; }, [this](int n) { start(n); });
    TW_HANDLER(ButtonRandom);
    TW_HANDLER(ButtonStats);
    TW_HANDLER(ButtonExit);
    TW_HANDLER(ButtonEmpty);
}

void MathSelectNumber::setup() {
    if (GameData* data = svc::data()) data->read_order_mode(svc::prefs());
    _operation = read_math_choice().operation;

    show_number_menu(*this, _operation);
    if (_operation == FractionTables::OPERATION) {
        for (TkNode* card : FractionMenu::build_sets(world, "FractionSet")) _fraction_cards.push_back(card->ref());
        refresh_buttons();
    }
    add_order_switch();
    apply_texts();
    pin_progress(false);
    mark_finished();
    pop_menu_in();
}

void MathSelectNumber::apply_texts() {
    set_operation_band_texts(*this, _operation);
    set_texts({{"ButtonStats", "labelTrainingButtonStatistic"}});
    set_number_card_texts(*this);
    show_order_mode(false);
}

void MathSelectNumber::show_order_mode(bool animate) {
    GameData* data = svc::data();
    bool random = !data || data->random_cases == 1;
    set_text("ButtonRand", text_or_key(random ? "labelTrainingButtonRandom" : "labelTrainingButtonRandomNot"));
    fit_order_caption();
    if (TkNode* button = node("ButtonRand"))
        if (auto* sw = dynamic_cast<ToggleSwitch*>(button->find_child("Switch"))) sw->set_on(random, animate);
}

// The order button's caption in the room right of its switch (the plain fit would centre it on the
// whole button and run it into the knob).
void MathSelectNumber::fit_order_caption() {
    TkNode* button = node("ButtonRand");
    BmLabel* label = button ? button->find_label() : nullptr;
    rt::Node* sw = button ? button->find_child("Switch") : nullptr;
    if (!label || !sw || label->parent() == button) return;
    rt::Node* holder = label->parent();
    float left = sw->position.x + ToggleSwitch::WIDTH / 2.0f + CAPTION_GAP;
    float right = button->sprite_box.right();
    holder->position.x = (left + right) / 2.0f;
    rt::Rect room{left - holder->position.x, button->sprite_box.top() - holder->position.y, right - left,
                  button->sprite_box.h};
    label->fit_to_box(room, label->position, CAPTION_GAP);
}

// A slide switch at the left end of the order button, knob right for mixed order; the caption makes room.
void MathSelectNumber::add_order_switch() {
    TkNode* button = node("ButtonRand");
    if (!button) return;
    auto* sw = button->add<ToggleSwitch>("Switch");
    sw->position = {button->sprite_box.left() + SWITCH_MARGIN + ToggleSwitch::WIDTH / 2.0f, 0.0f};
    sw->z_index = 1;
}

void MathSelectNumber::pin_progress(bool pop) {
    GameData* data = svc::data();
    int mode = data ? data->random_cases : 1;
    for (const auto& [name, number] : number_cards(_operation)) {
        TkNode* card = find_number_card(*this, _operation, name);
        if (!card) continue;
        for (const char* old : PIN_NAMES)
            if (rt::Node* n = card->find_child(old)) card->remove_child(n).reset();
        if (number <= 0) continue;
        if (auto peek = MathSession::peek(_operation, number); peek && peek->done > 0) {
            pin_card(card, "ProgressPin", "PinBadge", std::to_string(peek->done) + " / " + std::to_string(peek->total),
                     false, pop);
            continue;
        }
        // Half-way in the other order mode: shown dimmed, so flipping the switch never hides it silently.
        if (auto other = MathSession::peek(_operation, number, mode == 0 ? 1 : 0); other && other->done > 0)
            pin_card(card, "OtherOrderPin", "OtherOrderBadge",
                     std::to_string(other->done) + " / " + std::to_string(other->total), true, pop);
    }
}

void MathSelectNumber::pin_card(TkNode* card, const std::string& pin_name, const std::string& badge_name,
                                const std::string& text, bool dimmed, bool pop) {
    // A dark badge under the pin keeps its yellow digits readable on a red apple or a cream card.
    if (auto tex = rt::load_texture(PIN_BADGE)) {
        auto* badge = card->add<rt::Sprite>(badge_name, tex);
        badge->scale = PIN_BADGE_SCALE;
        badge->modulate = dimmed ? OTHER_BADGE_COLOR : PIN_BADGE_COLOR;
        badge->position = {0.0f, card->sprite_box.top() + PIN_DROP + PIN_BADGE_DROP};
        if (pop) Juice::pop_in(badge);
    }
    rt::Color color = PIN_COLOR;
    if (dimmed) color.a = OTHER_MODE_ALPHA;
    BmLabel* pin = BmLabel::add_to(card, pin_name, "game_font_bold_50", PIN_SCALE, 1, color);
    pin->set_text(text);
    pin->position = {0.0f, card->sprite_box.top() + PIN_DROP};
    if (pop) Juice::pop_in(pin);
}

// A gold star on every card whose exercise has been finished at least once.
void MathSelectNumber::mark_finished() {
    auto tex = rt::load_texture(FINISHED_STAR);
    if (!tex) return;
    for (const auto& [name, number] : number_cards(_operation)) {
        TkNode* card = find_number_card(*this, _operation, name);
        if (!card || number <= 0 || !MathResults::finished_once(_operation, number)) continue;
        auto* star = card->add<rt::Sprite>("FinishedMark", tex);
        float side = FINISHED_SIZE / std::max((float)tex->width(), 1.0f);
        star->scale = {side, side};
        star->modulate = FINISHED_COLOR;
    star->z_index = 2;  // over the neighbouring card, which overlaps this one's edge
        star->position = {card->sprite_box.right() - FINISHED_INSET.x, card->sprite_box.top() + FINISHED_INSET.y};
    }
}

void MathSelectNumber::pop_menu_in() {
    TkNode* menu = node(number_menu_of(_operation).empty() ? "MenuAdd" : number_menu_of(_operation));
    if (!menu) return;
    std::vector<rt::Node*> tiles;
    for (const auto& ref : _fraction_cards)
        if (rt::Node* n = ref.get()) tiles.push_back(n);
    if (tiles.empty()) tiles = tiles_in_rows(menu);
    for (size_t i = 0; i < tiles.size(); ++i) Juice::pop_in(tiles[i], TILE_STEP * (float)i);
    if (TkNode* stats = node("ButtonStats")) Juice::pop_in(stats, TILE_STEP * (float)tiles.size());
}

void MathSelectNumber::start(int number) {
    if (Prefs* prefs = svc::prefs()) {
        prefs->set_int(MATH_NUMBER_KEY, number);
        prefs->save();
    }
    go_to("MathGame");
}

void MathSelectNumber::ButtonRandom() {
    GameData* data = svc::data();
    if (!data) return;
    data->random_cases = data->random_cases == 1 ? 0 : 1;
    show_order_mode(true);
    if (Prefs* prefs = svc::prefs()) {
        prefs->set_int("RandomCases", data->random_cases);
        prefs->save();
    }
    // The pins follow the mode at once; the other mode's exercises stay visible, dimmed.
    pin_progress(true);
}

void MathSelectNumber::ButtonStats() { go_to("MathStatistic"); }

void MathSelectNumber::ButtonExit() { go_to("MathSelectDifficulty"); }

}  // namespace tw
