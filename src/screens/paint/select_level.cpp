// select_level.cpp: the level strip: tiles with thumbnails and results, tap-or-drag, inertial scrolling.
#include "screens/paint/select_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "core/paint/paint_level.h"
#include "core/paint/paint_save.h"
#include "core/paint/paint_stored.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "runtime/platform/files.h"
#include "services/game_data.h"
#include "services/loc/loc.h"
#include "services/prefs/prefs.h"
#include "services/services.h"

namespace tw {

namespace {

constexpr float SCROLL_MIN = -2150.4f;  // -56 layout units
constexpr float SCROLL_MAX = 0.0f;
constexpr float DRAG_CANCEL = 12.0f;
constexpr rt::Vec2 RESULT_POS{-96.0f, 109.44f};
constexpr rt::Vec2 DATE_POS{61.44f, 109.44f};
constexpr float RESULT_SCALE = 4.0f;
constexpr int LATE_CHECK_FRAMES = 30;  // how often tiles waiting for their pictures look again

// Whether a stored painting has a colour for each element of the level as it is drawn now. A picture
// redrawn with another number of parts leaves the old painting's colours (and its thumbnail of the
// old picture) behind; the paint screen starts such a level afresh, so its tile shows the outline
// rather than a painting the child never made. A level file that cannot be read keeps the painting.
bool painting_fits(int level, const std::vector<int>& colors) {
    std::optional<PaintLevelFile> file = PaintLevel::load(level);
    return !file || file->element_count() == (int)colors.size();
}

// The result texts' golden yellow, and the red they turn when there were wrong fills.
constexpr rt::Color RESULT_COLOR{212.0f / 255.0f, 184.0f / 255.0f, 15.0f / 255.0f, 1.0f};
constexpr rt::Color RESULT_BAD_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

int max_levels() {
    GameData* data = svc::data();
    return data ? data->max_levels : GameData::MAX_LEVELS;
}

// The bare outline of each level at tile size, drawn once per resource tree: the pictures never change
// once they are there, and drawing all of them costs about ten times a frame. Outlines are kept only
// from pictures that have arrived.
std::map<int, std::shared_ptr<rt::Texture>>& outline_cache() {
    static std::map<int, std::shared_ptr<rt::Texture>> cache;
    static std::string root;
    if (root != rt::files::res_root()) {
        cache.clear();
        root = rt::files::res_root();
    }
    return cache;
}

}  // namespace

SelectLevel::SelectLevel() : TkScreen("select_level") {
    TW_HANDLER(ButtonExit);
    TW_HANDLER(ButtonEmpty);
    for (int level = 1; level <= GameData::MAX_LEVELS; ++level)
        add_handler("ButtonLevel" + std::to_string(level), [this, level] { play(level); });
}

const char* SelectLevel::title_key(int coefficient) {
    switch (coefficient) {
    case 2: return "labelButtonDiff2";
    case 3: return "labelButtonDiff4";
    case 4: return "labelButtonDiff3";
    case 5: return "labelButtonDiff5";
    case 6: return "labelButtonDiff6";
    case 7: return "labelButtonDiff7";
    default: return "labelButtonDiff1";
    }
}

float SelectLevel::clamp_scroll(double stored) {
    // A non-finite stored value (hand-edited or damaged file) counts as the strip's start.
    if (!std::isfinite(stored)) stored = 0.0;
    if (stored < SCROLL_MIN) return SCROLL_MIN;
    if (stored > SCROLL_MAX) return SCROLL_MAX;
    return (float)stored;
}

void SelectLevel::setup() {
    drag_cancel_distance = DRAG_CANCEL;

    if (TkNode* strip = node("Levels")) {
        Prefs* prefs = svc::prefs();
        strip->position.x = clamp_scroll(prefs ? prefs->get_float(PREF_SCROLL, 0.0) : 0.0);
        strip->sync_rest();
        _scroll.bind(strip, InertialScroll::Axis::X, SCROLL_MIN, SCROLL_MAX);
    }

    for (int level = 1; level <= max_levels(); ++level) {
        setup_tile(level);
        char name[16];
        std::snprintf(name, sizeof name, "Level%02d", level);
        if (level <= 8) Juice::pop_in(node(name), (float)(level - 1) * 0.04f);
    }

    set_texts({{"ButtonExit", "labelButtonBack"}, {"PanelUp", "labelTitle1"}});
    GameData* data = svc::data();
    set_text("TextMeshDiff", flat_text_or_key(title_key(data ? data->difficulty_coeff : 1)));
}

void SelectLevel::setup_tile(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", level);
    TkNode* tile = node(name);
    if (!tile) return;

    TkNode* result = find_tk_node(tile, "TextMesh");
    TkNode* date = find_tk_node(tile, "TextDate");
    for (auto [n, pos] : {std::pair{result, RESULT_POS}, std::pair{date, DATE_POS}}) {
        if (!n || !n->label) continue;
        n->position = pos;
        n->sync_rest();
        n->label->set_text_scale(RESULT_SCALE);
        n->label->set_color(RESULT_COLOR);
        n->label->set_text("");
    }

    if (tile->spr) show_picture(level);

    GameData* data = svc::data();
    if (!data) return;
    int good = stored_paint_count(svc::prefs(), data->paint_key("GOOD", level));
    int bad = stored_paint_count(svc::prefs(), data->paint_key("BAD", level));
    int all = stored_paint_count(svc::prefs(), data->paint_key("ALL", level));
    if (good == -1 || bad == -1 || all == -1) return;
    if (result && result->label) {
        result->label->set_text(std::to_string(all - bad) + "/" + std::to_string(all));
        if (bad != 0) result->label->set_color(RESULT_BAD_COLOR);
    }
    if (date && date->label) {
        Prefs* prefs = svc::prefs();
        std::string when = prefs ? prefs->get_string(data->paint_key("DATE_TIME", level), "") : "";
        date->label->set_text(when.empty() ? " " : when);
    }
}

void SelectLevel::show_picture(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", level);
    TkNode* tile = node(name);
    if (!tile || !tile->spr) return;
    // The picture: the finished painting when there is one, else the level's own outline, so every
    // tile shows what waits to be painted; a level that cannot be read keeps the tile's own picture.
    std::vector<int> colors = PaintSave::load_colors(level);
    if (!colors.empty() && !painting_fits(level, colors)) colors.clear();
    if (!colors.empty()) {
        std::shared_ptr<rt::Texture> tex;
        if (auto stored = PaintSave::read_thumb(level)) {
            tex = rt::Texture::from_image(std::move(*stored));
        } else {
            if (wait_for_pictures(level)) return;
            if (auto built = PaintSave::build_thumb(level, colors)) tex = rt::Texture::from_image(std::move(*built));
        }
        if (tex) {
            tile->spr->texture = tex;
            tile->set_meta("paint_thumb", true);
            return;
        }
    }
    if (outline_cache().count(level)) {
        show_outline(level);
    } else {
        // Drawn one per frame from the next frame on, so entering the strip never waits for them
        // (rejected alternative: all at entry, a visible stall of about 0.2 s).
        _outlines_due.push_back(level);
    }
}

bool SelectLevel::wait_for_pictures(int level) {
    if (PaintLevel::pictures_ready(level)) return false;
    if (std::find(_late.begin(), _late.end(), level) == _late.end()) _late.push_back(level);
    return true;
}

void SelectLevel::show_outline(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", level);
    TkNode* tile = node(name);
    auto it = outline_cache().find(level);
    if (!tile || !tile->spr || it == outline_cache().end() || !it->second) return;
    tile->spr->texture = it->second;
}

void SelectLevel::input(rt::InputEvent& ev) {
    TkScreen::input(ev);
    if (ev.consumed) return;
    switch (ev.type) {
    case rt::InputType::PointerDown: {
        // The strip follows from a press on a tile or on nothing; a press on the exit never drags.
        TkButton* b = armed();
        bool may_drag = !b || b->message.rfind("ButtonLevel", 0) == 0;
        if (may_drag) _scroll.begin(ev.position.x);
        break;
    }
    case rt::InputType::PointerUp:
        _scroll.end();
        break;
    case rt::InputType::PointerMotion:
        if (_scroll.is_dragging()) _scroll.drag(ev.position.x, _frame_dt);
        break;
    case rt::InputType::Pan:
        _scroll.nudge(ev.delta.x);
        break;
    case rt::InputType::Wheel:
        if (ev.delta.y > 0.0f || ev.delta.x < 0.0f) _scroll.flick(InertialScroll::WHEEL_IMPULSE);
        else if (ev.delta.y < 0.0f || ev.delta.x > 0.0f) _scroll.flick(-InertialScroll::WHEEL_IMPULSE);
        break;
    default:
        break;
    }
}

void SelectLevel::process(float dt) {
    _frame_dt = dt;
    _scroll.tick(dt);
    if (!_outlines_due.empty()) {
        int level = _outlines_due.front();
        _outlines_due.pop_front();
        if (!wait_for_pictures(level)) {
            auto outline = PaintSave::build_thumb(level, {});
            outline_cache()[level] = outline ? rt::Texture::from_image(std::move(*outline)) : nullptr;
            show_outline(level);
        }
    } else if (!_late.empty() && --_late_wait <= 0) {
        // The pictures come in one package: once the first late level has its pictures, all have.
        _late_wait = LATE_CHECK_FRAMES;
        if (PaintLevel::pictures_ready(_late.front())) {
            std::deque<int> late;
            late.swap(_late);
            for (int level : late) show_picture(level);
        }
    }
}

void SelectLevel::save_scroll() {
    Prefs* prefs = svc::prefs();
    if (!prefs) return;
    TkNode* strip = node("Levels");
    prefs->set_float(PREF_SCROLL, strip ? strip->position.x : 0.0);
    prefs->save();
}

void SelectLevel::play(int level) {
    if (GameData* data = svc::data()) data->current_level = level;
    save_scroll();
    go_to("Level" + std::to_string(level));
}

void SelectLevel::ButtonExit() {
    save_scroll();
    go_to("SelectDifficulty");
}

void SelectLevel::on_escape() { ButtonExit(); }

}  // namespace tw
