// math_game.cpp: the math game's entry, whole-number examples, dragging, answers and persisting. The
// fraction board's own steps are in math_game_fractions.cpp.
#include "screens/math_game.h"

#include <algorithm>
#include <cmath>

#include "core/math/example_tables.h"
#include "core/math/fraction_slate.h"
#include "core/math/fraction_tables.h"
#include "core/math/math_menu_parts.h"
#include "core/math/math_progress.h"
#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "core/math/number_apple.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/fx.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"
#include "services/audio/audio.h"
#include "services/services.h"

namespace tw {

namespace {

// In the order of a, b and c, so SLOTS[_close_var - 1] is the slot of the hidden number:
// _close_var runs from 1 to 3.
constexpr const char* SLOTS[3] = {"A", "B", "C"};
constexpr float HOME_DELAY = 0.03f;
// The praise line is written along the top of the board, left of the counter; long words in any language
// shrink to fit this box around its node.
constexpr rt::Rect MESSAGE_BOX{-220.0f, -26.0f, 440.0f, 52.0f};

// The drawn sets of mixed addition and subtraction: their pool and how many examples one run takes.
struct DrawnPool {
    // Matched against _number; a number outside the list gets no examples.
    int number;
    const char* table;
    // An upper limit: a pool with fewer examples gives a shorter run.
    int count;
};
constexpr DrawnPool ADDSUB_POOLS[] = {{110, "sExampleArray_Random_110", 20},     {120, "sExampleArray_Random_120", 20},
                                      {220, "sExampleArray_Random_220", 30},     {1000, "sExampleArray_Random_1000", 20},
                                      {10000, "sExampleArray_Random_10000", 20}, {10001, "sExampleArray_Random_10001", 20}};
// These two are values of _number, not amounts. Besides the table they decide which number
// choose_gap may hide and which buttons are offered.
constexpr int MUL_DRAWN = 320;
constexpr int DIV_DRAWN = 420;
constexpr int DRAWN_COUNT = 20;
constexpr int SMALL = 10;  // the largest value the mixed sets' buttons offer

bool is_swapping_set(int number) { return number == 1000 || number == 10000 || number == 10001; }

// An example of the swapping sets can be asked only when one of its numbers is on the 0..10 buttons.
bool answerable(const MathExample& e) { return e.a <= SMALL || e.b <= SMALL || e.c <= SMALL; }

// The first `count` of a random permutation of the pool, in that order.
std::vector<MathExample> draw_from(const std::vector<MathExample>& pool, int count) {
    // Examples are copied out of the pool, so the swaps choose_gap makes later touch only this
    // run. A pool of 15 with count 20 yields 15.
    std::vector<MathExample> out;
    std::vector<int> idx = ExampleTables::shuffled_indices((int)pool.size());
    for (int i = 0; i < (int)idx.size() && i < count; ++i) out.push_back(pool[idx[i]]);
    return out;
}

Audio* audio() { return svc::audio(); }

void play(const char* sound) {
    if (Audio* a = audio()) a->play(sound);
}

void play_varied(const char* sound) {
    if (Audio* a = audio()) a->play_varied(sound);
}

// Without game data the order counts as random.
bool random_mode() {
    GameData* data = svc::data();
    return !data || data->random_cases != 0;
}

// A random line of a localized list; empty when there is no localization or the list has no
// entries. Both bounds of randi_range are included, hence size - 1.
std::string random_entry(const char* key) {
    Loc* loc = svc::loc();
    if (!loc) return "";
    std::vector<std::string> items = loc->list(key);
    if (items.empty()) return "";
    return items[rt::sys::rng().randi_range(0, (int)items.size() - 1)];
}

}  // namespace

MathGame::MathGame() : TkScreen("math_game") {
    TW_HANDLER(ButtonExampleOK);
    TW_HANDLER(ButtonNextExample);
    TW_HANDLER(ButtonExit);
}

// Covers every way of leaving that does not pass through ButtonExit. After a finished run
// persist() returns at once, so nothing is written back.
MathGame::~MathGame() { persist(); }

bool MathGame::is_fraction() const { return _operation == FractionTables::OPERATION; }

// Only one of the two lists is in use, depending on the operation. Zero means there is nothing to
// play.
int MathGame::total() const { return (int)(is_fraction() ? _cases.size() : _examples.size()); }

void MathGame::setup() {
    fit_math_backgrounds(*this);
    Prefs* prefs = svc::prefs();
    _operation = prefs ? prefs->get_string("selectedOperation", "Add") : "Add";
    // The stored value has 64 bits; clamping first keeps the cast to int from changing it into an
    // unrelated number.
    _number = prefs ? (int)std::clamp<int64_t>(prefs->get_int("selectedNumber", 10), INT32_MIN, INT32_MAX) : 10;
    // Must come before build_exercise: the order of the examples and of the buttons both depend on
    // random_mode().
    if (GameData* data = svc::data()) data->read_order_mode(prefs);
    // A stored number left from another operation may be no fraction code, so the first known code
    // takes its place.
    if (is_fraction() && !FractionTables::is_fraction_number(_number)) _number = FractionTables::first_code();

    set_text("ButtonExit", text_or_key("labelButtonBack"));
    set_text("PanelUp", text_or_key("labelTrainingTitle1"));
    set_text("TextMeshDiff", flat_text_or_key(operation_title_key(_operation)));
    set_text("ButtonOK", text_or_key("labelButtonOK"));
    set_text("ButtonNext", text_or_key("labelButtonNextExample"));
    set_text("ButtonMessage", "");

    TkNode* ok = node("ButtonOK");
    TkNode* next = node("ButtonNext");
    // OK and Next are shown by turns, so they share one place. The rest pose is synced after both
    // position and scale have been changed.
    if (ok && next) {
        next->position = ok->position;
        next->scale = {NEXT_SCALE, NEXT_SCALE};
        next->sync_rest();
    }
    auto* counter = world->add<MathProgress>();
    counter->position = PROGRESS_AT;
    _progress = counter->ref();

    build_exercise();
    if (next) next->set_active(false);
    // The screen stays open with an empty board and a working exit; persist() stores nothing when
    // total() is zero.
    if (total() == 0) {
        if (GameLog* log = svc::log()) log->error("Math", "no examples", {{"op", _operation}, {"number", _number}});
        return;
    }
    // The fraction board has to stand before the first case is put on it, and the counter is set
    // last because solved_count() relies on the _index that put_next_example() advances.
    if (is_fraction()) setup_fraction_board();
    put_next_example();
    set_progress();
}

void MathGame::on_resize() { fit_math_backgrounds(*this); }

// The clock also runs while a solved example waits for Next; the result takes its value at the
// last right answer.
void MathGame::process(float dt) {
    // Frame times are finite and small, but a stored exercise may come back with any sum: keep it sane.
    if (std::isfinite(dt) && dt > 0.0f) _elapsed += dt;
}

// ---- building the exercise ----------------------------------------------------------------------------

void MathGame::build_exercise() {
    // A waiting run is taken up with its own examples and order, so make_order() is skipped even
    // if the order mode has changed since. The buttons are not stored and are built anew for the
    // current mode.
    if (auto saved = MathSession::load_session(_operation, _number)) {
        _examples = saved->examples;
        _cases = saved->cases;
        _order = saved->order;
        // The count of solved examples is also the position of the first unsolved one: with 3
        // done, _order[3] comes next. An example left unsolved is asked again, with a newly chosen
        // gap.
        _index = saved->done;
        _elapsed = saved->elapsed;
        _count_error = saved->errors;
        if (GameLog* log = svc::log())
            log->info("Math", "resume", {{"op", _operation}, {"number", _number}, {"done", _index}, {"total", total()}});
        if (is_fraction()) build_buttons({}, fraction_tiles());
        else build_buttons(button_list());
        return;
    }
    if (is_fraction()) build_fraction_exercise();
    else build_whole_exercise();
    // Needs the examples or cases in place, since it orders as many indices as total() reports.
    make_order();
    if (is_fraction()) build_buttons({}, fraction_tiles());
    else build_buttons(button_list());
}

// Fills _examples from the table that belongs to the operation and number. A combination matching
// no branch leaves it empty, which setup() logs as an error.
void MathGame::build_whole_exercise() {
    const std::string& op = _operation;
    if (op == "AddSub") {
        for (const DrawnPool& p : ADDSUB_POOLS) {
            if (p.number != _number) continue;
            std::vector<MathExample> pool = ExampleTables::examples(p.table);
            // Filtering happens before the draw, so unanswerable examples do not use up places in
            // the run. For instance 40 + 30 = 70 goes, since no button offers any of its numbers,
            // while 40 + 5 = 45 stays.
            if (is_swapping_set(_number)) {
                size_t before = pool.size();
                std::erase_if(pool, [](const MathExample& e) { return !answerable(e); });
                if (pool.size() != before)
                    if (GameLog* log = svc::log())
                        log->warning("Math", "examples without a gap the buttons answer skipped",
                                     {{"table", p.table}, {"skipped", (int)(before - pool.size())}});
            }
            _examples = draw_from(pool, p.count);
        }
    } else if (op == "Add" || op == "Sub") {
        // The table name is put together from the choice: Add with 7 reads sExampleArray_Add_7.
        _examples = ExampleTables::examples("sExampleArray_" + op + "_" + std::to_string(_number));
    } else if (op == "Mul") {
        if (_number == MUL_DRAWN) _examples = draw_from(ExampleTables::examples("sExampleArray_Random_Mul_320"), DRAWN_COUNT);
        else _examples = ExampleTables::examples("sExampleArray_Mul_" + std::to_string(_number));
    } else if (op == "Div") {
        if (_number == DIV_DRAWN) _examples = draw_from(ExampleTables::examples("sExampleArray_Random_Div_420"), DRAWN_COUNT);
        else _examples = ExampleTables::examples("sExampleArray_Div_" + std::to_string(_number));
    }
}

// _order holds indices into _examples or _cases, which stay where they are. In fixed order three
// examples give 0, 1, 2.
void MathGame::make_order() {
    int n = total();
    if (random_mode()) {
        _order = ExampleTables::shuffled_indices(n);
    } else {
        _order.resize(n);
        for (int i = 0; i < n; ++i) _order[i] = i;
    }
}

std::vector<int> MathGame::button_list() const {
    const std::string& op = _operation;
    std::string key;
    if (op == "AddSub") {
        // Only the drawn sets have examples; any other number gets no buttons either.
        bool drawn = std::any_of(std::begin(ADDSUB_POOLS), std::end(ADDSUB_POOLS),
                                 [this](const DrawnPool& p) { return p.number == _number; });
        if (drawn) key = "sButtonList_Add_To_10";
    }
    else if (op == "Add") key = _number <= SMALL ? "sButtonList_Add_To_10" : "sButtonList_Add_From_10";
    else if (op == "Sub") key = _number <= SMALL ? "sButtonList_Sub_To_10" : "sButtonList_Sub_From_10";
    else if (op == "Mul") key = _number == MUL_DRAWN ? "sButtonList_Mul_Div" : "sButtonList_Mul_" + std::to_string(_number);
    else if (op == "Div") key = _number == DIV_DRAWN ? "sButtonList_Mul_Div" : "sButtonList_Div";
    if (key.empty()) return {};
    std::vector<int> values = ExampleTables::button_values(key);
    // Only the multiplication sets of a single number get their buttons mixed, and only in random
    // mode; other lists keep the order of their table.
    if (op == "Mul" && _number != MUL_DRAWN && random_mode()) {
        std::vector<int> idx = ExampleTables::shuffled_indices((int)values.size());
        std::vector<int> mixed;
        for (int i : idx) mixed.push_back(values[i]);
        values = mixed;
    }
    return values;
}

// Captions take precedence: when there are some, fraction tiles are built and `values` is ignored.
// Otherwise each value gets a plain apple in a row.
void MathGame::build_buttons(const std::vector<int>& values, const std::vector<std::string>& captions) {
    if (!captions.empty()) {
        std::vector<int> tile_values;
        // The number at the start of the caption becomes the tile's value, which check_answer
        // compares with the missing numerator; "12" gives 12.
        for (const std::string& c : captions) tile_values.push_back(std::atoi(c.c_str()));
        for (size_t i = 0; i < captions.size(); ++i) {
            auto* tile = world->add<NumberApple>(tile_values[i], captions[i]);
            tile->z_index = Z_REST;
            tile->z_relative = false;
            _buttons.push_back(tile->ref());
        }
        // Called once all tiles are in _buttons; their places are not computed here as they are
        // for the apples below.
        layout_tile_row();
        return;
    }
    // Eleven or more buttons use the other spacing; exactly ten still use STEP_FEW.
    float step = values.size() > 10 ? STEP_MANY : STEP_FEW;
    for (size_t i = 0; i < values.size(); ++i) {
        auto* b = world->add<NumberApple>(values[i]);
        b->z_index = Z_REST;
        b->z_relative = false;
        b->position = ROW_START + rt::Vec2{step * (float)i, 0.0f};
        // _homes runs parallel to _buttons: send_buttons_home() finds a button's place by the same
        // index.
        _homes.push_back(b->position);
        _buttons.push_back(b->ref());
    }
    _row_scale = 1.0f;
}

// ---- the board ----------------------------------------------------------------------------------------

void MathGame::put_next_example() {
    // Past the last example, or with an empty order, the board stays as it is.
    if (_index < 0 || _index >= (int)_order.size()) return;
    if (is_fraction()) put_fraction_case();
    else put_whole_example();
    // From here on _index is one past the example on the board. expected() and solved_count()
    // subtract one for that reason, and the last example is on the board when _index equals
    // total().
    ++_index;
    // An apple laid down for the previous example must not count as an answer to this one.
    _pending = -1;
    set_text("ButtonMessage", "");
    send_buttons_home();
}

// Picks which of a, b and c is hidden (1, 2 or 3) and may reorder the example in place.
void MathGame::choose_gap(MathExample& e) {
    int gap = rt::sys::rng().randi_range(1, 3);
    // The first rules keep the sum of an addition and the first number of a subtraction visible. A
    // roll of 3 on "+" becomes 1, so a is hidden in two of three cases and b in one.
    if (e.op == "+" && gap == 3) gap = 1;
    if (e.op == "-" && gap == 1) gap = 2;
    // Sets of a single number always ask for the result. The drawn sets do the reverse: they never
    // hide the product or the dividend.
    if (e.op == "*" && _number != MUL_DRAWN) gap = 3;
    if (e.op == ":" && _number != DIV_DRAWN) gap = 3;
    if (e.op == "*" && _number == MUL_DRAWN && gap == 3) gap = 1;
    if (e.op == ":" && _number == DIV_DRAWN && gap == 1) gap = 2;
    // Here the gap must be a number the buttons offer, so the rolled gap is overridden. The swaps
    // keep the example true: 45 - 40 = 5 may turn into 45 - 5 = 40.
    if (_operation == "AddSub" && is_swapping_set(_number)) {
        if (e.op == "+" && rt::sys::rng().randf() < 0.5f) std::swap(e.a, e.b);
        if (e.op == "-" && rt::sys::rng().randf() < 0.5f) std::swap(e.b, e.c);
        // The last match wins: 45 - 40 = 5 hides c, its swapped form 45 - 5 = 40 hides b, and 7 +
        // 5 = 12 hides b although a would do too.
        if (e.a <= SMALL) gap = 1;
        if (e.b <= SMALL) gap = 2;
        if (e.c <= SMALL) gap = 3;
    }
    _close_var = gap;
}

void MathGame::put_whole_example() {
    // A reference on purpose: a swap made by choose_gap stays in _examples, where expected() looks
    // up the answer and persist() stores it.
    MathExample& e = _examples[_order[_index]];
    choose_gap(e);
    const int values[3] = {e.a, e.b, e.c};
    for (int i = 0; i < 3; ++i) {
        TkNode* slot = find_tk_node(node("ExampleForm"), SLOTS[i]);
        if (!slot) continue;
        // The previous example hid the apple of its own gap, so every slot is made visible again
        // before the new gap is chosen.
        if (slot->spr) slot->spr->visible = true;
        slot->set_text(std::to_string(values[i]));
        // The dashed outline marks the gap where the hidden apple stood.
        if (TkNode* hole = find_tk_node(slot, "Hole", false)) hole->set_active(i == _close_var - 1);
    }
    set_text("Operaion", operator_sign(e.op));
    TkNode* gap = find_tk_node(node("ExampleForm"), SLOTS[_close_var - 1]);
    if (gap) {
        gap->set_text("?");
        if (gap->spr) gap->spr->visible = false;
    }
    // With no slot the reference is empty; snap_point() then reports no gap and nothing can be
    // dropped on it.
    _checked_slot = gap ? gap->ref() : rt::NodeRef();
}

void MathGame::send_buttons_home() {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        rt::Node* b = _buttons[i].get();
        if (!b) continue;
        if (i < _homes.size()) b->position = _homes[i];
        b->rotation = 0.0f;
        b->z_index = Z_REST;
        // A fraction tile dropped on the gap was given another base scale; the pop has to start
        // from the row's scale again.
        Juice::rebase(b, {_row_scale, _row_scale});
        // The buttons pop one after another: the tenth starts 0.27 after the first.
        Juice::bounce_pop(b, HOME_DELAY * (float)i);
    }
    if (is_fraction()) cover_gap(false);
}

// The right value for the example on the board, or -1 while there is none. With _index at 4 it
// reads _order[3], and from that item the hidden number or the numerator of the gap's term.
int MathGame::expected() const {
    if (_index <= 0 || _index > (int)_order.size()) return -1;
    int item = _order[_index - 1];
    if (is_fraction()) return _cases[item].terms[_gap_term].numerator;
    return _examples[item].value_at(_close_var);
}

// The example on the board counts only once it is solved: with _index at 4 this is 3 before the
// right answer and 4 after it.
int MathGame::solved_count() const {
    if (_is_end) return total();
    if (_is_success) return _index;
    return std::max(_index - 1, 0);
}

TkNode* MathGame::checked_slot() const { return _checked_slot.as<TkNode>(); }
FractionSlate* MathGame::gap_slate() const { return _gap_slate.as<FractionSlate>(); }
MathProgress* MathGame::progress() const { return _progress.as<MathProgress>(); }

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
    // A negative _pending means no answer is waiting. It is cleared before the check, so pressing
    // OK twice counts a wrong answer only once; the apple must be dropped again for another try.
    if (_pending < 0) return;
    int value = _pending;
    _pending = -1;
    check_answer(value);
}

void MathGame::check_answer(int value) {
    // A solved example takes no further answers until Next, so a run is recorded only once.
    if (_is_end || _is_success) return;
    int want = expected();
    _is_success = want == value;
    if (GameLog* log = svc::log()) log->math_answer(_is_success, want, value);
    TkNode* message = node("ButtonMessage");
    if (!_is_success) {
        play("fail");
        set_text("ButtonMessage", random_entry("sErrorMessage"));
        if (message && message->find_label()) message->find_label()->fit_to_box(MESSAGE_BOX, {0, 0});
        if (message) Juice::pop_in(message);
        Juice::shake(node("ExampleForm"));
        // Not stored right away: the new count is saved with the next right answer or on leaving.
        // The example stays on the board for another try.
        ++_count_error;
        return;
    }
    // _index has already moved past this example, so in a run of 20 the last one is answered with
    // _index at 20.
    bool last = _index >= total();
    play(last ? "win" : "star");
    if (is_fraction())
        if (FractionSlate* slate = gap_slate()) slate->reveal(value);
    Fx::good_fill(world, snap_point(), rt::Color::white(), 400);
    set_text("ButtonMessage", random_entry("sGoodMessage"));
    if (message && message->find_label()) message->find_label()->fit_to_box(MESSAGE_BOX, {0, 0});
    if (message) Juice::pop_in(message);
    if (TkNode* ok = node("ButtonOK")) ok->set_active(false);
    if (TkNode* next = node("ButtonNext")) {
        next->set_active(true);
        Juice::pop_in(next);
    }
    if (last) {
        set_text("ButtonNext", text_or_key("labelButtonEnd"));
        // Set before the session is cleared, since persist() checks it: otherwise leaving the
        // screen would store the finished run again and the exercise would resume at its end.
        _is_end = true;
        MathResults::append(_operation, _number, _elapsed, _count_error);
        MathSession::clear(_operation, _number);
    } else {
        // _is_success is already true, so this example is stored as solved and survives even if
        // the program ends before Next is pressed.
        persist();
    }
    // Comes after _is_end and _is_success have settled, because solved_count() reads both.
    set_progress();
}

void MathGame::ButtonNextExample() {
    if (_is_end) {
        if (Screens* s = svc::screens()) s->go_to("MathSelectNumber");
        return;
    }
    if (!_is_success) return;
    // Has to be cleared along with the step to the next example: left set, check_answer would
    // refuse the new answer and solved_count() would count an example nobody has solved.
    _is_success = false;
    if (TkNode* next = node("ButtonNext")) next->set_active(false);
    if (TkNode* ok = node("ButtonOK")) ok->set_active(true);
    put_next_example();
}

void MathGame::ButtonExit() {
    // Stored before the change of screen, so the saved state does not depend on when this object
    // is destroyed.
    persist();
    if (Screens* s = svc::screens()) s->go_to("MathSelectNumber");
}

// Stores the solved count instead of _index, which is one ahead while an example is open. A
// finished run was already moved to the results, and an empty one has nothing to resume.
void MathGame::persist() {
    if (_is_end || total() == 0 || _order.empty()) return;
    if (is_fraction())
        MathSession::store(_operation, _number, _cases, _order, solved_count(), _elapsed, _count_error);
    else
        MathSession::store(_operation, _number, _examples, _order, solved_count(), _elapsed, _count_error);
}

// ---- dragging -----------------------------------------------------------------------------------------

NumberApple* MathGame::dragged() const { return _dragged.as<NumberApple>(); }

// Where a button must sit to fill the gap, in the world's coordinates; NaN in both parts stands
// for "no gap".
rt::Vec2 MathGame::snap_point() const {
    // Slots and slates sit under the example form; buttons and bursts live in the world: one space for all.
    if (is_fraction()) {
        FractionSlate* slate = gap_slate();
        if (!slate) return {NAN, NAN};
        return world->to_local(slate->hole_global()) - rt::Vec2{0.0f, SNAP_LIFT};
    }
    TkNode* slot = checked_slot();
    if (!slot) return {NAN, NAN};
    return world->to_local(slot->global_position());
}

bool MathGame::near_gap(const rt::Node* button) const {
    rt::Vec2 snap = snap_point();
    if (std::isnan(snap.x)) return false;
    // The buttons are direct children of the world, so their position can be compared with the
    // snap point without conversion.
    return button->position.distance_to(snap) < SNAP_DISTANCE;
}

void MathGame::input(rt::InputEvent& ev) {
    TkScreen::input(ev);
    if (!world || ev.type == rt::InputType::Key) return;
    rt::Vec2 at = world->to_local(ev.position);
    // Motion and release are passed on only while a button is held; drag() and drop() rely on that
    // and use dragged() without a test.
    if (ev.type == rt::InputType::PointerDown) press(at);
    else if (ev.type == rt::InputType::PointerMotion && dragged()) drag(at);
    else if (ev.type == rt::InputType::PointerUp && dragged()) drop();
}

void MathGame::press(rt::Vec2 world_point) {
    rt::Vec2 global = world->to_global(world_point);
    NumberApple* hit = nullptr;
    for (const auto& ref : _buttons)  // the last one hit lies on top
        if (auto* b = ref.as<NumberApple>(); b && b->hit(global)) hit = b;
    if (!hit) return;
    _dragged = hit->ref();
    hit->z_index = Z_DRAG;
    if (is_fraction()) {
        // A tile picked up from the gap still has the gap's scale, so it returns to the row's
        // scale before the pick-up animation.
        Juice::rebase(hit, {_row_scale, _row_scale});
        cover_gap(false);
    }
    play_varied("move");
    Juice::pick_up(hit);
}

void MathGame::drag(rt::Vec2 world_point) {
    NumberApple* b = dragged();
    // The button first follows the pointer, and nearness is judged from there. Judged from the
    // snapped place it would always be near, and could not be pulled off the gap again.
    b->position = world_point;
    bool near = near_gap(b);
    if (near) b->position = snap_point();
    // While a tile is near, the fraction board shows its gap as covered; on the whole-number board
    // the question mark is wiped so that it does not show with the apple.
    if (is_fraction()) cover_gap(near);
    else if (near)
        if (TkNode* slot = checked_slot()) slot->set_text("");
}

void MathGame::drop() {
    NumberApple* b = dragged();
    // The hold ends first; `b` still points to the button for the rest of the drop.
    _dragged = rt::NodeRef();
    // A button that snapped during the drag stands exactly on the snap point, at distance zero,
    // and so counts as near.
    if (near_gap(b)) {
        b->z_index = is_fraction() ? Z_ON_GAP : Z_REST;
        if (is_fraction()) Juice::rebase(b, {ON_GAP_SCALE, ON_GAP_SCALE});
        b->position = snap_point();
        // Dropping only notes the value; it is judged when OK is pressed. Another button dropped
        // on the gap before that replaces it.
        _pending = b->value();
        play("key");
        Juice::land(b);
    } else {
        // Dropped elsewhere, the button stays where it was let go until the next example sends all
        // of them home.
        b->z_index = Z_REST;
        play_varied("move");
        Juice::put_down(b);
    }
    if (is_fraction()) cover_gap(false);
}

}  // namespace tw
