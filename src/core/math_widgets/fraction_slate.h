// fraction_slate.h: one fraction written in chalk on the board (numerator, bar, denominator) with an
// apple pie below it, or in picture mode a large apple alone. It can be the gap whose numerator the
// child finds: then it shows "?" in a faint frame until a tile covers it or the answer is revealed.
#pragma once
#include <string>

#include "runtime/scene/node.h"

namespace tw {

class ApplePie;
class BmLabel;

class FractionSlate : public rt::Node {
public:
    static constexpr float NUMERATOR_Y = -48.0f;
    static constexpr float DENOMINATOR_Y = 48.0f;
    static constexpr float BAR_HALF = 50.0f;
    static constexpr float BAR_THICKNESS = 9.0f;
    static constexpr rt::Vec2 PIE_CENTRE{0.0f, 134.0f};
    static constexpr float PIE_RADIUS = 38.0f;
    static constexpr float PHOTO_RADIUS = 78.0f;
    static constexpr rt::Vec2 FRAME_SIZE{84.0f, 76.0f};
    static constexpr float DIGIT_SCALE = 8.0f;
    static constexpr float DIGIT_LIFT = 6.24f;  // half a line of the 50 px font at scale 8, below the centre

    explicit FractionSlate(std::string name = "Slate");

    // Sets the ink of digits, bar and frame, the pie's colours and whether a pie is shown.
    void set_style(rt::Color colour, bool pie_on_chalk, bool with_pie);
    // Shows numerator / denominator (at least 1); as the gap, the numerator is asked for.
    void configure(int numerator, int denominator, bool hole, bool as_photo = false, bool with_pie = true);
    // A tile lies on the gap (its question mark is hidden) or not.
    void set_covered(bool value);
    // Writes the found numerator into the gap and fills the pie to it.
    void reveal(int value);
    // The gap position (the numerator's centre) in global coordinates.
    rt::Vec2 hole_global() const;

    int numerator = 1;
    int denominator = 2;
    bool is_hole = false;
    bool photo = false;
    bool solved = false;
    bool covered = false;
    rt::Color ink = rt::Color::white();
    bool chalk_pie = true;
    bool show_pie = true;

    ApplePie* pie() const { return _pie; }
    BmLabel* numerator_label() const { return _num; }
    BmLabel* denominator_label() const { return _den; }

protected:
    void enter_tree() override;
    void draw(rt::Canvas& canvas) override;

private:
    void apply();
    ApplePie* _pie = nullptr;
    BmLabel* _num = nullptr;
    BmLabel* _den = nullptr;
};

}  // namespace tw
