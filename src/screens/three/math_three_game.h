// math_three_game.h: the game screen of the three-number game. Three number tiles and the two operator
// tiles are dragged into a four-slot form (left number, operator, right number, result); OK writes a
// correct, new line of the fact family on the blackboard. When every line of the family is written the
// case is solved (praised, with a burst and the count of finished families) and Next deals the next
// case; after the last case Next leads to the start screen. A wrong or repeated line shakes and its
// tiles fly back to where they were dealt.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "core/three/fact_families.h"
#include "core/three/tile_board.h"
#include "core/toolkit/tk_screen.h"

namespace tw {

class MathThreeGame : public TkScreen {
public:
    MathThreeGame();

    void setup() override;
    void on_escape() override { ButtonExit(); }

    void ButtonExampleOK();
    void ButtonNextExample();
    void ButtonExit();

    // Read-outs of the play state.
    const std::vector<FactFamily>& cases() const { return *_cases; }
    const std::vector<int>& order() const { return _order; }
    int case_index() const { return _case_index; }
    const FactFamily& current_case() const { return (*_cases)[(size_t)_order[(size_t)_case_index]]; }
    bool solved_here() const { return _solved_here; }
    const std::set<std::string>& found() const { return _found; }
    const TileBoard& board() const { return _board; }
    int dragged() const { return _drag; }
    // Families finished in this run: the cases before the current one, and the current one once solved.
    int solved_count() const { return _case_index + (_solved_here ? 1 : 0); }

protected:
    void input(rt::InputEvent& event) override;

private:
    void collect_nodes();
    void reset_case();
    void pick_up(int tile);
    void drag_to(rt::Vec2 at);
    void drop();
    void set_line(int index, const std::string& text);
    void add_feedback_nodes();
    void show_progress(bool pop);
    void send_line_back();
    void praise(bool on);

    const std::vector<FactFamily>* _cases = nullptr;
    std::vector<int> _order;
    int _case_index = 0;
    bool _solved_here = false;
    TileBoard _board;
    std::vector<rt::NodeRef> _lines;  // the "Example%d" nodes, a null ref where one is missing
    std::set<std::string> _found;     // the lines written for the current case
    int _drag = -1;
    rt::Vec2 _drag_origin;
    rt::NodeRef _progress;  // the "solved / total" count in the blackboard's corner
    rt::NodeRef _praise;    // the word of praise that stands in the hint's place while a family is done
};

}  // namespace tw
