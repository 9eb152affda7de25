// whole_number_board.h: the board of whole-number examples a op b = c: three apple slots under the
// example form, one of them the gap, and the row of number apples the operation offers.
#pragma once
#include <vector>

#include "core/math/math_example.h"
#include "core/math_widgets/math_board.h"
#include "core/toolkit/layout_unit.h"

namespace tw {

class WholeNumberBoard : public MathBoard {
public:
    static constexpr float ROW_Y = 6.0f * LAYOUT_UNIT;
    static constexpr float STEP_MANY = 2.4f * LAYOUT_UNIT;  // more than ten apples
    static constexpr float STEP_FEW = 2.6f * LAYOUT_UNIT;   // ten apples or fewer

    using MathBoard::MathBoard;

    void build_fresh(bool random) override;
    void restore(const SavedExercise& saved) override;
    int total() const override { return (int)_examples.size(); }
    Row row(bool random) const override;
    void show(int item, bool random) override;
    int expected() const override;
    rt::Vec2 snap_point(const rt::Node& space) const override;
    void set_covered(bool covered) override;
    void reveal(int value) override;
    int z_on_gap() const override { return 200; }
    float scale_on_gap(float row_scale) const override { return row_scale; }
    void store(const std::vector<int>& order, int done, double elapsed, int errors) const override;

    const std::vector<MathExample>& examples() const { return _examples; }
    // 1, 2 or 3: the gap is a, b or c.
    int close_var() const { return _close_var; }

private:
    std::vector<MathExample> _examples;
    int _item = -1;
    int _close_var = 1;
};

}  // namespace tw
