// math_three_select_number.h: the range menu of the three-number game: sums up to 10 or from 11 to 20.
// The choice is stored at once and the game screen reads it when it is entered.
#pragma once
#include "core/toolkit/tk_screen.h"

namespace tw {

class MathThreeSelectNumber : public TkScreen {
public:
    // The preference that keeps the chosen range (10 or 20).
    static constexpr const char* PREF_RANGE = "MathThreeGameSelectedNumber";

    MathThreeSelectNumber();

    void setup() override;
    void on_escape() override { ButtonExit(); }

    void Button10() { choose(10); }
    void Button20() { choose(20); }
    void ButtonExit();
    void ButtonEmpty() {}

private:
    void choose(int range);
};

}  // namespace tw
