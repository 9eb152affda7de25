// math_statistic.cpp: reading the last runs of one exercise and drawing their bars, legend and labels.
#include "screens/math/math_statistic.h"

#include <algorithm>
#include <cmath>

#include "core/math/fraction_tables.h"
#include "core/math/math_results.h"
#include "core/math_widgets/fraction_menu.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/juice.h"
#include "core/toolkit/layout_unit.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "runtime/scene/tween.h"
#include "screens/math/math_menu_parts.h"
#include "services/services.h"

namespace tw {

namespace {

constexpr float UNIT = LAYOUT_UNIT;
constexpr int RUNS_SHOWN = 5;
// The bars of a run stand side by side, the runs three units apart from the chart's lower left.
constexpr rt::Vec2 FIRST_BAR{-11.5f * UNIT, 4.5f * UNIT};
constexpr float RUN_STEP = 3.0f * UNIT;
constexpr float ERROR_OFFSET = 1.05f * UNIT;
// The bar picture is 384 pixels: a bar is three units wide and FULL_HEIGHT units tall at its best.
constexpr float BAR_WIDTH_SCALE = 3.0f * UNIT / 384.0f;
constexpr float BAR_HEIGHT_SCALE = UNIT / 384.0f;
constexpr float FULL_HEIGHT = 50.0f;
constexpr rt::Color TIME_COLOR{0.0f, 147 / 255.0f, 0.0f, 1.0f};
constexpr rt::Color ERROR_COLOR{1.0f, 228 / 255.0f, 0.0f, 1.0f};
constexpr rt::Color LABEL_COLOR{5 / 255.0f, 100 / 255.0f, 13 / 255.0f, 1.0f};
constexpr int Z_BARS = 150;
constexpr const char* BAR_TEXTURE = "assets/DataResource/Content/ProgressBar.png";
constexpr rt::Vec2 BAR_OFFSET{0.0f, -32.0f};
constexpr float GROW_TIME = 0.45f;
constexpr float RUN_DELAY = 0.05f;
constexpr float SIDE_DELAY = 0.03f;
constexpr float LABEL_DELAY = 0.35f;
constexpr rt::Vec2 CAPTION_AT{17.3f, 43.0f};
// The card whose chart is showing stands larger and in front of its neighbours, so a parent sees which
// number the bars belong to (a ring behind it was hidden where the cards overlap).
constexpr float MARK_GROW = 1.2f;
constexpr int MARK_LIFT = 5;
// With no records the chart's paper says so, in the middle of where the bars would stand.
constexpr rt::Rect EMPTY_BOX = {-470.0f, -150.0f, 540.0f, 320.0f};
constexpr float EMPTY_SCALE = 5.0f;

BmLabel* add_label(rt::Node* parent, const char* font, float scale, rt::Color color, const std::string& text) {
    BmLabel* l = BmLabel::add_to(parent, "Label", font, scale, 7, color);
    l->set_text(text);
    return l;
}

}  // namespace

MathStatistic::MathStatistic() : TkScreen("math_statistic") {
    add_number_handlers(*this, [this] { return _operation; }, [this](int n) { show(n); });
    TW_HANDLER(ButtonExit);
    TW_HANDLER(ButtonEmpty);
}

std::string MathStatistic::duration_text(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    long long whole = (long long)std::min(seconds, 1e15);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
    return buf;
}

void MathStatistic::setup() {
    MathChoice choice = read_math_choice();
    _operation = choice.operation;
    _number = choice.number;
    auto* bars = world->add<rt::Node>("Bars");
    bars->z_index = Z_BARS;
    bars->z_relative = false;
    _bars = bars->ref();
    show_number_menu(*this, _operation);
    if (_operation == FractionTables::OPERATION) {
        if (FractionMenu::build_sets(world, "FractionSet", true).empty())
            if (GameLog* log = svc::log()) log->warning("Math", "no fraction cards");
        refresh_buttons();
    }
    build_bars();
    apply_texts();
    mark_selected();
}

void MathStatistic::show(int number) {
    _number = number;
    if (Prefs* prefs = svc::prefs()) prefs->set_int(MATH_NUMBER_KEY, number);
    build_bars();
    apply_texts();
    mark_selected();
}

void MathStatistic::mark_selected() {
    for (const auto& [name, number] : number_cards(_operation)) {
        TkNode* card = find_number_card(*this, _operation, name);
        if (!card) continue;
        if (!card->has_meta("chart_rest")) {
            card->set_meta("chart_rest", card->rest_scale);
            card->set_meta("chart_z", card->z_index);
        }
        bool selected = number == _number;
        rt::Vec2 rest = *card->get_meta<rt::Vec2>("chart_rest");
        card->set_rest(selected ? rest * MARK_GROW : rest, card->rest_position, 0.15f);
        card->z_index = *card->get_meta<int>("chart_z") + (selected ? MARK_LIFT : 0);
        // Parts drawn at an absolute depth above the card (a fraction card's pie) rise with it, or the
        // lifted card would cover them.
        for (const auto& child : card->children()) {
            if (child->z_relative) continue;
            if (!child->has_meta("chart_z")) child->set_meta("chart_z", child->z_index);
            child->z_index = *child->get_meta<int>("chart_z") + (selected ? MARK_LIFT : 0);
        }
    }
}

void MathStatistic::build_bars() {
    rt::Node* bars = _bars.get();
    if (!bars) return;
    while (bars->child_count() > 0) bars->remove_child(bars->child(bars->child_count() - 1)).reset();
    std::vector<MathResult> records = MathResults::read(_operation, _number);
    if (records.empty()) {
        add_empty_note();
        return;
    }
    size_t first = records.size() > (size_t)RUNS_SHOWN ? records.size() - RUNS_SHOWN : 0;
    std::vector<MathResult> kept(records.begin() + (long)first, records.end());
    double best_speed = 0.0;
    int worst_errors = 0;
    for (const MathResult& r : kept) {
        best_speed = std::max(best_speed, 1.0 / std::max(r.seconds, 0.001));
        worst_errors = std::max(worst_errors, r.errors);
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        const MathResult& r = kept[i];
        double speed = 1.0 / std::max(r.seconds, 0.001);
        add_bar((int)i, 0, (float)(speed / std::max(best_speed, 0.001)), r.stamp, duration_text(r.seconds));
        add_bar((int)i, 1, (float)(r.errors / std::max((double)worst_errors, 1.0)), "", std::to_string(r.errors));
    }
}

void MathStatistic::add_bar(int run, int side, float value, const std::string& caption, const std::string& value_text) {
    rt::Node* bars = _bars.get();
    auto* holder = bars->add<rt::Node>(side == 0 ? "TimeBar" : "ErrorBar");
    holder->position = FIRST_BAR + rt::Vec2{RUN_STEP * (float)run + ERROR_OFFSET * (float)side, 0.0f};
    float height = std::max(FULL_HEIGHT * value, 1.0f);
    holder->set_meta("height", height);
    float delay = RUN_DELAY * (float)run + SIDE_DELAY * (float)side;
    if (auto tex = rt::load_texture(BAR_TEXTURE)) {
        auto* bar = holder->add<rt::Sprite>("Bar", tex);
        bar->offset = BAR_OFFSET;
        bar->modulate = side == 0 ? TIME_COLOR : ERROR_COLOR;
        bar->scale = {BAR_WIDTH_SCALE, 0.0f};
        auto grow = bar->create_tween();
        grow->tween_property(bar, rt::Prop::Scale, rt::Vec2{BAR_WIDTH_SCALE, BAR_HEIGHT_SCALE * height}, GROW_TIME)
            .trans(rt::Trans::Back)
            .ease(rt::Ease::Out)
            .delay(delay);
    }
    BmLabel* v = add_label(holder, "game_font_50", 4.0f, LABEL_COLOR, value_text);
    v->set_name("Value");
    v->position = {0.0f, -height * UNIT / 6.0f};
    Juice::pop_in(v, delay + LABEL_DELAY);
    if (!caption.empty()) {
        BmLabel* c = add_label(holder, "game_font_bold_50", 3.0f, LABEL_COLOR, caption);
        c->set_name("Caption");
        c->position = CAPTION_AT;
    }
}

// A friendly line on the empty chart, so a child does not wonder where the bars went.
void MathStatistic::add_empty_note() {
    rt::Node* bars = _bars.get();
    BmLabel* note = BmLabel::add_to(bars, "EmptyNote", "game_font_bold_50", EMPTY_SCALE, 4, LABEL_COLOR);
    note->set_text(text_or_key("labelStatsNoResults"));
    note->position = {EMPTY_BOX.x + EMPTY_BOX.w / 2.0f, EMPTY_BOX.y + EMPTY_BOX.h / 2.0f};
    note->fit_to_box(EMPTY_BOX, note->position, 0.0f);
    Juice::pop_in(note, LABEL_DELAY);
}

void MathStatistic::apply_texts() {
    set_operation_band_texts(*this, _operation);
    set_number_card_texts(*this);
    TkNode* info = node("Info");
    if (!info) return;
    std::vector<TkNode*> rows;
    for (const auto& c : info->children())
        if (auto* n = dynamic_cast<TkNode*>(c.get()); n && n->find_label()) rows.push_back(n);
    std::stable_sort(rows.begin(), rows.end(), [](TkNode* a, TkNode* b) { return a->position.y < b->position.y; });
    if (rows.size() < 2) return;
    rows[0]->set_text(text_or_key("labelTrainingCountError"));
    // The green bar's figure is the run's duration: its legend says "time", not "speed".
    rows[1]->set_text(text_or_key("labelStatsTime"));
}

void MathStatistic::ButtonExit() { go_to("MathSelectNumber"); }

}  // namespace tw
