// math_statistic.h: the results of one exercise as a chart: for each of the last five finished runs a
// green bar for speed (the fastest run reaches the top) and a yellow bar for wrong answers, with the
// run's date, its duration and its error count; an exercise never finished gets a friendly line instead.
// The operation's number cards switch between charts.
#pragma once
#include <string>

#include "core/toolkit/tk_screen.h"

namespace tw {

class MathStatistic : public TkScreen {
public:
    MathStatistic();

    void setup() override;
    void on_escape() override { ButtonExit(); }

    void ButtonExit();
    void ButtonEmpty() {}

    const std::string& operation() const { return _operation; }
    int number() const { return _number; }
    rt::Node* bars() const { return _bars.get(); }

    // "m:ss" of whole seconds (cut toward zero; non-finite or negative reads as 0).
    static std::string duration_text(double seconds);

private:
    void show(int number);
    void build_bars();
    void add_empty_note();
    void add_bar(int run, int side, float value, const std::string& caption, const std::string& value_text);
    void apply_texts();
    void mark_selected();
    std::string _operation;
    int _number = 10;
    rt::NodeRef _bars;
};

}  // namespace tw
