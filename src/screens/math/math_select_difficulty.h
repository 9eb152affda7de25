// math_select_difficulty.h: the operation menu of math training: six cards (addition, subtraction,
// both mixed, multiplication, division, fractions); the choice goes to the number menu.
#pragma once
#include <string>

#include "core/toolkit/tk_screen.h"

namespace tw {

class MathSelectDifficulty : public TkScreen {
public:
    MathSelectDifficulty();

    void setup() override;
    void on_escape() override { ButtonExit(); }

    void ButtonAdd() { select("Add"); }
    void ButtonSub() { select("Sub"); }
    void ButtonAddSub() { select("AddSub"); }
    void ButtonMul() { select("Mul"); }
    void ButtonDiv() { select("Div"); }
    void ButtonFraction();
    void ButtonExit();

private:
    void select(const std::string& operation);
};

}  // namespace tw
