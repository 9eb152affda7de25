// exercise_rules.cpp: the tables an exercise reads, its drawing, order and button row, and the gap rules.
#include "core/math/exercise_rules.h"

#include <algorithm>
#include <array>

#include "core/math/example_tables.h"
#include "core/math/fraction_tables.h"
#include "runtime/platform/system.h"
#include "services/log/game_log.h"
#include "services/services.h"

namespace tw {

namespace {

// Chooses what a math exercise asks and offers: the examples or fraction cases, the order they
// come in, the buttons under them, and which number is left as a gap. An operation and number
// found in the table below get a random draw from one pool; other Add, Sub, Mul and Div numbers
// get their whole table, its name built from both. Examples and buttons come through
// ExampleTables, fractions through FractionTables. Nothing is kept here between calls, but random
// choices advance the shared generator.
constexpr std::array<DrawnSet, 8> DRAWN = {{{"AddSub", 110, "sExampleArray_Random_110", 20},
                                            {"AddSub", 120, "sExampleArray_Random_120", 20},
                                            {"AddSub", 220, "sExampleArray_Random_220", 30},
                                            {"AddSub", 1000, "sExampleArray_Random_1000", 20},
                                            {"AddSub", 10000, "sExampleArray_Random_10000", 20},
                                            {"AddSub", 10001, "sExampleArray_Random_10001", 20},
                                            {"Mul", 320, "sExampleArray_Random_Mul_320", 20},
                                            {"Div", 420, "sExampleArray_Random_Div_420", 20}}};
constexpr int MUL_DRAWN = 320;
constexpr int DIV_DRAWN = 420;

const DrawnSet* drawn_set(const std::string& operation, int number) {
    for (const DrawnSet& d : DRAWN)
        if (d.number == number && operation == d.operation) return &d;
    return nullptr;
}

// An example of the swapping sets can be asked only when one of its numbers is on the 0..10 buttons.
bool answerable(const MathExample& e) {
    return e.a <= ExerciseRules::SMALL || e.b <= ExerciseRules::SMALL || e.c <= ExerciseRules::SMALL;
}

// The first `count` of a random permutation of the pool, in that order.
template <class T>
std::vector<T> draw_from(const std::vector<T>& pool, int count) {
    // The indices are a permutation, so no pool slot is drawn twice. A pool shorter than count is
    // returned whole, and a count of zero or less gives nothing.
    std::vector<T> out;
    std::vector<int> idx = ExampleTables::shuffled_indices((int)pool.size());
    for (int i = 0; i < (int)idx.size() && i < count; ++i) out.push_back(pool[(size_t)idx[(size_t)i]]);
    return out;
}

std::vector<MathExample> drawn_examples(const DrawnSet& set) {
    std::vector<MathExample> pool = ExampleTables::examples(set.table);
    if (ExerciseRules::is_swapping_set(set.operation, set.number)) {
        size_t before = pool.size();
        // Filtering comes before the draw, so unanswerable examples don't use up places in the
        // set: 1200+300=1500 goes, 1200+7=1207 stays.
        std::erase_if(pool, [](const MathExample& e) { return !answerable(e); });
        if (pool.size() != before)
            if (GameLog* log = svc::log())
                log->warning("Math", "examples without a gap the buttons answer skipped",
                             {{"table", set.table}, {"skipped", (int)(before - pool.size())}});
    }
    return draw_from(pool, set.count);
}

}  // namespace

std::span<const DrawnSet> ExerciseRules::drawn_sets() { return DRAWN; }

// Both the pool filter and choose_gap ask this, so the sets whose gap is moved to a small number
// are the ones filtered to contain one.
bool ExerciseRules::is_swapping_set(const std::string& operation, int number) {
    return operation == "AddSub" && (number == 1000 || number == 10000 || number == 10001);
}

std::vector<MathExample> ExerciseRules::fresh_examples(const std::string& op, int number) {
    // Drawn sets must be tried first, since Mul 320 and Div 420 would otherwise pass the test
    // below and look up a differently named table.
    if (const DrawnSet* set = drawn_set(op, number)) return drawn_examples(*set);
    if (op == "Add" || op == "Sub" || op == "Mul" || op == "Div")
        return ExampleTables::examples("sExampleArray_" + op + "_" + std::to_string(number));
    return {};
}

std::vector<FractionCase> ExerciseRules::fresh_cases(int code, bool random) {
    auto set = FractionTables::set_of(code);
    if (!set) return {};
    std::vector<FractionCase> pool = FractionTables::cases(code);
    if (random) return draw_from(pool, set->count);
    // The min keeps resize from padding a short pool with blank cases; the max turns a negative
    // count into none.
    pool.resize(std::min(pool.size(), (size_t)std::max(set->count, 0)));
    return pool;
}

std::vector<int> ExerciseRules::presentation_order(int count, bool random) {
    if (random) return ExampleTables::shuffled_indices(count);
    std::vector<int> order((size_t)std::max(count, 0));
    for (int i = 0; i < count; ++i) order[(size_t)i] = i;
    return order;
}

std::vector<int> ExerciseRules::button_values(const std::string& op, int number, bool random) {
    std::string key;
    if (op == "AddSub") {
        // Only the drawn sets have examples; any other number gets no buttons either.
        if (drawn_set(op, number)) key = "sButtonList_Add_To_10";
    } else if (op == "Add") {
        key = number <= SMALL ? "sButtonList_Add_To_10" : "sButtonList_Add_From_10";
    } else if (op == "Sub") {
        key = number <= SMALL ? "sButtonList_Sub_To_10" : "sButtonList_Sub_From_10";
    } else if (op == "Mul") {
        key = number == MUL_DRAWN ? "sButtonList_Mul_Div" : "sButtonList_Mul_" + std::to_string(number);
    } else if (op == "Div") {
        key = number == DIV_DRAWN ? "sButtonList_Mul_Div" : "sButtonList_Div";
    }
    if (key.empty()) return {};
    std::vector<int> values = ExampleTables::button_values(key);
    // The draw takes the full size, so it only reorders the buttons and drops none.
    if (op == "Mul" && number != MUL_DRAWN && random) values = draw_from(values, (int)values.size());
    return values;
}

std::vector<std::string> ExerciseRules::fraction_tiles(int code) {
    // Takes the whole pool, not the cut made by fresh_cases, so the tiles don't depend on which
    // cases were drawn.
    std::vector<FractionCase> pool = FractionTables::cases(code);
    if (pool.empty()) return {};
    return FractionTables::digits(pool);
}

// Returns 1, 2 or 3 for a, b or c. May swap numbers inside e, so the caller must show e as it is
// after the call.
int ExerciseRules::choose_gap(MathExample& e, const std::string& operation, int number) {
    rt::sys::Rng& rng = rt::sys::rng();
    int gap = rng.randi_range(1, 3);
    // Folding 3 into 1 means a sum's gap falls on a twice as often as on b.
    if (e.op == "+" && gap == 3) gap = 1;
    if (e.op == "-" && gap == 1) gap = 2;
    if (e.op == "*" && number != MUL_DRAWN) gap = 3;
    if (e.op == ":" && number != DIV_DRAWN) gap = 3;
    if (e.op == "*" && number == MUL_DRAWN && gap == 3) gap = 1;
    if (e.op == ":" && number == DIV_DRAWN && gap == 1) gap = 2;
    if (is_swapping_set(operation, number)) {
        // Swapping addends, or subtrahend and difference, keeps the example true: 500-493=7
        // becomes 500-7=493.
        if (e.op == "+" && rng.randf() < 0.5f) std::swap(e.a, e.b);
        if (e.op == "-" && rng.randf() < 0.5f) std::swap(e.b, e.c);
        // These tests follow the swap and override the random gap; the last match wins. 500-493=7
        // gives 3, while 500-7=493 gives 2.
        if (e.a <= SMALL) gap = 1;
        if (e.b <= SMALL) gap = 2;
        if (e.c <= SMALL) gap = 3;
    }
    return gap;
}

int ExerciseRules::fraction_gap(const FractionCase& c, bool random) {
    int gap = 2;  // a case is never stored without holes; the right term is the usual question
    if (!c.holes.empty()) gap = random ? c.holes[(size_t)rt::sys::rng().randi_range(0, (int)c.holes.size() - 1)]
                                       : c.holes.front();
    return std::clamp(gap, 0, 2);
}

}  // namespace tw
