// math_game_fractions.cpp: the math game's fraction board: the exercise drawn from a fraction set, the
// three slates, the centred tile row and the tile that covers the gap.
#include <algorithm>

#include "core/math/example_tables.h"
#include "core/math/fraction_slate.h"
#include "core/math/fraction_tables.h"
#include "core/math/number_apple.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"
#include "screens/math_game.h"
#include "services/services.h"

namespace tw {

namespace {

// Fills the fraction variant of the exercise board. build_fraction_exercise draws the cases,
// fraction_tiles names the digits to drag, layout_tile_row spreads the buttons and
// setup_fraction_board hangs one slate in each slot. put_fraction_case then writes the case at
// _order[_index] into those slates and records which one is the gap; cover_gap works on that
// slate. The board must be set up after the cases are drawn and before the first one is put,
// because slates are looked up by name and skipped when absent.
constexpr const char* SLOTS[3] = {"A", "B", "C"};
constexpr const char* SLATE_NAME = "Slate";

float row_scale_for(size_t tiles) {
    if (tiles <= 6) return 1.2f;
    if (tiles <= 8) return 1.1f;
    return 1.0f;
}

// With no game data the order counts as random, as it does for every non-zero random_cases.
bool random_mode() {
    GameData* data = svc::data();
    return !data || data->random_cases != 0;
}

}  // namespace

void MathGame::build_fraction_exercise() {
    auto set = FractionTables::set_of(_number);
    // An unknown set number leaves _cases as it was.
    if (!set) return;
    std::vector<FractionCase> pool = FractionTables::cases(_number);
    // Capping at the pool size keeps both the index loop and begin() + n inside the pool.
    int n = std::min(set->count, (int)pool.size());
    if (random_mode()) {
        std::vector<int> idx = ExampleTables::shuffled_indices((int)pool.size());
        for (int i = 0; i < n; ++i) _cases.push_back(pool[idx[i]]);
    } else {
        _cases.assign(pool.begin(), pool.begin() + n);
    }
}

std::vector<std::string> MathGame::fraction_tiles() const {
    // Digits come from the whole pool, not from the drawn _cases, so the tiles don't depend on the
    // draw.
    std::vector<FractionCase> pool = FractionTables::cases(_number);
    if (pool.empty()) return {};
    return FractionTables::digits(pool);
}

void MathGame::layout_tile_row() {
    size_t tiles = _buttons.size();
    _row_scale = row_scale_for(tiles);
    float step = TILE_STEP * _row_scale;
    _homes.clear();
    for (size_t i = 0; i < tiles; ++i) {
        rt::Node* t = _buttons[i].get();
        // Centres the row on x = 0: five tiles get scale 1.2 and step 120, so they stand at -240,
        // -120, 0, 120 and 240.
        rt::Vec2 home{-step * (float)(tiles - 1) / 2.0f + step * (float)i, ROW_START.y};
        // Stored even when the button is gone, so that _homes and _buttons keep matching indices.
        _homes.push_back(home);
        if (!t) continue;
        t->position = home;
        t->scale = {_row_scale, _row_scale};
    }
}

void MathGame::setup_fraction_board() {
    // The first case settles form and slate height for the whole exercise, so _cases must not be
    // empty.
    const FractionCase& first = _cases.front();
    bool two_term = first.op == "=";
    rt::Vec2 slate_at = first.photo ? SLATE_AT_PICTURE : SLATE_AT;
    TkNode* form = node("ExampleForm");
    TkNode* slot_a = find_tk_node(form, "A");
    for (int i = 0; i < 3; ++i) {
        TkNode* slot = find_tk_node(form, SLOTS[i]);
        if (!slot) continue;
        if (slot->spr) slot->spr->visible = false;
        slot->set_text("");
        if (two_term) {
            slot->position.x = TWO_TERM_X[i];
            slot->sync_rest();
        }
        auto* slate = slot->add<FractionSlate>(SLATE_NAME);
        slate->position = slate_at;
        slate->z_index = Z_SLATE;
        // Makes Z_SLATE absolute: 220 lies between Z_REST (200) and Z_ON_GAP (240), whatever the
        // slot's own z.
        slate->z_relative = false;
    }
    // Slot A's height plus the slate offset keeps the signs level with the slates.
    float bar_y = (slot_a ? slot_a->position.y : 0.0f) + slate_at.y;
    for (const char* name : {"Operaion", "Ravno"}) {
        TkNode* n = find_tk_node(form, name);
        if (!n) continue;
        n->position.y = bar_y;
        if (two_term) n->position.x = 0.0f;
        n->sync_rest();
    }
    if (two_term)
        if (TkNode* op = find_tk_node(form, "Operaion")) op->set_active(false);
    if (GameLog* log = svc::log())
        log->info("Math", "fraction set",
                  {{"set", _number}, {"cases", (int)_cases.size()}, {"tiles", (int)_buttons.size()},
                   {"form", two_term ? "a = c" : "a op b = c"}});
}

void MathGame::put_fraction_case() {
    const FractionCase& c = _cases[_order[_index]];
    if (c.holes.empty()) _gap_term = 2;  // never stored so; the right term is the usual question
    else if (random_mode()) _gap_term = c.holes[rt::sys::rng().randi_range(0, (int)c.holes.size() - 1)];
    else _gap_term = c.holes.front();
    // _gap_term indexes SLOTS below, so a stored hole outside 0 to 2 is pulled into range.
    _gap_term = std::clamp(_gap_term, 0, 2);
    TkNode* form = node("ExampleForm");
    // Cleared first, so the previous case's gap cannot linger if no slate matches.
    _gap_slate = rt::NodeRef();
    for (int i = 0; i < 3; ++i) {
        TkNode* slot = find_tk_node(form, SLOTS[i]);
        auto* slate = slot ? dynamic_cast<FractionSlate*>(slot->find_child(SLATE_NAME)) : nullptr;
        if (!slate) continue;
        const FractionTerm& term = c.terms[i];
        slate->visible = !term.empty();
        if (term.empty()) continue;
        // In a photo case only the left slate gets the photo flag.
        slate->configure(term.numerator, term.denominator, i == _gap_term, c.photo && i == 0, !c.photo);
        if (i == _gap_term) _gap_slate = slate->ref();
    }
    TkNode* gap_slot = find_tk_node(form, SLOTS[_gap_term]);
    _checked_slot = gap_slot ? gap_slot->ref() : rt::NodeRef();
    if (TkNode* op = find_tk_node(form, "Operaion"); op && op->visible) op->set_text(operator_sign(c.op));
}

bool MathGame::tile_on_gap(const rt::Node* except) const {
    rt::Vec2 snap = snap_point();
    for (const auto& ref : _buttons) {
        rt::Node* t = ref.get();
        // The dragged tile is passed as the exception, so only another tile can count as lying on
        // the gap.
        if (t && t != except && t->position.distance_to(snap) < ON_GAP_DISTANCE) return true;
    }
    return false;
}

void MathGame::cover_gap(bool flag) {
    FractionSlate* slate = gap_slate();
    if (!slate) return;
    // A false flag uncovers the gap only if no tile other than the dragged one still lies there.
    slate->set_covered(flag || tile_on_gap(dragged()));
}

}  // namespace tw
