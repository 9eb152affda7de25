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
#include "services/audio/audio.h"
#include "services/game_data.h"
#include "services/loc/loc.h"
#include "services/log/game_log.h"
#include "services/navigation/screens.h"
#include "services/prefs/prefs.h"
#include "services/services.h"

namespace tw {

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
    if (Audio* audio = svc::audio()) audio->play("paint_done");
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
    auto put = [panel](const char* name, const std::string& text) {
        if (TkNode* n = find_tk_node(panel, name)) n->set_text(text);
    };
    put("ButtonClose", text_or_key("labelButtonContinue"));
    put("ButtonNextLevel", text_or_key(resume ? "labelButtonAgain" : "labelButtonNext"));
    put("LabelGood", text_or_key("labelLabelGood") + std::to_string(count_good));
    put("LabelBad", text_or_key("labelLabelError") + std::to_string(count_bad));
    put("LabelAll", text_or_key("labelLabelAll") + std::to_string(elements.size()));
    put("Title", text_or_key(resume ? "labelPaintPainted" : "labelPaintWellDone"));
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
    if (Screens* s = svc::screens()) s->go_to("Level" + std::to_string(next));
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
        rt::Node* layer = e.sprite.get();
        if (e.samples.empty()) {
            // As on entry: an element that can never be covered stays done.
            e.status = PaintElement::Status::GOOD;
            e.is_busy = true;
            if (layer) layer->modulate = _color_of(e.color_index);
            continue;
        }
        e.status = PaintElement::Status::NONE;
        e.is_busy = false;
        if (layer) layer->modulate = UNFILLED;
        ++count_all;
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
