// paint_screen.h: the screen on which a level is painted by numbers. It builds the level's picture
// (outline, element layers, the stroke layer and an example on every element), puts a number on each of
// the seven pots, and lets the child pick a pot and a brush and paint. Each lifted stroke judges the first
// element painted over enough: the right colour fills it, a wrong one counts a mistake. Every verdict
// keeps the unfinished painting, so leaving and coming back carries on. The last fill stores the painting
// and shows the result panel; a level painted before opens with the resume panel. Pictures that have not
// arrived yet (the browser loads them after the first frame) are waited for. One screen serves every
// level; its layout is "level1".
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/paint/paint_answers.h"
#include "core/paint/paint_element.h"
#include "core/paint/paint_level.h"
#include "core/paint/paint_progress.h"
#include "core/toolkit/tk_screen.h"
#include "runtime/types.h"

namespace rt { class Tween; }

namespace tw {

class BrushStrokes;

class PaintScreen : public TkScreen {
public:
    enum class PanelMode { NONE, RESULT, RESUME };

    PaintScreen();
    ~PaintScreen() override;

    void setup() override;
    void on_escape() override;

    // Button handlers, named like their messages.
    void buttonSetBrush1() { _select_brush(0); }
    void buttonSetBrush2() { _select_brush(1); }
    void buttonSetBrush3() { _select_brush(2); }
    void buttonSetColor1() { _select_color(1); }
    void buttonSetColor2() { _select_color(2); }
    void buttonSetColor3() { _select_color(3); }
    void buttonSetColor4() { _select_color(4); }
    void buttonSetColor5() { _select_color(5); }
    void buttonSetColor6() { _select_color(6); }
    void buttonSetColor7() { _select_color(7); }
    void ButtonRubber();
    void ButtonEmpty() {}
    void ButtonExit();
    void ButtonClose();
    void ButtonNextLevel();

    // Operations the screenshot tool and tests use.
    void _select_color(int c);
    void _select_brush(int b);
    // The palette colour of a colour index; white outside 1..7.
    static rt::Color _color_of(int c);
    void _test_elements();
    // A world point where painting never happens (the control strips, or a button under it).
    bool _blocked(rt::Vec2 world_point) const;
    // The position in `elements` of the element whose picture lies under a level point, or -1.
    int _element_at(rt::Vec2 level_point) const;

    std::vector<PaintElement> elements;
    BrushStrokes* strokes = nullptr;
    rt::Node* level_root = nullptr;
    std::array<int, POT_COUNT> pot_answers{};
    int brush_index = 1;  // the middle brush
    int selected_color_index = 0;
    // The elements still to fill (not the elements of the level): the count the strip shows, down to 0.
    int count_all = 0;
    int count_good = 0;
    int count_bad = 0;

    bool is_finished() const { return _finished; }
    bool is_revealing() const { return _revealing; }
    bool is_painting() const { return _painting; }
    PanelMode panel_mode() const { return _panel_mode; }
    // Waiting for the level's pictures to arrive: no picture, nothing to paint yet.
    bool is_waiting() const { return _waiting; }
    // The picture's paper in level coordinates: strokes land only there.
    const rt::Rect& paper() const { return _paper; }
    int level() const { return _level; }

protected:
    void input(rt::InputEvent& event) override;
    void process(float dt) override;

private:
    // The open look of an element not filled yet (paint_screen.cpp and paint_results.cpp).
    static constexpr rt::Color UNFILLED{1.0f, 1.0f, 1.0f, 0.7f};

    // Entry and the picture.
    void _apply_screen_texts();
    void _enter_level();
    void _wait_for_pictures();
    void _build_level(const PaintLevelFile& file);
    void _add_element(const PaintLevelEntry& entry, int color_index);
    bool _open_element(PaintElement& element);
    void _assign_pot_answers();
    void _show_pots(bool numbers);
    void _assign_examples();
    void _show_example(PaintElement& element);
    void _restore_progress(const PaintProgress& progress);
    void _store_progress();
    void _show_count();
    void _tint_marks();
    void _highlight(TkNode* node, bool lifted);
    // Painting.
    void _stamp(rt::Vec2 global_point);
    void _judge(PaintElement& element, PaintElement::Status verdict);
    void _fade_wrong_fill(PaintElement& element);
    // Results and resume (paint_results.cpp).
    void _finish();
    void _save_result();
    void _present_panel(PanelMode mode);
    void _apply_panel_texts();
    void _show_result();
    void _apply_saved_fills();
    void _open_resume();
    void _restart_painting();
    void _set_hud_visible(bool shown);
    void _stop_reveal();
    static std::string _date_string();

    int _level = 1;
    std::string _table;  // the difficulty's example table; empty: plain numbers
    bool _finished = false;
    bool _painting = false;
    bool _revealing = false;
    bool _entering = true;
    bool _waiting = false;
    std::optional<PaintLevelFile> _file;
    rt::NodeRef _loading;
    rt::Rect _paper;
    std::vector<std::shared_ptr<rt::Tween>> _wrong_fades;  // per element: the return to the open look
    PanelMode _panel_mode = PanelMode::NONE;
    rt::Vec2 _pointer;  // the latest pointer position, global
    std::shared_ptr<rt::Tween> _reveal;
    std::shared_ptr<rt::Tween> _hud_fade;
};

}  // namespace tw
