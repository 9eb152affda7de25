// math_game.h: the screen on which the child works through one math exercise. Each example stands on a
// board (three apple slots for whole numbers, three chalk slates for fractions), one slot the gap; the
// child drags an apple number (or a digit tile) onto the gap and presses OK. Right answers lead on,
// wrong ones are counted; the last one records the result and is celebrated. Leaving half-way stores the
// exercise to resume it later. The rules of the exercise live in ExerciseRules and the boards.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/math/fraction_case.h"
#include "core/math/math_example.h"
#include "core/math_widgets/math_board.h"
#include "core/toolkit/tk_screen.h"

namespace tw {

class BmLabel;
class FractionSlate;
class MathProgress;
class NumberApple;
class TkNode;

class MathGame : public TkScreen {
public:
    MathGame();
    ~MathGame() override;  // stores the exercise, whatever closed the screen

    void setup() override;
    void on_escape() override { ButtonExit(); }

    void ButtonExampleOK();
    void ButtonNextExample();
    void ButtonExit();

    // State, as tests and tools read it.
    const std::string& operation() const { return _operation; }
    int current_number() const { return _number; }
    bool is_fraction() const;
    int total() const;
    const MathBoard* board() const { return _board.get(); }
    const std::vector<MathExample>& examples() const;
    const std::vector<FractionCase>& cases() const;
    const std::vector<int>& order() const { return _order; }
    int index() const { return _index; }
    int close_var() const;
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
    // The apple lying on the gap, if any.
    NumberApple* on_gap() const;
    // The big word of praise shown when the exercise is finished (null before).
    BmLabel* celebration() const;
    // Where a dropped button lands, in world coordinates.
    rt::Vec2 snap_point() const;
    // The value the example on the board asks for.
    int expected() const;

protected:
    void input(rt::InputEvent& event) override;
    void process(float dt) override;

private:
    void build_exercise();
    void build_buttons();
    void put_next_example();
    void send_buttons_home();
    void send_home(NumberApple* apple);
    void check_answer(int value);
    void celebrate();
    void show_message(const char* list_key);
    void persist();
    void set_progress();
    void press(rt::Vec2 world_point);
    void drag(rt::Vec2 world_point);
    void drop();
    void free_gap();
    bool near_gap(const rt::Node* button) const;
    NumberApple* dragged() const;

    std::string _operation = "Add";
    int _number = 10;
    std::unique_ptr<MathBoard> _board;
    std::vector<int> _order;
    int _index = 0;
    rt::NodeRef _progress;
    rt::NodeRef _celebration;
    int _pending = -1;
    bool _is_success = false;
    bool _is_end = false;
    double _elapsed = 0.0;
    int _count_error = 0;
    std::vector<rt::NodeRef> _buttons;
    std::vector<rt::Vec2> _homes;
    float _row_scale = 1.0f;
    rt::NodeRef _dragged;
    rt::NodeRef _on_gap;
};

}  // namespace tw
