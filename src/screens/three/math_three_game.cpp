// math_three_game.cpp: entry, dealing a case, dragging tiles, checking a line, Next and the way back.
#include "screens/three/math_three_game.h"

#include "core/math/example_tables.h"
#include "core/math/math_example.h"
#include "core/math_widgets/math_progress.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/fx.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/system.h"
#include "screens/three/math_three_select_number.h"
#include "screens/three/three_screen_parts.h"
#include "services/loc/loc.h"
#include "services/services.h"

namespace tw {

namespace {

constexpr int LINE_COUNT = 4;  // the blackboard's lines "Example1" .. "Example4"
// Depth of the tile being dragged, above everything of the screen.
constexpr int DRAG_Z = 400;
const TkScreen::TextKey TEXTS[] = {{"ButtonExit", "labelButtonBack"},
                                    {"PanelUp", "labelThreeTitle1"},
                                    {"ButtonOK", "labelButtonOK"},
                                    {"ButtonNext", "labelButtonNextExample"},
                                    {"Hint", "labelThreeDragHint"}};

// Room of the hint, in world coordinates: the column beside the blackboard.
constexpr rt::Rect HINT_BOX = {236.0f, -280.0f, 268.0f, 290.0f};
// The count's top right corner, inside the blackboard's frame, right of the centred lines.
constexpr rt::Vec2 PROGRESS_AT = {166.0f, -268.0f};
constexpr float PROGRESS_SCALE = 4.6f;  // larger than the math game's: this board has room in its corner
// The praise word: big and warm, centred in the hint's column.
constexpr rt::Rect PRAISE_BOX = {240.0f, -230.0f, 260.0f, 170.0f};
constexpr float PRAISE_SCALE = 7.5f;
constexpr rt::Color PRAISE_COLOR{0.91f, 0.36f, 0.07f, 1.0f};

}  // namespace

MathThreeGame::MathThreeGame() : TkScreen("math_three_game") {
    TW_HANDLER(ButtonExampleOK);
    TW_HANDLER(ButtonNextExample);
    TW_HANDLER(ButtonExit);
}

void MathThreeGame::setup() {
    set_texts(TEXTS);
    three::fit_in_world_box(*this, "PanelUp", three::TITLE_BOX);
    three::fit_in_world_box(*this, "Hint", HINT_BOX);
    collect_nodes();
    add_feedback_nodes();

    Prefs* prefs = svc::prefs();
    _cases = &FactFamilies::table_for(prefs ? prefs->get_int(MathThreeSelectNumber::PREF_RANGE, 10) : 10);
    _order = ExampleTables::shuffled_indices((int)_cases->size());
    _case_index = 0;

    reset_case();
    if (TkNode* next = node("ButtonNext")) next->set_active(false);
    if (TkNode* ok = node("ButtonOK")) ok->set_active(true);
}

// Takes the tiles, slots and blackboard lines into their fixed places and reports each missing node
// once, here, so play goes on with what the layout has.
void MathThreeGame::collect_nodes() {
    std::vector<std::string> missing = _board.collect(node("ExampleMove"), node("ExampleForm"));
    TkNode* board = node("ExampleString");
    _lines.clear();
    for (int i = 1; i <= LINE_COUNT; ++i) {
        std::string name = "Example" + std::to_string(i);
        TkNode* n = find_tk_node(board, name, false);
        _lines.push_back(n && n->find_label() ? n->ref() : rt::NodeRef());
        if (!n || !n->find_label()) missing.push_back(name);
    }
    for (int i = 0; i < TileBoard::TILE_COUNT; ++i)
        if (TkNode* t = _board.tile(i); t && !t->find_label()) missing.push_back(std::string(TileBoard::TILE_NAMES[(size_t)i]) + "/Label");
    if (GameLog* log = svc::log())
        for (const auto& name : missing) log->warning("Scene", "missing node " + name, {{"screen", layout_name}});
}

void MathThreeGame::set_line(int index, const std::string& text) {
    if (auto* n = _lines[(size_t)index].as<TkNode>())
        if (BmLabel* l = n->find_label()) l->set_text(text);
}

// The count of finished families in the board's corner and the praise word, hidden until a family is done.
void MathThreeGame::add_feedback_nodes() {
    auto* progress = world->add<MathProgress>("Progress");
    progress->position = PROGRESS_AT;
    progress->label()->set_text_scale(PROGRESS_SCALE);
    progress->label()->authored_scale = PROGRESS_SCALE;
    _progress = progress->ref();
    BmLabel* word = BmLabel::add_to(world, "Praise", "game_font_bold_50", PRAISE_SCALE, 4, PRAISE_COLOR);
    word->position = {PRAISE_BOX.x + PRAISE_BOX.w / 2.0f, PRAISE_BOX.y + PRAISE_BOX.h / 2.0f};
    word->visible = false;
    _praise = word->ref();
}

// Rewrites the count; `pop` bounces it, as when a family has just been finished.
void MathThreeGame::show_progress(bool pop) {
    auto* p = _progress.as<MathProgress>();
    if (!p) return;
    p->set_counts(solved_count(), (int)_order.size());
    if (pop) Juice::bounce_pop(p->label());
}

// Shows a random word of praise in the hint's place, or the hint again.
void MathThreeGame::praise(bool on) {
    auto* word = _praise.as<BmLabel>();
    if (TkNode* hint = node("Hint")) hint->visible = !on;
    if (!word) return;
    word->visible = on;
    if (!on) return;
    word->set_text(random_list_entry("sGoodMessage"));
    word->fit_to_box(PRAISE_BOX, word->position, 0.0f);
    Juice::pop_in(word);
}

// The tiles of a line that is wrong or already written go back to where they were dealt.
void MathThreeGame::send_line_back() {
    for (int tile : _board.tiles_on_slots())
        if (TkNode* t = _board.tile(tile)) three::shake_back(t, _board.dealt_place(tile));
}

void MathThreeGame::reset_case() {
    _solved_here = false;
    _found.clear();
    praise(false);
    show_progress(false);
    for (int i = 0; i < LINE_COUNT; ++i) set_line(i, "");

    const FactFamily& family = current_case();
    for (int i = 0; i < TileBoard::NUMBER_COUNT; ++i)
        if (TkNode* t = _board.tile(i)) t->set_text(std::to_string(family.triple[(size_t)i]));
    const auto& shuffles = FactFamilies::SHUFFLES;
    _board.deal(shuffles[(size_t)rt::sys::rng().randi_range(0, (int)shuffles.size() - 1)]);

    for (int i = 0; i < TileBoard::TILE_COUNT; ++i) {
        TkNode* t = _board.tile(i);
        if (!t) continue;
        t->rotation = 0.0f;
        Juice::bounce_pop(t, 0.04f * (float)i);
    }
}

void MathThreeGame::input(rt::InputEvent& ev) {
    TkScreen::input(ev);
    if (ev.consumed) return;
    switch (ev.type) {
    case rt::InputType::PointerDown:
        if (_drag < 0) {
            int t = _board.tile_at(ev.position);
            if (t >= 0) pick_up(t);
        }
        break;
    case rt::InputType::PointerMotion:
        if (_drag >= 0) drag_to(ev.position);
        break;
    case rt::InputType::PointerUp:
        if (_drag >= 0) drop();
        break;
    default:
        break;
    }
}

void MathThreeGame::pick_up(int tile) {
    TkNode* t = _board.tile(tile);
    if (!t) return;
    _drag = tile;
    _drag_origin = t->position;
    t->z_index = DRAG_Z;
    t->z_relative = false;
    play_sound_varied("move", 0.06f);
    Juice::pick_up(t);
}

void MathThreeGame::drag_to(rt::Vec2 at) {
    TkNode* t = _board.tile(_drag);
    if (!t) return;
    // The tile's centre follows the pointer itself, not the point it was grabbed at, and jumps onto a
    // slot as soon as it comes near enough.
    t->set_global_position(at);
    int target = _board.snap_target(_drag);
    if (target >= 0) _board.put_on_slot(_drag, target);
}

void MathThreeGame::drop() {
    int tile = _drag;
    _drag = -1;
    TkNode* t = _board.tile(tile);
    if (!t) return;
    t->z_index = 0;
    t->z_relative = true;
    TileBoard::Drop d = _board.settle(tile, _drag_origin);
    if (d.slot < 0) {  // released away from every slot, over a button or outside the view: back to the row
        play_sound_varied("move", 0.06f);
        Juice::put_back(t, _board.dealt_place(tile));
        return;
    }
    if (TkNode* other = _board.tile(d.displaced)) Juice::land(other);
    play_sound("key");
    Juice::land(t);
}

void MathThreeGame::ButtonExampleOK() {
    if (!_board.has_all_slots()) return;
    std::string line = _board.line();
    const FactFamily& family = current_case();
    if (!family.has_line(line) || _found.count(line)) {
        play_sound("error");
        send_line_back();
        return;
    }
    if (GameLog* log = svc::log()) log->debug("Math", "triplet found", {{"example", line}});
    _found.insert(line);
    for (int i = 0; i < LINE_COUNT; ++i) {
        auto* n = _lines[(size_t)i].as<TkNode>();
        if (!n || !n->find_label()->text().empty()) continue;
        set_line(i, line_as_read(line));
        Juice::pop_in(n);
        break;
    }
    if (_found.size() < family.lines.size()) {
        play_sound("coin");
        return;
    }
    _solved_here = true;
    play_sound("win");
    show_progress(true);
    praise(true);
    // A shower of stars over the finished board.
    if (TkNode* board = node("ExampleString")) Fx::good_fill(board->parent(), board->position, rt::Color::white());
    if (TkNode* next = node("ButtonNext")) {
        next->set_active(true);
        Juice::pop_in(next);
        if (_case_index + 1 >= (int)_order.size()) next->set_text(text_or_key("labelButtonEnd"));
    }
    if (TkNode* ok = node("ButtonOK")) ok->set_active(false);
}

void MathThreeGame::ButtonNextExample() {
    if (!_solved_here) return;
    if (TkNode* next = node("ButtonNext")) next->set_active(false);
    if (TkNode* ok = node("ButtonOK")) ok->set_active(true);
    if (_case_index + 1 >= (int)_order.size()) {
        go_to("StartScene");
        return;
    }
    ++_case_index;
    reset_case();
}

void MathThreeGame::ButtonExit() { go_to("MathThreeSelectNumber"); }

}  // namespace tw
