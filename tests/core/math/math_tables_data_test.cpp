// The shipped math tables file: every table the game reads is there, every equation is true, and every
// gap the math game can choose is answerable with the buttons that exercise shows.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/math/example_tables.h"
#include "core/math/shipped_tables.h"

namespace {

using tw::ExampleTables;
using tw::MathExample;

using ShippedTables = twtest::ShippedTables;

// One exercise the menus can start: its example table, the operator it must hold, its button list.
struct Exercise {
    // Together with number this selects the gap rules in possible_gaps.
    std::string operation;
    // Either the number being practised, such as 1 to 20, or the code of a random set, such as 320
    // or 10001.
    int number;
    std::string table;
    std::string op_signs;  // operators allowed in the table
    // Key of the button list, stored in the same tables file as the examples.
    std::string buttons;
};

// Yields 66 exercises: 40 for addition and subtraction, 18 for multiplication and division, 2
// random sets for those, and 6 mixed sets.
std::vector<Exercise> every_exercise() {
    std::vector<Exercise> out;
    for (int n = 1; n <= 20; ++n) {
        const std::string s = std::to_string(n);
        // The button list changes after 10: n = 10 still uses the "To_10" list and n = 11 the
        // "From_10" list.
        out.push_back({"Add", n, "sExampleArray_Add_" + s, "+", n <= 10 ? "sButtonList_Add_To_10" : "sButtonList_Add_From_10"});
        out.push_back({"Sub", n, "sExampleArray_Sub_" + s, "-", n <= 10 ? "sButtonList_Sub_To_10" : "sButtonList_Sub_From_10"});
    }
    // The multiplication menu offers 1 to 9.
    for (int n = 1; n <= 9; ++n) {
        const std::string s = std::to_string(n);
        // Each multiplication number has a button list of its own, while the divisions share one.
        out.push_back({"Mul", n, "sExampleArray_Mul_" + s, "*", "sButtonList_Mul_" + s});
        out.push_back({"Div", n, "sExampleArray_Div_" + s, ":", "sButtonList_Div"});
    }
    out.push_back({"Mul", 320, "sExampleArray_Random_Mul_320", "*", "sButtonList_Mul_Div"});
    out.push_back({"Div", 420, "sExampleArray_Random_Div_420", ":", "sButtonList_Mul_Div"});
    // The mixed sets hold both operators and show the buttons for 0 to 10. That is why
    // possible_gaps has a special rule for the large ones.
    for (int n : {110, 120, 220, 1000, 10000, 10001})
        out.push_back({"AddSub", n, "sExampleArray_Random_" + std::to_string(n), "+-", "sButtonList_Add_To_10"});
    return out;
}

// Every slot (1 a, 2 b, 3 c) the gap rules can hide for this example in this exercise, over all
// draws of 1..3 and, for the AddSub sets 1000, 10000 and 10001, both outcomes of the swap.
std::vector<std::pair<MathExample, int>> possible_gaps(const Exercise& ex, const MathExample& e) {
    // A set, because different draws can end on the same slot after the adjustments below.
    std::set<int> drawn;
    for (int draw = 1; draw <= 3; ++draw) {
        int v = draw;
        // The sum is not hidden by a draw: 1, 2, 3 become 1, 2, 1, which leaves slots 1 and 2.
        if (e.op == "+" && v == 3) v = 1;
        // The number subtracted from stays visible: 1, 2, 3 become 2, 2, 3, which leaves slots 2
        // and 3.
        if (e.op == "-" && v == 1) v = 2;
        // Outside the random sets 320 and 420, multiplication and division hide the result
        // whatever is drawn.
        if (e.op == "*" && ex.number != 320) v = 3;
        if (e.op == ":" && ex.number != 420) v = 3;
        // Set 320 treats its product like a sum, so slots 1 and 2 remain; set 420 below treats its
        // dividend like the first number of a subtraction.
        if (e.op == "*" && ex.number == 320 && v == 3) v = 1;
        if (e.op == ":" && ex.number == 420 && v == 1) v = 2;
        drawn.insert(v);
    }
    std::vector<std::pair<MathExample, int>> out;
    const bool small_rule = ex.operation == "AddSub" && (ex.number == 1000 || ex.number == 10000 || ex.number == 10001);
    if (!small_rule) {
        for (int v : drawn) out.push_back({e, v});
        return out;
    }
    // Both exchanges keep the equation true: 12 + 7 = 19 becomes 7 + 12 = 19, and 15 - 7 = 8
    // becomes 15 - 8 = 7.
    MathExample swapped = e;
    if (e.op == "+") std::swap(swapped.a, swapped.b);
    if (e.op == "-") std::swap(swapped.b, swapped.c);
    for (const MathExample& form : {e, swapped}) {
        // Later slots overwrite earlier ones, so the last value up to 10 is hidden. In 12 + 7 = 19
        // that is slot 2, and in 7 + 12 = 19 slot 1. In 3 + 4 = 7 it is slot 3, so this rule can
        // hide a sum.
        int last_small = 0;
        for (int slot = 1; slot <= 3; ++slot)
            if (form.value_at(slot) <= 10) last_small = slot;
        // The drawn slots count only when no value is 10 or less, which leaves last_small at 0.
        if (last_small) out.push_back({form, last_small});
        else for (int v : drawn) out.push_back({form, v});
    }
    return out;
}

bool is_true(const MathExample& e) {
    if (e.op == "+") return e.a + e.b == e.c;
    if (e.op == "-") return e.a - e.b == e.c;
    if (e.op == "*") return e.a * e.b == e.c;
    // Division is checked by multiplying back, so a remainder is noticed: 7 : 2 = 3 fails because
    // 2 * 3 is 6. The test for zero is needed because 0 : 0 = 0 would otherwise pass.
    if (e.op == ":") return e.b != 0 && e.a == e.b * e.c;
    return false;
}

// Every text of a table must be a well-formed, true example with whole numbers >= 0.
std::vector<MathExample> checked_examples(const std::string& key, const std::string& op_signs) {
    // Reports through non-fatal failures and goes on, so one run lists all bad entries of a table.
    const nlohmann::json& table = ExampleTables::table(key);
    EXPECT_FALSE(table.empty()) << key << " is missing or empty";
    std::vector<MathExample> out;
    for (const nlohmann::json& entry : table) {
        if (!entry.is_string()) {
            ADD_FAILURE() << key << ": not a text: " << entry.dump();
            continue;
        }
        auto e = ExampleTables::try_parse(entry.get<std::string>());
        if (!e) {
            ADD_FAILURE() << key << ": malformed " << entry.dump();
            continue;
        }
        EXPECT_NE(op_signs.find(e->op), std::string::npos) << key << ": operator of " << entry.dump();
        EXPECT_TRUE(e->a >= 0 && e->b >= 0 && e->c >= 0) << key << ": " << entry.dump();
        EXPECT_TRUE(is_true(*e)) << key << ": untrue " << entry.dump();
        // An example that parses is returned even if a check above failed. Entries that are not
        // text or are malformed are left out, so the result can be shorter than the table.
        out.push_back(*e);
    }
    return out;
}

// TEST_F builds a class name from the fixture name, so the fixture needs the unqualified alias
// declared above.
TEST_F(ShippedTables, TheFixedFacts) {
    // Six is the number of ways to make 5 from two whole numbers, from 0 + 5 to 5 + 0.
    EXPECT_EQ(ExampleTables::examples("sExampleArray_Add_5").size(), 6u);
    EXPECT_EQ(ExampleTables::button_values("sButtonList_Add_To_10"),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(ShippedTables, DrawnPoolsAreLargeEnough) {
    struct Pool { const char* key; size_t at_least; };
    for (const Pool& p : {Pool{"sExampleArray_Random_110", 20}, Pool{"sExampleArray_Random_120", 20},
                          Pool{"sExampleArray_Random_220", 30}, Pool{"sExampleArray_Random_1000", 20},
                          Pool{"sExampleArray_Random_10000", 20}, Pool{"sExampleArray_Random_10001", 20},
                          Pool{"sExampleArray_Random_Mul_320", 20}, Pool{"sExampleArray_Random_Div_420", 20}}) {
        SCOPED_TRACE(p.key);
        // p.key is a plain character pointer. Building a std::string makes == compare the text and
        // not the addresses.
        std::vector<MathExample> pool = checked_examples(p.key, p.key == std::string("sExampleArray_Random_Mul_320") ? "*"
                                                                : p.key == std::string("sExampleArray_Random_Div_420") ? ":" : "+-");
        EXPECT_GE(pool.size(), p.at_least);
        std::set<std::string> texts;
        for (const nlohmann::json& t : ExampleTables::table(p.key)) texts.insert(t.dump());
        // The set merges equal texts: 20 examples with one repeated would give 19 texts against a
        // pool of 20.
        EXPECT_EQ(texts.size(), pool.size()) << "a pool repeats an example, so a draw could show it twice";
    }
}

TEST_F(ShippedTables, EveryGapIsOnTheButtonsItsExerciseShows) {
    for (const Exercise& ex : every_exercise()) {
        SCOPED_TRACE(ex.table);
        std::vector<int> buttons = ExampleTables::button_values(ex.buttons);
        // Without buttons every gap below would fail, so the test stops here with the name of the
        // list.
        ASSERT_FALSE(buttons.empty()) << ex.buttons;
        for (const MathExample& e : checked_examples(ex.table, ex.op_signs)) {
            // These are the sets with the rule for small values. One value up to 10 is enough,
            // because that slot is then the one hidden.
            if (ex.operation == "AddSub" && ex.number >= 1000) {
                EXPECT_TRUE(e.a <= 10 || e.b <= 10 || e.c <= 10)
                    << e.a << e.op << e.b << "=" << e.c << " has no value a child can answer with the buttons";
            }
            // Each form comes with the slot hidden in it, since swapping the numbers also moves
            // the gap.
            for (const auto& [form, slot] : possible_gaps(ex, e)) {
                int hidden = form.value_at(slot);
                EXPECT_NE(std::find(buttons.begin(), buttons.end(), hidden), buttons.end())
                    << form.a << form.op << form.b << "=" << form.c << ": hidden slot " << slot << " (" << hidden
                    << ") is not on " << ex.buttons;
            }
        }
    }
}

TEST_F(ShippedTables, ButtonListsFitOneRow) {
    // 11 apples at a step of 92.16 from x = -460.8 end at 460.8: the widest row of a 1024-unit view.
    std::set<std::string> lists;
    // Many exercises share a button list, and the set makes sure each list is checked once.
    for (const Exercise& ex : every_exercise()) lists.insert(ex.buttons);
    for (const std::string& key : lists) {
        SCOPED_TRACE(key);
        const nlohmann::json& raw = ExampleTables::table(key);
        std::vector<int> values = ExampleTables::button_values(key);
        // Compares the raw entries with the converted ones, so an entry lost in conversion shows
        // as a difference in size.
        EXPECT_EQ(values.size(), raw.size()) << "an entry that is not a whole number";
        EXPECT_LE(values.size(), 11u);
    }
}

TEST_F(ShippedTables, SingleTablesTeachTheirNumber) {
    // Addition and subtraction with n are the ways to make n and to take from n; multiplication and
    // division with n are n's table.
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        // The sum is fixed and the two parts vary.
        for (const MathExample& e : ExampleTables::examples("sExampleArray_Add_" + std::to_string(n))) EXPECT_EQ(e.c, n);
        // Here n is the number subtracted from, not the one taken away.
        for (const MathExample& e : ExampleTables::examples("sExampleArray_Sub_" + std::to_string(n))) EXPECT_EQ(e.a, n);
    }
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        for (const MathExample& e : ExampleTables::examples("sExampleArray_Mul_" + std::to_string(n))) EXPECT_EQ(e.a, n);
        // In division n is the divisor, so 12 : 3 = 4 belongs to the table of 3.
        for (const MathExample& e : ExampleTables::examples("sExampleArray_Div_" + std::to_string(n))) EXPECT_EQ(e.b, n);
    }
}

TEST_F(ShippedTables, PaintTablesOfferSevenPots) {
    struct Paint { const char* key; const char* op; };
    for (const Paint& p : {Paint{"paint_sExampleArray_Add_To_10", "+"}, Paint{"paint_sExampleArray_Add_From_10", "+"},
                           Paint{"paint_sExampleArray_Sub_To_10", "-"}, Paint{"paint_sExampleArray_Sub_From_10", "-"},
                           Paint{"paint_sExampleArray_Mul", "*"}, Paint{"paint_sExampleArray_Div", ":"}}) {
        SCOPED_TRACE(p.key);
        std::set<int> answers;
        // Counts distinct results and not examples: 2 + 3 and 1 + 4 both give 5 and fill one pot.
        for (const MathExample& e : checked_examples(p.key, p.op)) answers.insert(e.c);
        EXPECT_GE(answers.size(), 7u) << "seven pots need seven different answers";
    }
}

}  // namespace
