// math_game.cpp: the math game's entry, the apple row, dragging, answers, the finish and persisting.
// What the slots show and which examples an exercise takes are the boards' and ExerciseRules' job.
#include "screens/math/math_game.h"

#include <algorithm>
#include <cmath>

#include "core/math/exercise_rules.h"
#include "core/math/fraction_tables.h"
#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "core/math_widgets/fraction_board.h"
#include "core/math_widgets/math_progress.h"
#include "core/math_widgets/number_apple.h"
#include "core/math_widgets/whole_number_board.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/fx.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/layout_unit.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/system.h"
#include "screens/math/math_menu_parts.h"
#include "services/services.h"

namespace tw {

namespace {

constexpr float SNAP_DISTANCE = 1.5f * LAYOUT_UNIT;  // an apple this near the gap lands on it
constexpr float NEXT_SCALE = 0.8f;
// The counter stands in the board's top-left corner, left of the praise line: a tile lying on the
// right-hand gap of a fraction reaches up to the board's top edge and would hide it there.
constexpr rt::Vec2 PROGRESS_AT{-240.0f, -186.0f};
constexpr int Z_REST = 200;
constexpr int Z_DRAG = 300;
constexpr int Z_CELEBRATION = 450;
constexpr float HOME_DELAY = 0.03f;
// The praise line is written along the top of the board, right of the counter; long words in any language
// shrink to fit this box around its node.
constexpr rt::Rect MESSAGE_BOX{-180.0f, -26.0f, 360.0f, 52.0f};
// The finish: a big word of praise across the board, between the example and the apples, and bursts of
// stars over the board.
constexpr rt::Vec2 CELEBRATION_AT{0.0f, 84.0f};
constexpr float CELEBRATION_SCALE = 16.0f;
constexpr rt::Rect CELEBRATION_BOX{-470.0f, -70.0f, 940.0f, 140.0f};
constexpr rt::Color CELEBRATION_INK{1.0f, 0.86f, 0.3f, 1.0f};
constexpr rt::Color CELEBRATION_SHADOW{0.22f, 0.12f, 0.04f, 0.75f};
constexpr rt::Vec2 CELEBRATION_BURSTS[] = {{-330.0f, -40.0f}, {330.0f, -40.0f}, {-170.0f, 96.0f}, {170.0f, 96.0f}};

bool random_mode() {
    GameData* data = svc::data();
    return !data || data->random_cases != 0;
}

}  // namespace

MathGame::MathGame() : TkScreen("math_game") {
    TW_HANDLER(ButtonExampleOK);
    TW_HANDLER(ButtonNextExample);
    TW_HANDLER(ButtonExit);
}

MathGame::~MathGame() { persist(); }

bool MathGame::is_fraction() const { return _operation == FractionTables::OPERATION; }

int MathGame::total() const { return _board ? _board->total() : 0; }

const std::vector<MathExample>& MathGame::examples() const {
    static const std::vector<MathExample> none;
    auto* whole = dynamic_cast<const WholeNumberBoard*>(_board.get());
    return whole ? whole->examples() : none;
}

const std::vector<FractionCase>& MathGame::cases() const {
    static const std::vector<FractionCase> none;
    auto* fractions = dynamic_cast<const FractionBoard*>(_board.get());
    return fractions ? fractions->cases() : none;
}

int MathGame::close_var() const {
    auto* whole = dynamic_cast<const WholeNumberBoard*>(_board.get());
    return whole ? whole->close_var() : 1;
}

void MathGame::setup() {
    MathChoice choice = read_math_choice();
    _operation = choice.operation;
    _number = choice.number;
    if (GameData* data = svc::data()) data->read_order_mode(svc::prefs());

    set_operation_band_texts(*this, _operation);
    set_texts({{"ButtonOK", "labelButtonOK"}, {"ButtonNext", "labelButtonNextExample"}});
    set_text("ButtonMessage", "");

    TkNode* ok = node("ButtonOK");
    TkNode* next = node("ButtonNext");
    if (ok && next) {
        next->position = ok->position;
        next->scale = {NEXT_SCALE, NEXT_SCALE};
        next->sync_rest();
    }
    auto* counter = world->add<MathProgress>();
    counter->position = PROGRESS_AT;
    _progress = counter->ref();

    TkNode* form = node("ExampleForm");
    if (is_fraction()) _board = std::make_unique<FractionBoard>(form, _operation, _number);
    else _board = std::make_unique<WholeNumberBoard>(form, _operation, _number);
    build_exercise();
    if (next) next->set_active(false);
    if (total() == 0) {
        if (GameLog* log = svc::log()) log->error("Math", "no examples", {{"op", _operation}, {"number", _number}});
        return;
    }
    _board->setup();
    put_next_example();
    set_progress();
}

void MathGame::process(float dt) {
    // Frame times are finite and small, but a stored exercise may come back with any sum: keep it sane.
    if (std::isfinite(dt) && dt > 0.0f) _elapsed += dt;
}

// ---- building the exercise ----------------------------------------------------------------------------

void MathGame::build_exercise() {
    if (auto saved = MathSession::load_session(_operation, _number)) {
        _board->restore(*saved);
        _order = saved->order;
        _index = saved->done;
        _elapsed = saved->elapsed;
        _count_error = saved->errors;
        if (GameLog* log = svc::log())
            log->info("Math", "resume", {{"op", _operation}, {"number", _number}, {"done", _index}, {"total", total()}});
    } else {
        _board->build_fresh(random_mode());
        _order = ExerciseRules::presentation_order(total(), random_mode());
    }
    build_buttons();
}

void MathGame::build_buttons() {
    MathBoard::Row row = _board->row(random_mode());
    _row_scale = row.scale;
    _homes = row.homes;
    for (size_t i = 0; i < row.values.size() && i < row.homes.size(); ++i) {
        auto* b = world->add<NumberApple>(row.values[i], i < row.captions.size() ? row.captions[i] : "");
        b->z_index = Z_REST;
        b->z_relative = false;
        b->position = row.homes[i];
        b->scale = {row.scale, row.scale};
        _buttons.push_back(b->ref());
    }
}

// ---- the board ----------------------------------------------------------------------------------------

void MathGame::put_next_example() {
    if (_index < 0 || _index >= (int)_order.size()) return;
    _board->show(_order[(size_t)_index], random_mode());
    ++_index;
    _pending = -1;
    _on_gap = rt::NodeRef();
    set_text("ButtonMessage", "");
    send_buttons_home();
}

void MathGame::send_buttons_home() {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        rt::Node* b = _buttons[i].get();
        if (!b) continue;
        if (i < _homes.size()) b->position = _homes[i];
        b->rotation = 0.0f;
        b->z_index = Z_REST;
        Juice::rebase(b, {_row_scale, _row_scale});
        Juice::bounce_pop(b, HOME_DELAY * (float)i);
    }
    _board->set_covered(false);
}

void MathGame::send_home(NumberApple* apple) {
    auto it = std::find(_buttons.begin(), _buttons.end(), apple->ref());
    size_t i = (size_t)(it - _buttons.begin());
    apple->z_index = Z_REST;
    Juice::rebase(apple, {_row_scale, _row_scale});
    if (i < _homes.size()) Juice::put_back(apple, _homes[i]);
}

void MathGame::free_gap() {
    NumberApple* apple = on_gap();
    _on_gap = rt::NodeRef();
    _pending = -1;
    if (apple) send_home(apple);
    _board->set_covered(dragged() && near_gap(dragged()));
}

int MathGame::expected() const { return _board ? _board->expected() : -1; }

int MathGame::solved_count() const {
    if (_is_end) return total();
    if (_is_success) return _index;
    return std::max(_index - 1, 0);
}

TkNode* MathGame::checked_slot() const { return _board ? _board->gap_slot() : nullptr; }

FractionSlate* MathGame::gap_slate() const {
    auto* fractions = dynamic_cast<const FractionBoard*>(_board.get());
    return fractions ? fractions->gap_slate() : nullptr;
}

MathProgress* MathGame::progress() const { return _progress.as<MathProgress>(); }
NumberApple* MathGame::on_gap() const { return _on_gap.as<NumberApple>(); }
BmLabel* MathGame::celebration() const { return _celebration.as<BmLabel>(); }

std::vector<NumberApple*> MathGame::number_buttons() const {
    std::vector<NumberApple*> out;
    for (const auto& ref : _buttons)
        if (auto* b = ref.as<NumberApple>()) out.push_back(b);
    return out;
}

void MathGame::set_progress() {
    if (MathProgress* p = progress()) p->set_counts(solved_count(), (int)_order.size());
}

// ---- answers ------------------------------------------------------------------------------------------

void MathGame::ButtonExampleOK() {
    if (_pending < 0) return;
    int value = _pending;
    _pending = -1;
    check_answer(value);
}

void MathGame::show_message(const char* list_key) {
    TkNode* message = node("ButtonMessage");
    set_text("ButtonMessage", random_list_entry(list_key));
    if (message && message->find_label()) message->find_label()->fit_to_box(MESSAGE_BOX, {0, 0});
    if (message) Juice::pop_in(message);
}

void MathGame::check_answer(int value) {
    if (_is_end || _is_success) return;
    int want = expected();
    _is_success = want == value;
    if (GameLog* log = svc::log()) log->math_answer(_is_success, want, value);
    if (!_is_success) {
        play_sound("fail");
        show_message("sErrorMessage");
        Juice::shake(node("ExampleForm"));
        ++_count_error;
        // The wrong apple goes back to the row, so the board never shows an answer OK no longer judges.
        free_gap();
        return;
    }
    bool last = _index >= total();
    play_sound(last ? "win" : "star");
    _board->reveal(value);
    Fx::good_fill(world, snap_point(), rt::Color::white(), 400);
    show_message("sGoodMessage");
    if (TkNode* ok = node("ButtonOK")) ok->set_active(false);
    if (TkNode* next = node("ButtonNext")) {
        next->set_active(true);
        Juice::pop_in(next);
    }
    if (last) {
        set_text("ButtonNext", text_or_key("labelButtonEnd"));
        _is_end = true;
        MathResults::append(_operation, _number, _elapsed, _count_error);
        MathSession::clear(_operation, _number);
        celebrate();
    } else {
        persist();
    }
    set_progress();
}

void MathGame::celebrate() {
    const rt::Color colours[] = {{1.0f, 0.86f, 0.3f, 1.0f}, {1.0f, 0.55f, 0.6f, 1.0f},
                                 {0.55f, 0.9f, 0.45f, 1.0f}, {0.5f, 0.8f, 1.0f, 1.0f}};
    for (size_t i = 0; i < std::size(CELEBRATION_BURSTS); ++i)
        Fx::good_fill(world, CELEBRATION_BURSTS[i], colours[i % std::size(colours)], Z_CELEBRATION - 1);
    auto make_word = [](rt::Node* parent, const char* name, rt::Color ink) {
        BmLabel* word = BmLabel::add_to(parent, name, "game_font_bold_50", CELEBRATION_SCALE, 4, ink);
        word->set_text(text_or_key("labelPaintWellDone"));
        word->fit_to_box(CELEBRATION_BOX, {0, 0}, 0.0f);
        return word;
    };
    BmLabel* word = make_word(world, "Celebration", CELEBRATION_INK);
    word->position = CELEBRATION_AT;
    word->z_index = Z_CELEBRATION;
    word->z_relative = false;
    // A dark copy just below keeps the word readable over the chalk, the frame and the grass alike.
    BmLabel* shadow = make_word(word, "Shadow", CELEBRATION_SHADOW);
    shadow->position = {3.0f, 5.0f};
    shadow->z_index = -1;
    Juice::pop_in(word);
    _celebration = word->ref();
}

void MathGame::ButtonNextExample() {
    if (_is_end) {
        go_to("MathSelectNumber");
        return;
    }
    if (!_is_success) return;
    _is_success = false;
    if (TkNode* next = node("ButtonNext")) next->set_active(false);
    if (TkNode* ok = node("ButtonOK")) ok->set_active(true);
    put_next_example();
}

void MathGame::ButtonExit() {
    persist();
    go_to("MathSelectNumber");
}

void MathGame::persist() {
    if (_is_end || total() == 0 || _order.empty()) return;
    _board->store(_order, solved_count(), _elapsed, _count_error);
}

// ---- dragging -----------------------------------------------------------------------------------------

NumberApple* MathGame::dragged() const { return _dragged.as<NumberApple>(); }

rt::Vec2 MathGame::snap_point() const {
    // Slots and slates sit under the example form; apples and bursts live in the world: one space for all.
    if (!_board || !world) return {NAN, NAN};
    return _board->snap_point(*world);
}

bool MathGame::near_gap(const rt::Node* button) const {
    rt::Vec2 snap = snap_point();
    if (std::isnan(snap.x)) return false;
    return button->position.distance_to(snap) < SNAP_DISTANCE;
}

void MathGame::input(rt::InputEvent& ev) {
    TkScreen::input(ev);
    if (!world || ev.type == rt::InputType::Key) return;
    rt::Vec2 at = world->to_local(ev.position);
    if (ev.type == rt::InputType::PointerDown) press(at);
    else if (ev.type == rt::InputType::PointerMotion && dragged()) drag(at);
    else if (ev.type == rt::InputType::PointerUp && dragged()) drop();
}

void MathGame::press(rt::Vec2 world_point) {
    // A drag whose release never came (the window lost the pointer) ends here, as a release would.
    if (dragged()) drop();
    // While the praise shows, the right apple stays on the gap: nothing may be laid over it.
    if (_is_success || _is_end) return;
    rt::Vec2 global = world->to_global(world_point);
    NumberApple* hit = nullptr;
    for (const auto& ref : _buttons)  // the last one hit lies on top
        if (auto* b = ref.as<NumberApple>(); b && b->hit(global)) hit = b;
    if (!hit) return;
    _dragged = hit->ref();
    if (hit == on_gap()) {  // lifted off the gap: nothing is armed any more
        _on_gap = rt::NodeRef();
        _pending = -1;
    }
    hit->z_index = Z_DRAG;
    Juice::rebase(hit, {_row_scale, _row_scale});
    _board->set_covered(on_gap() != nullptr);
    play_sound_varied("move");
    Juice::pick_up(hit);
}

void MathGame::drag(rt::Vec2 world_point) {
    NumberApple* b = dragged();
    b->position = world_point;
    bool near = near_gap(b);
    if (near) b->position = snap_point();
    _board->set_covered(near || on_gap());
}

void MathGame::drop() {
    NumberApple* b = dragged();
    _dragged = rt::NodeRef();
    if (near_gap(b)) {
        // One apple on the gap at a time: the one lying there goes back to the row.
        if (NumberApple* before = on_gap(); before && before != b) send_home(before);
        b->z_index = _board->z_on_gap();
        Juice::rebase(b, rt::Vec2{1.0f, 1.0f} * _board->scale_on_gap(_row_scale));
        b->position = snap_point();
        _on_gap = b->ref();
        _pending = b->value();
        play_sound("key");
        Juice::land(b);
    } else {
        // Released anywhere else, over a button or outside the view, it goes home.
        play_sound_varied("move");
        send_home(b);
    }
    _board->set_covered(on_gap() != nullptr);
}

}  // namespace tw
