// select_difficulty.h: the paint menu's first screen. Seven cards choose what the paint screen writes on
// the picture (plain numbers, additions, subtractions, products, quotients); a choice opens the level strip.
#pragma once
#include "core/toolkit/tk_screen.h"

namespace tw {

class SelectDifficulty : public TkScreen {
public:
    SelectDifficulty();

    void setup() override;
    void on_escape() override;

    // Button handlers, named like their messages; each sets its difficulty coefficient.
    void SelectDiff1() { select(1); }
    void SelectDiff2() { select(2); }
    void SelectDiff3() { select(3); }
    void SelectDiff4() { select(4); }
    void SelectDiff5() { select(5); }
    void SelectDiff6() { select(6); }
    void SelectDiff7() { select(7); }
    void ButtonExit();

private:
    void select(int coefficient);
};

}  // namespace tw
