// math_select_number.h: the number menu of math training: the numbers, drawn sets or fraction sets of
// the chosen operation, each card pinned with "done / total" while its exercise waits half-way (dimmed
// when it waits in the other order mode) and starred once it was finished; the order-mode slide switch
// and the way to the results.
#pragma once
#include <string>
#include <vector>

#include "core/toolkit/tk_screen.h"

namespace tw {

class TkNode;

class MathSelectNumber : public TkScreen {
public:
    MathSelectNumber();

    void setup() override;
    void on_escape() override { ButtonExit(); }

    void ButtonRandom();
    void ButtonStats();
    void ButtonExit();
    void ButtonEmpty() {}

    const std::string& operation() const { return _operation; }

private:
    void start(int number);
    void apply_texts();
    // The order button's caption and switch for the current order mode; `animate` slides the knob.
    void show_order_mode(bool animate);
    void add_order_switch();
    void fit_order_caption();
    void pin_progress(bool pop);
    void pin_card(TkNode* card, const std::string& pin_name, const std::string& badge_name, const std::string& text,
                  bool dimmed, bool pop);
    void mark_finished();
    void pop_menu_in();
    std::string _operation;
    std::vector<rt::NodeRef> _fraction_cards;
};

}  // namespace tw
