// tk_layout.cpp: layout files and node descriptions. Every field is optional and a field of the wrong
// type counts as absent, so a damaged description still builds with defaults instead of failing.
#include "core/toolkit/tk_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "core/toolkit/bm_label.h"
#include "core/toolkit/rounding.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"
#include "runtime/draw/texture.h"

namespace tw {

namespace {

using json = nlohmann::json;

const json* field(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A finite number of at most 1e9 in size, else the fallback: larger values would break the float
// transforms they go into (infinities, NaN after multiplying).
bool usable_number(const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= 1e9; }

double num(const json& obj, const char* key, double fallback) {
    const json* v = field(obj, key);
    return v && usable_number(*v) ? v->get<double>() : fallback;
}

bool flag(const json& obj, const char* key, bool fallback) {
    const json* v = field(obj, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string text(const json& obj, const char* key, const std::string& fallback) {
    const json* v = field(obj, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

// Reads an array of `n` numbers into out; false (out untouched) when it is not exactly that.
bool numbers(const json& obj, const char* key, size_t n, float* out) {
    const json* v = field(obj, key);
    if (!v || !v->is_array() || v->size() < n) return false;
    float tmp[4];
    for (size_t i = 0; i < n; ++i) {
        if (!usable_number((*v)[i])) return false;
        tmp[i] = (*v)[i].get<float>();
    }
    std::copy(tmp, tmp + n, out);
    return true;
}

rt::Vec2 vec2(const json& obj, const char* key, rt::Vec2 fallback) {
    float v[2];
    return numbers(obj, key, 2, v) ? rt::Vec2(v[0], v[1]) : fallback;
}

// The text scale: "only the first number is used", so [s] and [s, s] both count.
float first_number(const json& obj, const char* key, float fallback) {
    const json* v = field(obj, key);
    return v && v->is_array() && !v->empty() && usable_number((*v)[0]) ? (*v)[0].get<float>() : fallback;
}

// The anchor: a whole number 0 to 8, written 4 or 4.0; anything else is the default centre.
int anchor(const json& obj) {
    const json* a = field(obj, "anchor");
    if (!a || !a->is_number()) return 4;
    double v = a->get<double>();
    return (v >= 0.0 && v <= 8.0 && v == std::floor(v)) ? (int)v : 4;
}

rt::Color color(const json& obj, const char* key) {
    float v[4];
    return numbers(obj, key, 4, v) ? rt::Color(v[0], v[1], v[2], v[3]) : rt::Color::white();
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether a file of the resource tree exists, remembered per root and path: the tree is read-only for the
// run, and asking the file system (each check resolves the path through the kernel) was most of the cost
// of building a layout whose buttons share a handful of pictures.
bool res_file_exists(const std::string& rel) {
    static std::unordered_map<std::string, bool> known;
    std::string key = rt::files::res_root() + '\n' + rel;
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    bool exists = rt::files::res_exists(rel);
    known.emplace(std::move(key), exists);
    return exists;
}

// Adds the picture under the node, or reports a missing file and leaves the node without one.
void add_sprite(TkNode* node, const json& sprite) {
    std::string tex = text(sprite, "texture", "");
    if (tex.empty()) return;
    std::string rel = "assets/" + tex;
    if (!res_file_exists(rel)) {
        rt::warn("TkLayout: missing texture " + tex);
        return;
    }
    auto texture = rt::load_texture(rel);
    if (!texture) return;  // corrupt picture: load_texture has reported it
    auto spr = std::make_unique<rt::Sprite>("Spr", texture);
    spr->offset = vec2(sprite, "offset", {0, 0});
    spr->scale = vec2(sprite, "scale", {1, 1});
    spr->modulate = color(sprite, "color");
    spr->visible = flag(sprite, "visible", true);
    node->spr = static_cast<rt::Sprite*>(node->add_child(std::move(spr)));
    node->base_sprite_scale = node->spr->scale;
    float trim[4] = {0, 0, 0, 0};
    numbers(sprite, "trim", 4, trim);
    rt::Vec2 s = node->spr->scale;
    node->sprite_box = {(trim[0] - trim[2] / 2.0f) * s.x, (trim[1] - trim[3] / 2.0f) * s.y, std::fabs(trim[2] * s.x),
                        std::fabs(trim[3] * s.y)};
}

void add_label(TkNode* node, const json& t) {
    auto label = std::make_unique<BmLabel>("Label");
    label->set_font_name(text(t, "font", "game_font_50"));
    label->set_text_scale(first_number(t, "scale", 1.0f));
    label->set_anchor(anchor(t));
    label->set_color(color(t, "color"));
    label->set_text(text(t, "text", ""));
    label->capture_authored_scale();
    node->label = static_cast<BmLabel*>(node->add_child(std::move(label)));
}

}  // namespace

json TkLayout::load_nodes(const std::string& layout_name) {
    auto content = rt::files::read_res("assets/layout/" + layout_name + ".json");
    if (content) {
        json parsed = json::parse(*content, nullptr, false);
        if (parsed.is_array()) return parsed;
    }
    rt::error("TkLayout: cannot read layout " + layout_name);
    return json::array();
}

int TkLayout::z_order(double z) {
    // Clamp before the cast: a huge z must not overflow the int.
    double v = round_half_away(-z * 100.0);
    return (int)std::clamp(v, -4096.0, 4096.0);
}

std::string TkLayout::unique_name(rt::Node* parent, const std::string& name) {
    if (!parent) return name;
    // The sibling names that could clash, gathered once: asking the parent for every candidate made a row
    // of n equally named siblings cost n^3 string comparisons.
    std::unordered_set<std::string_view> taken;
    for (const auto& c : parent->children())
        if (c->name().compare(0, name.size(), name) == 0) taken.insert(c->name());
    if (!taken.count(name)) return name;
    for (int i = 2;; ++i) {
        std::string candidate = name + std::to_string(i);
        if (!taken.count(candidate)) return candidate;
    }
}

TkNode* TkLayout::build_node(rt::Node* parent, const json& desc) {
    if (!parent || !desc.is_object()) return nullptr;
    std::string name = text(desc, "name", "Node");
    if (name.empty()) name = "Node";
    auto owned = std::make_unique<TkNode>(unique_name(parent, name));
    owned->position = {(float)num(desc, "x", 0.0), (float)num(desc, "y", 0.0)};
    owned->scale = vec2(desc, "scale", {1, 1});
    const json* z = field(desc, "z");  // any number: the z rule clamps, so even 1e300 is a valid depth
    owned->z_index = z_order(z && z->is_number() ? z->get<double>() : 0.0);
    owned->z_relative = false;
    TkNode* node = static_cast<TkNode*>(parent->add_child(std::move(owned)));
    node->capture_rest();  // also when the parent is not in a tree yet

    if (const json* s = field(desc, "sprite"); s && s->is_object()) add_sprite(node, *s);
    if (const json* t = field(desc, "text"); t && t->is_object()) add_label(node, *t);
    if (const json* b = field(desc, "button"); b && b->is_object()) {
        auto button = std::make_unique<TkButton>();
        button->setup(node->sprite_box, text(*b, "message", ""));
        node->button = static_cast<TkButton*>(node->add_child(std::move(button)));
    }
    if (!flag(desc, "active", true)) node->set_active(false);
    if (const json* kids = field(desc, "children"); kids && kids->is_array()) build(node, *kids);

    if (const json* s = field(desc, "sprite"); s && ends_with(text(*s, "texture", ""), "Button_Apple.png")) {
        if (BmLabel* l = node->find_label()) {
            l->set_font_name("game_font_bold_50");
            l->position.y -= APPLE_DIGIT_LIFT;
        }
    }
    node->fit_label();
    return node;
}

void TkLayout::build(rt::Node* parent, const json& nodes) {
    if (!parent || !nodes.is_array()) return;
    for (const auto& desc : nodes) build_node(parent, desc);
}

void TkLayout::fit_background(TkNode* node) {
    if (!node || !node->spr) return;
    rt::Vec2 view = rt::sys::view_size();
    float aspect = view.x / std::max(view.y, 1.0f);
    // Views narrower than 4:3 (5:4 monitors) are taller than the pictures were drawn for: stretching only
    // sideways would leave bare strips above, below and at the sides. There the picture keeps its 4:3 fit
    // and grows evenly until it covers the taller view; at 4:3 and wider the sideways rule holds alone.
    constexpr float FOUR_THIRDS = 4.0f / 3.0f;
    float grow = aspect < FOUR_THIRDS ? FOUR_THIRDS / std::max(aspect, 0.01f) : 1.0f;
    float wide = std::max(aspect, FOUR_THIRDS) / 1.3f;
    node->spr->scale = {node->base_sprite_scale.x * wide * grow, node->base_sprite_scale.y * grow};
    // A backdrop with a button is an overlay's blocker. Its picture's box stays 1231 x 768 however far
    // the picture is stretched, so on a wider or taller view presses near the edges would reach what
    // lies behind the overlay: the hit area is set to the whole view (and a pixel beyond) instead.
    if (TkButton* b = node->button) {
        rt::Vec2 a = b->to_local({-1.0f, -1.0f}), c = b->to_local(view + rt::Vec2(1.0f, 1.0f));
        b->hit_rect = {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
    }
}

}  // namespace tw
