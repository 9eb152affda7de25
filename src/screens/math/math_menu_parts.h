// math_menu_parts.h: what the number menu, the statistics screen and the math game share about an
// operation: its title, the menu node that holds its number cards, the cards' names with the numbers
// they stand for, and the handlers that turn a card's message into its number.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tw {

class TkNode;
class TkScreen;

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
// Stretches the math screens' "SpriteBackground" and "PanelUp" to the view's aspect.
void fit_math_backgrounds(TkScreen& screen);
// Captions of the drawn-set cards and the twenty-examples card.
void set_number_card_texts(TkScreen& screen);

}  // namespace tw
