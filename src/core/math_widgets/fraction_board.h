// fraction_board.h: the board of fraction cases: a chalk slate in each of the three slots (the middle
// one hidden in the two-term form), the gap a slate's numerator, and the centred row of digit tiles.
#pragma once
#include <vector>

#include "core/math/fraction_case.h"
#include "core/math_widgets/math_board.h"

namespace tw {

class FractionSlate;

class FractionBoard : public MathBoard {
public:
    static constexpr rt::Vec2 SLATE_AT{0.0f, -28.0f};
    static constexpr rt::Vec2 SLATE_AT_PICTURE{0.0f, 18.0f};
    static constexpr float TWO_TERM_X[3] = {-140.0f, 0.0f, 140.0f};
    static constexpr int Z_SLATE = 220;
    static constexpr int Z_ON_GAP = 240;
    static constexpr float ON_GAP_SCALE = 0.72f;
    static constexpr float TILE_STEP = 100.0f;
    static constexpr float SNAP_LIFT = 14.6f * ON_GAP_SCALE;

    using MathBoard::MathBoard;

    void build_fresh(bool random) override;
    void restore(const SavedExercise& saved) override;
    int total() const override { return (int)_cases.size(); }
    Row row(bool random) const override;
    void setup() override;
    void show(int item, bool random) override;
    int expected() const override;
    rt::Vec2 snap_point(const rt::Node& space) const override;
    void set_covered(bool covered) override;
    void reveal(int value) override;
    int z_on_gap() const override { return Z_ON_GAP; }
    float scale_on_gap(float) const override { return ON_GAP_SCALE; }
    void store(const std::vector<int>& order, int done, double elapsed, int errors) const override;

    const std::vector<FractionCase>& cases() const { return _cases; }
    FractionSlate* gap_slate() const;
    // The row scale by the number of tiles: 1.2 up to six, 1.1 for seven or eight, 1.0 beyond.
    static float row_scale_for(int tiles);

private:
    std::vector<FractionCase> _cases;
    int _item = -1;
    int _gap_term = 0;
    rt::NodeRef _gap_slate;
};

}  // namespace tw
