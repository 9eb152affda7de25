// math_menu_parts.cpp: the stored choice, operation titles, number menus, card names and the shared
// number handlers.
#include "screens/math/math_menu_parts.h"

#include <algorithm>
#include <cstdint>

#include "core/math/fraction_tables.h"
#include "core/toolkit/tk_node.h"
#include "core/toolkit/tk_screen.h"
#include "runtime/platform/numbers.h"
#include "services/loc/loc.h"
#include "services/services.h"

namespace tw {

namespace {

// Ties each math operation to the numbers a child can pick for it, and turns a press on a number
// card into that number. The operation string selects the branch throughout: title, menu node and
// card list. The tables below feed both number_cards, which lists cards for pins and stars, and
// add_number_handlers, which answers presses, so a card changed in a table changes in both. The
// picked operation and number travel between screens through the preferences, and read_math_choice
// repairs them on the way back in.
struct DrawnSet {
    const char* card;
    int number;
    const char* caption;
};
constexpr DrawnSet DRAWN_SETS[] = {
    {"ButtonRandom110", 110, "labelTrainingButtonAddSub1"},     {"ButtonRandom120", 120, "labelTrainingButtonAddSub2"},
    {"ButtonRandom220", 220, "labelTrainingButtonAddSub3"},     {"ButtonRandom1000", 1000, "labelTrainingButtonAddSub4"},
    {"ButtonRandom10000", 10000, "labelTrainingButtonAddSub5"}, {"ButtonRandom10001", 10001, "labelTrainingButtonAddSub6"}};

// One card serves both multiplication and division, so its name alone does not give a number; the
// operation decides between the two below.
constexpr const char* TWENTY_CARD = "ButtonRandomMulDiv20";
constexpr int MUL_DRAWN = 320;
constexpr int DIV_DRAWN = 420;
constexpr int ADD_NUMBERS = 20;
constexpr int MUL_NUMBERS = 9;

}  // namespace

MathChoice read_math_choice() {
    MathChoice choice{"Add", 10};
    if (Prefs* prefs = svc::prefs()) {
        choice.operation = prefs->get_string(MATH_OPERATION_KEY, "Add");
        // Clamped while still 64 bits wide: a stored 3000000000 becomes 2147483647 instead of
        // wrapping negative in the cast.
        choice.number = (int)std::clamp<int64_t>(prefs->get_int(MATH_NUMBER_KEY, 10), INT32_MIN, INT32_MAX);
    }
    // The operation menu stores only the operation, so the number may still be one chosen for
    // another operation. Other operations keep their number unchecked.
    if (choice.operation == FractionTables::OPERATION && !FractionTables::is_fraction_number(choice.number))
        choice.number = FractionTables::first_code();
    return choice;
}

const char* operation_title_key(const std::string& op) {
    if (op == "Sub") return "labelButtonTrainingDiff2";
    if (op == "AddSub") return "labelButtonTrainingDiff3";
    if (op == "Mul") return "labelButtonTrainingDiff4";
    if (op == "Div") return "labelButtonTrainingDiff5";
    if (op == FractionTables::OPERATION) return "labelButtonTrainingFraction";
    // "Add" has no line of its own and lands here together with unknown operations.
    return "labelButtonTrainingDiff1";
}

std::string number_menu_of(const std::string& op) {
    if (op == "Add" || op == "Sub") return "MenuAdd";
    if (op == "Mul" || op == "Div") return "MenuMul";
    if (op == "AddSub") return "MenuAddSub";
    if (op == FractionTables::OPERATION) return "MenuFraction";
    return "";
}

void show_number_menu(TkScreen& screen, const std::string& op) {
    // For fractions this is "MenuFraction", which matches none of the three names below, so all of
    // them are hidden; an unknown operation gives the same result.
    std::string shown = number_menu_of(op);
    for (const char* menu : {"MenuAdd", "MenuMul", "MenuAddSub"})
        if (TkNode* n = screen.node(menu)) n->set_active(shown == menu);
}

std::vector<std::pair<std::string, int>> number_cards(const std::string& op) {
    std::vector<std::pair<std::string, int>> cards;
    if (op == "Add" || op == "Sub") {
        for (int n = 1; n <= ADD_NUMBERS; ++n) cards.emplace_back("Button" + std::to_string(n), n);
    } else if (op == "Mul" || op == "Div") {
        for (int n = 1; n <= MUL_NUMBERS; ++n) cards.emplace_back("Button" + std::to_string(n), n);
        cards.emplace_back(TWENTY_CARD, op == "Mul" ? MUL_DRAWN : DIV_DRAWN);
    } else if (op == "AddSub") {
        for (const DrawnSet& set : DRAWN_SETS) cards.emplace_back(set.card, set.number);
    } else if (op == FractionTables::OPERATION) {
        for (const FractionSet& set : FractionTables::SETS)
            cards.emplace_back("FractionSet" + std::to_string(set.code), set.code);
    }
    return cards;
}

TkNode* find_number_card(const TkScreen& screen, const std::string& op, const std::string& name) {
    std::string menu = number_menu_of(op);
    if (menu.empty()) return nullptr;
    return find_tk_node(screen.node(menu), name);
}

void add_number_handlers(TkScreen& screen, std::function<std::string()> operation, std::function<void(int)> choose) {
    // Covers multiplication and division too, whose cards 1 to 9 use the same names. The callback
    // is copied into each handler, which outlives this call.
    for (int n = 1; n <= ADD_NUMBERS; ++n)
        screen.add_handler("Button" + std::to_string(n), [choose, n] { choose(n); });
    for (const DrawnSet& set : DRAWN_SETS) {
        int number = set.number;
        screen.add_handler(set.card, [choose, number] { choose(number); });
    }
    screen.add_handler(TWENTY_CARD, [operation, choose] {
        // Asked at press time because the number menu registers its handlers in its constructor,
        // before setup has read the stored operation.
        std::string op = operation();
        if (op == "Mul") choose(MUL_DRAWN);
        else if (op == "Div") choose(DIV_DRAWN);
    });
    screen.add_handler_arg("FractionSet", [choose](const std::string& arg) {
        int code = 0;
        // Text that is no number is ignored. A number that names no set still passes here, and
        // read_math_choice later replaces it with the first set.
        if (rt::parse_int(arg, code)) choose(code);
    });
}

void set_number_card_texts(TkScreen& screen) {
    for (const DrawnSet& set : DRAWN_SETS) screen.set_text(set.card, text_or_key(set.caption));
    screen.set_text(TWENTY_CARD, text_or_key("labelTrainingButton20Examples"));
}

void set_operation_band_texts(TkScreen& screen, const std::string& operation) {
    screen.set_texts({{"ButtonExit", "labelButtonBack"}, {"PanelUp", "labelTrainingTitle1"}});
    screen.set_text("TextMeshDiff", flat_text_or_key(operation_title_key(operation)));
}

}  // namespace tw
