// math_game.h: the screen on which the child works through one math exercise. Each example stands in
// three apple slots (or, for fractions, three chalk slates), one of them a gap; the child drags an
// apple number (or a digit tile) onto the gap and presses OK. Right answers lead on, wrong ones are
// counted; the last one records the result. Leaving half-way stores the exercise to resume it later.
#pragma once
#include <string>
#include <vector>

#include "core/math/fraction_case.h"
#include "core/math/math_example.h"
#include "core/toolkit/tk_screen.h"

namespace tw {

class FractionSlate;
class MathProgress;
class NumberApple;
class TkNode;

class MathGame : public TkScreen {
public:
    static constexpr float UNIT = 38.4f;
    static constexpr float SNAP_DISTANCE = 1.5f * UNIT;
    static constexpr rt::Vec2 ROW_START{-12.0f * UNIT, 6.0f * UNIT};
    static constexpr float STEP_MANY = 2.4f * UNIT;  // more than ten buttons
    static constexpr float STEP_FEW = 2.6f * UNIT;   // ten buttons or fewer
    static constexpr float NEXT_SCALE = 0.8f;
    static constexpr rt::Vec2 PROGRESS_AT{248.0f, -176.0f};
    static constexpr int Z_REST = 200;
    static constexpr int Z_DRAG = 300;
    // The fraction board.
    static constexpr rt::Vec2 SLATE_AT{0.0f, -28.0f};
    static constexpr rt::Vec2 SLATE_AT_PICTURE{0.0f, 18.0f};
    static constexpr float TWO_TERM_X[3] = {-140.0f, 0.0f, 140.0f};
    static constexpr int Z_SLATE = 220;
    static constexpr int Z_ON_GAP = 240;
    static constexpr float ON_GAP_SCALE = 0.72f;
    static constexpr float TILE_STEP = 100.0f;
    static constexpr float SNAP_LIFT = 14.6f * ON_GAP_SCALE;
    static constexpr float ON_GAP_DISTANCE = 4.0f;

    MathGame();
    ~MathGame() override;  // stores the exercise, whatever closed the screen

    void setup() override;
    void on_resize() override;
    void on_escape() override { ButtonExit(); }

    void ButtonExampleOK();
    void ButtonNextExample();
    void ButtonExit();

    // State, as tests and tools read it.
    const std::string& operation() const { return _operation; }
    int current_number() const { return _number; }
    bool is_fraction() const;
    int total() const;
    const std::vector<MathExample>& examples() const { return _examples; }
    const std::vector<FractionCase>& cases() const { return _cases; }
    const std::vector<int>& order() const { return _order; }
    int index() const { return _index; }
    int close_var() const { return _close_var; }
    int pending_number() const { return _pending; }
    bool is_success() const { return _is_success; }
    bool is_end() const { return _is_end; }
    double elapsed() const { return _elapsed; }
    int count_error() const { return _count_error; }
    float row_scale() const { return _row_scale; }
    int solved_count() const;
    TkNode* checked_slot() const;
    FractionSlate* gap_slate() const;
    MathProgress* progress() const;
    std::vector<NumberApple*> number_buttons() const;
    // Where a dropped button lands, in world coordinates.
    rt::Vec2 snap_point() const;
    // The value the example on the board asks for.
    int expected() const;

protected:
    void input(rt::InputEvent& event) override;
    void process(float dt) override;

private:
    // Whole numbers and the shared frame.
    void build_exercise();
    void build_whole_exercise();
    void build_buttons(const std::vector<int>& values, const std::vector<std::string>& captions = {});
    void make_order();
    std::vector<int> button_list() const;
    void put_next_example();
    void put_whole_example();
    void choose_gap(MathExample& example);
    void send_buttons_home();
    void check_answer(int value);
    void persist();
    void set_progress();
    void press(rt::Vec2 world_point);
    void drag(rt::Vec2 world_point);
    void drop();
    bool near_gap(const rt::Node* button) const;
    NumberApple* dragged() const;
    // Fractions.
    void build_fraction_exercise();
    std::vector<std::string> fraction_tiles() const;
    void layout_tile_row();
    void setup_fraction_board();
    void put_fraction_case();
    void cover_gap(bool flag);
    bool tile_on_gap(const rt::Node* except) const;

    std::string _operation = "Add";
    int _number = 10;
    std::vector<MathExample> _examples;
    std::vector<FractionCase> _cases;
    std::vector<int> _order;
    int _index = 0;
    int _close_var = 1;
    int _gap_term = 0;
    rt::NodeRef _checked_slot;
    rt::NodeRef _gap_slate;
    rt::NodeRef _progress;
    int _pending = -1;
    bool _is_success = false;
    bool _is_end = false;
    double _elapsed = 0.0;
    int _count_error = 0;
    std::vector<rt::NodeRef> _buttons;
    std::vector<rt::Vec2> _homes;
    float _row_scale = 1.0f;
    rt::NodeRef _dragged;
};

}  // namespace tw
