// paint_screen.cpp: the paint screen's entry, its picture, pots and brushes, pointer painting and judging.
// Finishing, the panels and starting over live in paint_results.cpp.
#include "screens/paint/paint_screen.h"

#include <cmath>
#include <map>

#include "core/math/example_tables.h"
#include "core/paint/brush_strokes.h"
#include "core/paint/paint_level_colors.h"
#include "core/paint/paint_object_map.h"
#include "core/paint/paint_palette.h"
#include "core/paint/paint_save.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/fx.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/layout_unit.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/canvas.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "runtime/platform/system.h"
#include "runtime/scene/tween.h"
#include "services/game_data.h"
#include "services/loc/loc.h"
#include "services/log/game_log.h"
#include "services/services.h"

namespace tw {

namespace {

// The picture stands above the centre, clear of the pots; image pixels become level units at the
// elements' own scale, so the screen draws at the points the elements judge.
constexpr rt::Vec2 LEVEL_OFFSET{0.0f, -65.28f};
constexpr float IMAGE_SCALE = PaintElement::IMAGE_SCALE;
constexpr float LABEL_JITTER = 1.92f;
constexpr int Z_BASE = 100, Z_ELEMENT = 200, Z_STROKES = 250, Z_LABEL = 300;
constexpr int Z_FILL_BURST = 301, Z_POT_BURST = 500;
// Each pot and brush sounds at its own pitch.
constexpr std::array<float, POT_COUNT> COLOR_PITCH = {0.89f, 1.0f, 1.12f, 1.34f, 1.5f, 1.68f, 1.78f};
constexpr std::array<float, 3> BRUSH_PITCH = {1.18f, 1.0f, 0.84f};
constexpr float WRONG_HOLD_SEC = 0.5f;  // a wrong colour stays this long after its flash
constexpr float WRONG_FADE_SEC = 0.4f;  // then fades back to the open look
// Where painting never lands, in world coordinates: the pot and brush strip and the exit's corner.
constexpr std::array<rt::Rect, 2> BLOCK_RECTS = {rt::Rect{-614.4f, 239.424f, 1228.8f, 142.464f},
                                                 rt::Rect{-537.6f, -372.48f, 153.6f, 76.8f}};
constexpr const char* BRUSH_NODES[3] = {"ButtonBrushX1", "ButtonBrushX2", "ButtonBrushX4"};
constexpr const char* BRUSH_MARKS[3] = {"BrushX1", "BrushX2", "BrushX4"};

std::string pot_name(int i) { return "ButtonColor" + std::to_string(i); }

// A picture layer of the level: centred on the level origin at the image scale, absolute z, in `look`.
rt::Sprite* add_layer(rt::Node* parent, const std::string& name, const std::string& image, int z, rt::Color look) {
    auto tex = rt::load_texture_while_used(PaintLevel::asset_path(image));
    if (!tex) return nullptr;
    auto* s = parent->add<rt::Sprite>(name, tex);
    s->scale = {IMAGE_SCALE, IMAGE_SCALE};
    s->z_index = z;
    s->z_relative = false;
    s->modulate = look;
    return s;
}

// The quiet sign that the picture is on its way: three soft dots on the paper that swell in turn.
class PictureWait : public rt::Node {
public:
    PictureWait() : rt::Node("PictureWait") {}

protected:
    void process(float dt) override { _t += dt; }
    void draw(rt::Canvas& canvas) override {
        for (int i = 0; i < 3; ++i) {
            float phase = std::sin(_t * 4.0f - (float)i * 0.9f) * 0.5f + 0.5f;
            canvas.draw_circle({(float)(i - 1) * 44.0f, 0.0f}, 9.0f + 6.0f * phase,
                               rt::Color(0.3f, 0.2f, 0.16f, 0.25f + 0.45f * phase));
        }
    }

private:
    float _t = 0.0f;
};

}  // namespace

PaintScreen::PaintScreen() : TkScreen("level1") {
    backdrops = {"SpriteBackground", "PanelUp", "PanelResult"};
    TW_HANDLER(buttonSetBrush1);
    TW_HANDLER(buttonSetBrush2);
    TW_HANDLER(buttonSetBrush3);
    TW_HANDLER(buttonSetColor1);
    TW_HANDLER(buttonSetColor2);
    TW_HANDLER(buttonSetColor3);
    TW_HANDLER(buttonSetColor4);
    TW_HANDLER(buttonSetColor5);
    TW_HANDLER(buttonSetColor6);
    TW_HANDLER(buttonSetColor7);
    TW_HANDLER(ButtonRubber);
    TW_HANDLER(ButtonEmpty);
    TW_HANDLER(ButtonExit);
    TW_HANDLER(ButtonClose);
    TW_HANDLER(ButtonNextLevel);
}

PaintScreen::~PaintScreen() {
    for (auto& fade : _wrong_fades)
        if (fade) fade->kill();
    if (_reveal) _reveal->kill();
    if (_hud_fade) _hud_fade->kill();
}

rt::Color PaintScreen::_color_of(int c) { return paint_color_or_white(c); }

void PaintScreen::setup() {
    if (GameData* data = svc::data()) {
        _level = data->current_level;
        _table = paint_table_for(data->difficulty_coeff);
    }
    if (TkNode* panel = node("PanelResult")) panel->set_active(false);
    _apply_screen_texts();

    _file = PaintLevel::load(_level);
    if (!_file) {
        if (GameLog* log = svc::log())
            log->error("Paint", "cannot load level", {{"path", PaintLevel::file_path(_level)}});
    } else if (!PaintLevel::pictures_ready(*_file)) {
        // Opened before the pictures arrived: wait for them rather than start on an empty page whose
        // elements would all count as done.
        _wait_for_pictures();
        return;
    }
    _enter_level();
}

void PaintScreen::_wait_for_pictures() {
    _waiting = true;
    // The pots show their colours without numbers yet, and the counter nothing: there is no picture.
    _show_pots(false);
    if (TkNode* up = node("PanelUp")) set_text("LabelAll", "", up);
    auto* wait = world->add<PictureWait>();
    wait->position = LEVEL_OFFSET;
    wait->z_index = Z_LABEL;
    _loading = wait->ref();
    if (GameLog* log = svc::log()) log->state("paint waits for pictures", {{"level", _level}});
}

void PaintScreen::_enter_level() {
    _entering = true;
    _waiting = false;
    if (rt::Node* wait = _loading.get()) wait->queue_free();
    _loading = {};
    if (_file) _build_level(*_file);

    // An unfinished painting of this level and difficulty comes first: the child carries on with it.
    std::optional<PaintProgress> open;
    if (!elements.empty()) open = PaintProgress::load(_level, elements.size());
    bool resuming = false;
    if (open) {
        _restore_progress(*open);
    } else {
        std::vector<int> stored = PaintSave::load_colors(_level);
        resuming = !elements.empty() && stored.size() == elements.size();
        if (resuming)
            for (size_t i = 0; i < elements.size(); ++i) elements[i].color_index = stored[i];
        _assign_pot_answers();
        _assign_examples();
    }
    _show_count();

    _tint_marks();
    _select_brush(brush_index);
    _select_color(rt::sys::rng().randi_range(1, POT_COUNT));

    if (resuming) {
        _apply_saved_fills();
    } else {
        std::vector<std::string> pots;
        for (int i = 1; i <= POT_COUNT; ++i) pots.push_back(pot_name(i));
        stagger_in(pots, 0.045f);
        stagger_in({BRUSH_NODES[0], BRUSH_NODES[1], BRUSH_NODES[2]}, 0.06f);
        Juice::pop_in(node("ButtonRubber"));
    }
    _entering = false;

    GameData* data = svc::data();
    if (GameLog* log = svc::log()) {
        log->level_start(_level, data ? data->difficulty_coeff : 1, count_all);
        if (open) log->state("paint carried on", {{"level", _level}, {"left", count_all}});
    }
    if (resuming) _open_resume();
}

void PaintScreen::_restore_progress(const PaintProgress& progress) {
    pot_answers = progress.pots;
    _show_pots(true);
    for (size_t i = 0; i < elements.size(); ++i) {
        PaintElement& e = elements[i];
        const PaintProgress::Element& saved = progress.elements[i];
        e.color_index = saved.color;
        e.answer = saved.answer;
        e.example = saved.example;
        if (saved.filled && !e.is_busy) {
            e.status = PaintElement::Status::GOOD;
            e.is_busy = true;
            --count_all;
        }
        if (e.is_busy)
            if (rt::Node* layer = e.sprite.get()) layer->modulate = _color_of(e.color_index);
        _show_example(e);
    }
    count_good = progress.good;
    count_bad = progress.bad;
}

void PaintScreen::_store_progress() {
    if (_finished || count_all <= 0 || elements.empty()) return;
    PaintProgress p;
    p.pots = pot_answers;
    p.good = count_good;
    p.bad = count_bad;
    for (const PaintElement& e : elements)
        p.elements.push_back({e.color_index, e.status == PaintElement::Status::GOOD && e.is_busy && !e.samples.empty(),
                              e.answer, e.example});
    PaintProgress::store(_level, p);
}

void PaintScreen::_apply_screen_texts() {
    set_texts({{"ButtonExit", "labelButtonBack"}, {"ButtonNextLevel", "labelButtonNext"},
               {"ButtonClose", "labelButtonContinue"}});
    if (TkNode* panel = node("PanelResult")) set_texts({{"ButtonExit", "labelButtonOK"}}, panel);
}

void PaintScreen::_build_level(const PaintLevelFile& file) {
    // The layers are decoded side by side first (they are most of what entering a level costs); the
    // sprites below then find them in the cache. Held until the sprites hold them.
    std::vector<std::string> layers;
    if (!file.base_image.empty()) layers.push_back(PaintLevel::asset_path(file.base_image));
    for (const PaintLevelEntry& entry : file.elements)
        if (!entry.image.empty()) layers.push_back(PaintLevel::asset_path(entry.image));
    const auto decoded = rt::load_textures_while_used(layers);

    level_root = world->add<rt::Node>("Level");
    level_root->position = LEVEL_OFFSET;
    rt::Sprite* base =
        file.base_image.empty() ? nullptr : add_layer(level_root, "Base", file.base_image, Z_BASE, UNFILLED);

    strokes = level_root->add<BrushStrokes>("Strokes");
    strokes->z_index = Z_STROKES;
    strokes->z_relative = false;

    // Every element of the file counts: finishing, storing and starting over all use the same number.
    count_all = 0;
    elements.reserve(file.elements.size());
    std::vector<int> colors = pick_level_colors(_level, file.elements);
    for (size_t i = 0; i < file.elements.size(); ++i) _add_element(file.elements[i], colors[i]);
    _wrong_fades.assign(elements.size(), nullptr);

    // The paper is the picture's own canvas (every layer has its size): paint outside it would land on
    // the meadow around the sheet.
    const rt::Sprite* sheet = base;
    for (const PaintElement& e : elements)
        if (!sheet) sheet = dynamic_cast<const rt::Sprite*>(e.sprite.get());
    if (sheet && sheet->texture) {
        float w = (float)sheet->texture->width() * IMAGE_SCALE, h = (float)sheet->texture->height() * IMAGE_SCALE;
        _paper = {-w * 0.5f, -h * 0.5f, w, h};
        strokes->set_paper(_paper);
    }
}

void PaintScreen::_add_element(const PaintLevelEntry& entry, int color_index) {
    PaintElement e;
    e.index = entry.index;
    rt::Sprite* layer = add_layer(level_root, "Element" + std::to_string(entry.index), entry.image, Z_ELEMENT, UNFILLED);
    if (layer) e.sprite = layer->ref();
    e.color_variant = entry.color_variant;
    e.color_index = color_index;

    auto* label = level_root->add<BmLabel>("Label" + std::to_string(entry.index));
    label->set_font_name("game_font_bold_50");
    label->set_color(rt::Color::black());
    label->set_text_scale(7.0f);
    label->set_anchor(4);
    label->z_index = Z_LABEL;
    label->z_relative = false;
    float jitter = rt::sys::rng().randf_range(-LABEL_JITTER, LABEL_JITTER);
    label->position = {entry.center.x * IMAGE_SCALE + entry.label_offset.x * LAYOUT_UNIT,
                       entry.center.y * IMAGE_SCALE - entry.label_offset.y * LAYOUT_UNIT + jitter};
    e.label = label->ref();

    if (layer) e.build_samples(&layer->texture->image());
    if (_open_element(e)) ++count_all;
    else if (GameLog* log = svc::log())
        log->warning("Paint", "element cannot be painted", {{"index", e.index}, {"image", entry.image}});
    elements.push_back(std::move(e));
}

// An element that can never be covered (its picture is missing or has no opaque sample) must not hold
// the picture back: it counts as done and shows as painted. Every other element opens unfilled. The
// rule for the entry and for starting over; returns whether the element is open.
bool PaintScreen::_open_element(PaintElement& e) {
    rt::Node* layer = e.sprite.get();
    bool open = !e.samples.empty();
    e.status = open ? PaintElement::Status::NONE : PaintElement::Status::GOOD;
    e.is_busy = !open;
    if (layer) layer->modulate = open ? UNFILLED : _color_of(e.color_index);
    return open;
}

void PaintScreen::_assign_pot_answers() {
    std::vector<int> pool;
    GameData* data = svc::data();
    int lo = data ? data->min_difficulty_value : 1;
    int hi = data ? data->max_difficulty_value : 10;
    pool = _table.empty() ? paint_answer_pool({}, false, lo, hi)
                          : paint_answer_pool(ExampleTables::examples(_table), true, lo, hi);
    rt::sys::rng().shuffle(pool);
    pot_answers = paint_pot_numbers(pool);
    _show_pots(true);
}

// Each pot in its colour, with its number, or empty while the picture is awaited.
void PaintScreen::_show_pots(bool numbers) {
    for (int i = 1; i <= POT_COUNT; ++i) {
        TkNode* pot = node(pot_name(i));
        if (!pot) continue;
        if (TkNode* swatch = find_tk_node(pot, "SpriteColor" + std::to_string(i))) swatch->set_color(_color_of(i));
        TkNode* number = find_tk_node(pot, "LabelColor" + std::to_string(i));
        if (!number) continue;
        if (!numbers) {
            number->set_text("");
            continue;
        }
        if (number->label) number->label->set_font_name("game_font_bold_50");
        number->set_text(std::to_string(pot_answers[(size_t)(i - 1)]));
    }
}

void PaintScreen::_assign_examples() {
    std::map<int, std::vector<MathExample>> by_answer;
    if (!_table.empty())
        for (const MathExample& ex : ExampleTables::examples(_table)) by_answer[ex.c].push_back(ex);

    for (PaintElement& e : elements) {
        bool on_pot = e.color_index >= 1 && e.color_index <= POT_COUNT;
        e.answer = on_pot ? pot_answers[(size_t)(e.color_index - 1)] : -1;
        e.example = std::to_string(e.answer);
        if (!_table.empty()) {
            auto it = by_answer.find(e.answer);
            if (it != by_answer.end() && !it->second.empty()) {
                const auto& group = it->second;
                const MathExample& ex = group[(size_t)rt::sys::rng().randi_range(0, (int)group.size() - 1)];
                e.example = paint_example_text(ex);
                e.answer = ex.c;
            }
        }
        _show_example(e);
    }
}

void PaintScreen::_show_example(PaintElement& e) {
    if (auto* label = dynamic_cast<BmLabel*>(e.label.get())) label->set_text(e.is_busy ? "" : e.example);
}

void PaintScreen::_show_count() {
    // The counter ends at its origin; a long word shrinks into the strip between it and the easel instead
    // of running onto the picture (design units, the easel's edge lies 137 to the left).
    constexpr float STRIP_WIDTH = 129.0f;
    if (TkNode* up = node("PanelUp"))
        if (TkNode* all = find_tk_node(up, "LabelAll")) {
            all->set_text(text_or_key("labelLabelAll") + std::to_string(count_all));
            if (all->label) all->label->fit_to_box({-STRIP_WIDTH, -40.0f, STRIP_WIDTH, 80.0f}, {0.0f, 0.0f}, 0.0f);
        }
}

// The three brush marks go transparent; the selected brush's mark shows the selected colour.
void PaintScreen::_tint_marks() {
    for (int b = 0; b < 3; ++b) {
        TkNode* mark = node(BRUSH_MARKS[b]);
        if (!mark) continue;
        bool on = b == brush_index && selected_color_index >= 1;
        mark->set_color(on ? _color_of(selected_color_index) : rt::Color{1.0f, 1.0f, 1.0f, 0.0f});
    }
}

void PaintScreen::_highlight(TkNode* n, bool lifted) {
    if (!n) return;
    if (!n->has_meta("home_y")) n->set_meta("home_y", n->position.y);
    float home_y = *n->get_meta<float>("home_y");
    rt::Vec2 scale = lifted ? rt::Vec2{1.08f, 1.08f} : rt::Vec2{1.0f, 1.0f};
    rt::Vec2 pos{n->position.x, lifted ? home_y - 10.0f : home_y};
    // The move replaces a running pop-in, which would otherwise leave the control half faded.
    if (!_entering) n->modulate.a = 1.0f;
    n->set_rest(scale, pos, _entering ? 0.0f : 0.18f);
}

void PaintScreen::_select_color(int c) {
    for (int i = 1; i <= POT_COUNT; ++i) _highlight(node(pot_name(i)), i == c);
    selected_color_index = c;
    if (TkNode* pot = node(pot_name(c))) {
        Juice::squash(find_tk_node(pot, "SpriteColor" + std::to_string(c)));
        Fx::select_color(world, world->to_local(pot->global_position()), _color_of(c), Z_POT_BURST);
    }
    _tint_marks();
    if (!_entering) play_sound("paint_pot", c >= 1 && c <= POT_COUNT ? COLOR_PITCH[(size_t)(c - 1)] : 1.0f);
    if (GameLog* log = svc::log()) log->color_select(c);
}

void PaintScreen::_select_brush(int b) {
    for (int i = 0; i < 3; ++i) _highlight(node(BRUSH_NODES[i]), i == b);
    brush_index = b;
    _tint_marks();
    if (!_entering) play_sound("paint_brush", b >= 0 && b <= 2 ? BRUSH_PITCH[(size_t)b] : 1.0f);
    if (GameLog* log = svc::log()) log->brush_select(b);
}

void PaintScreen::ButtonRubber() {
    if (!strokes) return;
    strokes->end_stroke();
    strokes->clear();
    play_sound("paint_erase");
}

void PaintScreen::ButtonExit() { go_to("SelectLevel"); }

void PaintScreen::on_escape() { ButtonExit(); }

int PaintScreen::_element_at(rt::Vec2 level_point) const {
    // The most opaque layer under the point wins, the later one on a tie (it is drawn on top).
    auto alpha_at = [this](size_t i, rt::Vec2 p) -> int {
        const auto* layer = dynamic_cast<const rt::Sprite*>(elements[i].sprite.get());
        if (!layer || !layer->texture) return 0;
        const rt::Image& img = layer->texture->image();
        int x = (int)std::floor(p.x / IMAGE_SCALE + (float)img.width * 0.5f);
        int y = (int)std::floor(p.y / IMAGE_SCALE + (float)img.height * 0.5f);
        if (img.empty() || x < 0 || y < 0 || x >= img.width || y >= img.height) return 0;
        return img.pixel(x, y)[3];
    };
    int best = -1, best_alpha = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        int a = alpha_at(i, level_point);
        if (a > 0 && a >= best_alpha) best = (int)i, best_alpha = a;
    }
    if (best >= 0) return best;
    // On an outline stroke (cleared in every layer) the region on both sides is looked for a few pixels
    // away; when two regions share the ring equally, the start belongs to neither.
    std::vector<int> votes(elements.size(), 0);
    for (int k = 0; k < 8; ++k) {
        float angle = (float)k * 0.785398f;
        rt::Vec2 p = level_point + rt::Vec2{std::cos(angle), std::sin(angle)} * 6.0f;
        int found = -1, found_alpha = 0;
        for (size_t i = 0; i < elements.size(); ++i) {
            int a = alpha_at(i, p);
            if (a > 0 && a >= found_alpha) found = (int)i, found_alpha = a;
        }
        if (found >= 0) ++votes[(size_t)found];
    }
    int most = 0;
    for (size_t i = 0; i < votes.size(); ++i) {
        if (votes[i] > most) best = (int)i, most = votes[i];
        else if (votes[i] == most && most > 0) best = -1;
    }
    return best;
}

bool PaintScreen::_blocked(rt::Vec2 world_point) const {
    for (const rt::Rect& r : BLOCK_RECTS)
        if (r.contains(world_point)) return true;
    return button_at(world->to_global(world_point)) != nullptr;
}

void PaintScreen::input(rt::InputEvent& ev) {
    if (_revealing) {
        // The pause after the last fill: keys as usual (Escape leaves), a lifted finger shows the result
        // at once, everything else waits.
        if (ev.type == rt::InputType::Key) {
            TkScreen::input(ev);
        } else if (ev.type == rt::InputType::PointerUp) {
            ev.consumed = true;
            _show_result();
        }
        return;
    }
    TkScreen::input(ev);
    if (ev.consumed) return;
    switch (ev.type) {
    case rt::InputType::PointerDown:
        _pointer = ev.position;
        _painting = !_blocked(world->to_local(ev.position));
        if (_painting && strokes) {
            strokes->begin_stroke();
            _stamp(ev.position);
        }
        break;
    case rt::InputType::PointerUp:
        if (!_painting) break;
        _painting = false;
        if (strokes) strokes->end_stroke();
        if (count_all > 0) _test_elements();
        break;
    case rt::InputType::PointerMotion:
        _pointer = ev.position;
        if (_painting) _stamp(ev.position);
        break;
    default:
        break;
    }
}

void PaintScreen::process(float) {
    if (_waiting) {
        if (_file && PaintLevel::pictures_ready(*_file)) _enter_level();
        return;
    }
    if (_painting) _stamp(_pointer);
}

void PaintScreen::_stamp(rt::Vec2 global_point) {
    if (_finished || !strokes) return;
    // A blocked point adds nothing but keeps the stroke open: once free again, the stroke goes on
    // straight from the last point added.
    if (_blocked(world->to_local(global_point))) return;
    strokes->add(strokes->to_local(global_point), brush_index, _color_of(selected_color_index));
}

void PaintScreen::_test_elements() {
    if (!strokes || strokes->is_empty()) return;
    // The judging rule: every open element the strokes cover enough in its own colour is filled; only
    // when none is, the element on which the latest stroke began is told wrong, if it is covered enough
    // in another colour. A brush reaches past an outline, so a child painting a large region up to its
    // edge covers small neighbours too; judging those in the large region's colour blamed a child who
    // painted well and wiped the whole stroke layer. Rejected alternatives: judging the first element
    // in file order (the spill case), and never telling wrong at all (a wrong colour must still count).
    // A status tells the latest verdict: a wrong one from an earlier stroke is over.
    for (PaintElement& e : elements)
        if (!e.is_busy && e.status == PaintElement::Status::BAD) e.status = PaintElement::Status::NONE;
    bool judged = false;
    for (PaintElement& e : elements) {
        if (e.is_busy || e.status == PaintElement::Status::GOOD || e.color_index != selected_color_index) continue;
        if (!e.is_covered(*strokes)) continue;
        e.status = PaintElement::Status::GOOD;
        _judge(e, e.status);
        judged = true;
    }
    rt::Vec2 start;
    if (!judged && strokes->latest_stroke_start(start)) {
        int origin = _element_at(start);
        if (origin >= 0) {
            PaintElement& e = elements[(size_t)origin];
            if (!e.is_busy && e.status != PaintElement::Status::GOOD && e.is_covered(*strokes)) {
                e.status = PaintElement::Status::BAD;
                _judge(e, e.status);
                judged = true;
            }
        }
    }
    if (judged) {
        strokes->clear();
        _store_progress();
    }
    if (count_all <= 0 && !_finished && !_revealing) _finish();
}

void PaintScreen::_judge(PaintElement& e, PaintElement::Status verdict) {
    rt::Color color = _color_of(selected_color_index);
    rt::Node* layer = e.sprite.get();
    if (layer) {
        Juice::flash(layer, color);
        // The pulse runs beside the flash, which holds the layer's motion slot.
        rt::Vec2 base{IMAGE_SCALE, IMAGE_SCALE};
        auto pulse = layer->create_tween();
        pulse->tween_property(layer, rt::Prop::Scale, base * 1.035f, 0.12f).trans(rt::Trans::Sine).ease(rt::Ease::InOut);
        pulse->tween_property(layer, rt::Prop::Scale, base, 0.28f).trans(rt::Trans::Back).ease(rt::Ease::Out);
    }
    rt::Node* label = e.label.get();
    rt::Vec2 at = label ? label->position : rt::Vec2{};
    GameLog* log = svc::log();
    size_t slot = (size_t)(&e - elements.data());
    if (slot < _wrong_fades.size() && _wrong_fades[slot]) {
        _wrong_fades[slot]->kill();
        _wrong_fades[slot].reset();
    }
    if (verdict == PaintElement::Status::GOOD) {
        Fx::good_fill(level_root, at, color, Z_FILL_BURST);
        e.is_busy = true;
        if (auto* l = dynamic_cast<BmLabel*>(label)) l->set_text("");
        --count_all;
        ++count_good;
        _show_count();
        if (count_all > 0) play_sound_varied("paint_fill", 0.04f);
        if (log) log->paint_fill(e.index, "good", selected_color_index);
    } else {
        Fx::bad_fill(level_root, at, Z_FILL_BURST);
        // The number shakes "no" and the wrong colour fades away again, so the element never looks done.
        Juice::shake(label);
        _fade_wrong_fill(e);
        ++count_bad;
        play_sound("paint_miss");
        if (log) log->paint_fill(e.index, "bad", selected_color_index);
    }
}

void PaintScreen::_fade_wrong_fill(PaintElement& e) {
    size_t slot = (size_t)(&e - elements.data());
    rt::Node* layer = e.sprite.get();
    if (!layer || slot >= _wrong_fades.size()) return;
    auto fade = create_tween();
    fade->tween_interval(WRONG_HOLD_SEC);
    fade->tween_property(layer, rt::Prop::Modulate, UNFILLED, WRONG_FADE_SEC).trans(rt::Trans::Sine).ease(rt::Ease::InOut);
    _wrong_fades[slot] = fade;
}

}  // namespace tw
