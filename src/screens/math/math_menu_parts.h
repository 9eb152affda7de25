// math_menu_parts.h: what the math screens share about an operation: the choice the menus stored, its
// title, the menu node that holds its number cards, the cards' names with the numbers they stand for,
// and the handlers that turn a card's message into its number.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tw {

class TkNode;
class TkScreen;

// The preferences that keep the math menus' choice: the operation ("Add", "Sub", "AddSub", "Mul", "Div",
// "Fra") and the number of the exercise.
inline constexpr const char* MATH_OPERATION_KEY = "selectedOperation";
inline constexpr const char* MATH_NUMBER_KEY = "selectedNumber";

struct MathChoice {
    std::string operation;
    int number;
};
// The stored choice: "Add" and 10 where nothing (or no preferences service) is there, a number beyond
// int limited to it, and for fractions a number that names no fraction set read as the first set.
MathChoice read_math_choice();

// The text key of an operation's title; any unknown operation reads as addition.
const char* operation_title_key(const std::string& operation);
// The menu node of an operation's numbers: "MenuAdd", "MenuMul", "MenuAddSub", "MenuFraction"; empty
// for an unknown operation.
std::string number_menu_of(const std::string& operation);
// Shows the layout's number menu of the operation and hides the other two.
void show_number_menu(TkScreen& screen, const std::string& operation);
// The cards of an operation with the numbers they start: "Button1".."Button20" for "Add" and "Sub",
// "Button1".."Button9" and the twenty-examples card for "Mul" (320) and "Div" (420), the drawn sets for
// "AddSub", the fraction-set cards for "Fra".
std::vector<std::pair<std::string, int>> number_cards(const std::string& operation);
// The card named `name` under the operation's own menu, so equal names on hidden menus never answer.
TkNode* find_number_card(const TkScreen& screen, const std::string& operation, const std::string& name);
// Registers the number handlers (Button1..Button20, the drawn sets, the twenty-examples card and
// FractionSet:<code>) on a screen; each calls `choose` with its number, the twenty-examples card only
// for "Mul" and "Div" (read through `operation` when pressed).
void add_number_handlers(TkScreen& screen, std::function<std::string()> operation, std::function<void(int)> choose);
// Captions of the drawn-set cards and the twenty-examples card.
void set_number_card_texts(TkScreen& screen);
// The band the number menu, the results and the game share: the way back, the training title and the
// operation's name under it.
void set_operation_band_texts(TkScreen& screen, const std::string& operation);

}  // namespace tw
