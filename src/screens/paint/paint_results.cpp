// paint_results.cpp: the end of a painting and the return to a finished one: storing the result, the
// pause that shows the finished picture, the result and resume panels, going on painting, the next
// level, starting over, and fading the painting controls while a panel is up.
#include <cstdio>

#include "core/paint/brush_strokes.h"
#include "core/paint/paint_level_colors.h"
#include "core/paint/paint_object_map.h"
#include "core/paint/paint_save.h"
#include "core/paint/paint_stored.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/system.h"
#include "runtime/scene/tween.h"
#include "screens/paint/paint_screen.h"
#include "services/game_data.h"
#include "services/loc/loc.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"
#include "services/services.h"

namespace tw {

namespace {

constexpr float REVEAL_SEC = 1.8f;     // the finished picture alone before the result panel
constexpr float HUD_FADE_SEC = 0.28f;  // the painting controls fading out or in around a panel
// The painting controls, faded and disabled while a panel is up.
constexpr const char* HUD_NAMES[] = {"ButtonExit", "Knopka1", "Knopka2", "LogoSmall", "PanelUp", "ButtonRubber",
                                     "ButtonBrushX1", "ButtonBrushX2", "ButtonBrushX4", "ButtonColor1",
                                     "ButtonColor2", "ButtonColor3", "ButtonColor4", "ButtonColor5",
                                     "ButtonColor6", "ButtonColor7"};

}  // namespace

std::string PaintScreen::_date_string() {
    rt::sys::DateTime now = rt::sys::local_datetime();
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", now.day, now.month, now.year);
    return text;
}

void PaintScreen::_finish() {
    if (_finished || _revealing) return;
    _finished = true;
    _revealing = true;
    _save_result();
    play_sound("paint_done");
    if (GameLog* log = svc::log()) {
        log->level_end(_level, count_good, count_bad, (int)elements.size());
        log->state("paint reveal", {{"level", _level}});
    }
    _set_hud_visible(false);
    _stop_reveal();
    _reveal = create_tween();
    _reveal->tween_interval(REVEAL_SEC);
    _reveal->tween_callback([this] { _show_result(); });
}

void PaintScreen::_stop_reveal() {
    if (_reveal) _reveal->kill();
    _reveal.reset();
}

void PaintScreen::_save_result() {
    if (PaintSave::suppress_persist) return;
    std::vector<int> colors = PaintSave::collect_colors(elements);
    PaintSave::store_colors(_level, colors);
    PaintSave::write_thumb(_level, colors);
    GameData* data = svc::data();
    Prefs* prefs = svc::prefs();
    if (!data || !prefs) return;
    prefs->set_string(data->paint_key("DATE_TIME", _level), _date_string());
    prefs->set_int(data->paint_key("GOOD", _level), count_good);
    prefs->set_int(data->paint_key("BAD", _level), count_bad);
    prefs->set_int(data->paint_key("ALL", _level), (int)elements.size());
    PaintProgress::forget(_level);
    prefs->save();
}

void PaintScreen::_present_panel(PanelMode mode) {
    TkNode* panel = node("PanelResult");
    if (panel && panel->visible && _panel_mode == mode) return;
    _revealing = false;
    _stop_reveal();
    _panel_mode = mode;
    _finished = true;
    _set_hud_visible(false);
    _apply_panel_texts();
    if (panel) panel->set_active(true);
    Juice::panel_in(find_tk_node(panel, "InfoPaper"));
    stagger_in({"ButtonClose", "ButtonNextLevel"}, 0.08f);
    if (mode == PanelMode::RESULT)
        if (GameLog* log = svc::log()) log->state("paint result", {{"level", _level}});
}

void PaintScreen::_apply_panel_texts() {
    TkNode* panel = node("PanelResult");
    if (!panel) return;
    bool resume = _panel_mode == PanelMode::RESUME;
    set_texts({{"ButtonClose", "labelButtonContinue"},
               {"ButtonNextLevel", resume ? "labelButtonAgain" : "labelButtonNext"},
               {"Title", resume ? "labelPaintPainted" : "labelPaintWellDone"}},
              panel);
    set_text("LabelGood", text_or_key("labelLabelGood") + std::to_string(count_good), panel);
    set_text("LabelBad", text_or_key("labelLabelError") + std::to_string(count_bad), panel);
    set_text("LabelAll", text_or_key("labelLabelAll") + std::to_string(elements.size()), panel);
}

void PaintScreen::_show_result() { _present_panel(PanelMode::RESULT); }

void PaintScreen::_apply_saved_fills() {
    for (PaintElement& e : elements) {
        e.status = PaintElement::Status::GOOD;
        e.is_busy = true;
        if (rt::Node* layer = e.sprite.get()) layer->modulate = _color_of(e.color_index);
        if (auto* label = dynamic_cast<BmLabel*>(e.label.get())) label->set_text("");
    }
    count_all = 0;
    count_good = (int)elements.size();
    _show_count();
}

void PaintScreen::_open_resume() {
    GameData* data = svc::data();
    if (data) {
        // -1 (wiped by a start-over at this difficulty) counts as no stored value, like an absent one.
        int good = stored_paint_count(svc::prefs(), data->paint_key("GOOD", _level));
        int bad = stored_paint_count(svc::prefs(), data->paint_key("BAD", _level));
        if (good >= 0) count_good = good;
        if (bad >= 0) count_bad = bad;
    }
    _present_panel(PanelMode::RESUME);
    if (GameLog* log = svc::log()) log->state("paint resume", {{"level", _level}});
}

void PaintScreen::ButtonClose() {
    _finished = false;
    _revealing = false;
    _panel_mode = PanelMode::NONE;
    if (TkNode* panel = node("PanelResult")) panel->set_active(false);
    _set_hud_visible(true);
}

void PaintScreen::ButtonNextLevel() {
    if (_panel_mode == PanelMode::RESUME) {
        _restart_painting();
        return;
    }
    GameData* data = svc::data();
    int last = data ? data->max_levels : GameData::MAX_LEVELS;
    int next = _level < last ? _level + 1 : 1;
    go_to("Level" + std::to_string(next));
}

void PaintScreen::_restart_painting() {
    // The painting on show, its thumbnail and its result stay stored until the new one is finished
    // (finishing replaces all three): a child who taps "Paint Again" and leaves loses nothing.
    // Rejected alternative: wiping them at the tap, where "Next Picture" sits on the result panel.
    _panel_mode = PanelMode::NONE;
    _finished = false;
    _revealing = false;
    _stop_reveal();
    if (TkNode* panel = node("PanelResult")) panel->set_active(false);

    count_all = 0;
    count_good = 0;
    count_bad = 0;
    std::vector<int> colors = pick_level_colors(_level, elements);
    size_t next_color = 0;
    for (PaintElement& e : elements) {
        e.color_index = colors[next_color++];
        if (_open_element(e)) ++count_all;
    }
    for (auto& fade : _wrong_fades)
        if (fade) fade->kill(), fade.reset();
    if (strokes) strokes->clear();
    _assign_pot_answers();
    _assign_examples();
    _show_count();
    _set_hud_visible(true);
    _apply_screen_texts();
    if (GameLog* log = svc::log()) log->state("paint restart", {{"level", _level}});
}

void PaintScreen::_set_hud_visible(bool shown) {
    if (_hud_fade) _hud_fade->kill();
    _hud_fade = create_tween();
    _hud_fade->set_parallel(true);
    bool any = false;
    for (const char* name : HUD_NAMES) {
        TkNode* n = node(name);
        if (!n) continue;
        if (n->button) n->button->enabled = shown;
        _hud_fade->tween_property(n, rt::Prop::ModulateAlpha, shown ? 1.0f : 0.0f, HUD_FADE_SEC);
        any = true;
    }
    if (!any) _hud_fade->tween_interval(0.0f);
}

}  // namespace tw
