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
    static constexpr float UNIT = 38.4f;
    static constexpr int RUNS_SHOWN = 5;
    static constexpr rt::Vec2 FIRST_BAR{-11.5f * UNIT, 4.5f * UNIT};
    static constexpr float RUN_STEP = 3.0f * UNIT;
    static constexpr float ERROR_OFFSET = 1.05f * UNIT;
    static constexpr float BAR_WIDTH_SCALE = 3.0f * UNIT / 384.0f;
    static constexpr float BAR_HEIGHT_SCALE = UNIT / 384.0f;
    static constexpr float FULL_HEIGHT = 50.0f;
    static constexpr rt::Color TIME_COLOR{0.0f, 147 / 255.0f, 0.0f, 1.0f};
    static constexpr rt::Color ERROR_COLOR{1.0f, 228 / 255.0f, 0.0f, 1.0f};
    static constexpr rt::Color LABEL_COLOR{5 / 255.0f, 100 / 255.0f, 13 / 255.0f, 1.0f};
    static constexpr int Z_BARS = 150;

    MathStatistic();

    void setup() override;
    void on_resize() override;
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
    void set_texts();
    void mark_selected();
    std::string _operation;
    int _number = 10;
    rt::NodeRef _bars;
};

}  // namespace tw
