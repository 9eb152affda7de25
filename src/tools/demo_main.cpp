// demo_main.cpp: the runtime's check scene, a program of its own so the game does not ship it: a
// generated texture as sprites, custom shapes, text lines in six scripts through one fallback chain,
// tweened motion and a repeating particle burst. Uses the runtime alone (no services, no resources), so
// the renderer can be looked at apart from the game.
//
//   tintwise-demo [--headless] [--size WxH] [--windowed|--fullscreen] [--frames N] [--capture FILE]
//                 [--res DIR] [--user-dir DIR]
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/draw/canvas.h"
#include "runtime/platform/app.h"
#include "runtime/platform/command_line.h"
#include "runtime/scene/node.h"
#include "runtime/scene/particles.h"
#include "runtime/scene/scene_tree.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"
#include "runtime/text/text.h"
#include "runtime/draw/texture.h"
#include "runtime/scene/tween.h"

namespace {

using namespace rt;

constexpr float PI = 3.14159265358979f;
const char* NOTO = "/usr/share/fonts/truetype/noto/";
const char* NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// A round badge with a hue wheel inside and a soft rim, straight alpha.
std::shared_ptr<Texture> make_badge_texture(int size) {
    Image img(size, size);
    float c = (size - 1) * 0.5f, r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            float alpha = std::clamp(r - d, 0.0f, 1.0f);
            float hue = (std::atan2(dy, dx) / (2 * PI) + 0.5f) * 6.0f;
            float f = hue - std::floor(hue);
            int seg = (int)std::floor(hue) % 6;
            float rgb[6][3] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
            float light = std::clamp(1.0f - d / r, 0.0f, 1.0f) * 0.6f;
            Color col{rgb[seg][0] + (1 - rgb[seg][0]) * light, rgb[seg][1] + (1 - rgb[seg][1]) * light,
                      rgb[seg][2] + (1 - rgb[seg][2]) * light, alpha};
            if (d > r - 4.0f && d < r) col = Color{0.15f, 0.12f, 0.2f, alpha};
            img.set_pixel(x, y, col);
        }
    }
    return Texture::from_image(std::move(img));
}

// A checkerboard for the textured quad, so its mapping is easy to see.
std::shared_ptr<Texture> make_checker_texture(int size, int cells) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool dark = ((x * cells / size) + (y * cells / size)) % 2 == 0;
            img.set_pixel(x, y, dark ? Color::hex(0x3a86ff) : Color::hex(0xfff3b0));
        }
    return Texture::from_image(std::move(img));
}

std::shared_ptr<Font> make_demo_font() {
    auto font = std::make_shared<Font>(FontFace::load(std::string(NOTO) + "NotoSans-Regular.ttf"));
    std::vector<std::shared_ptr<FontFace>> fallbacks;
    for (const char* file : {"NotoSansArabic-Regular.ttf", "NotoSansThai-Regular.ttf",
                             "NotoSansGeorgian-Regular.ttf"})
        if (auto face = FontFace::load(std::string(NOTO) + file)) fallbacks.push_back(face);
    if (auto cjk = FontFace::load(NOTO_CJK, 0)) fallbacks.push_back(cjk);
    font->set_fallbacks(std::move(fallbacks));
    return font;
}

// A node that draws through a function (panels and text lines of the demo).
Node* add_drawn(Node* parent, const std::string& name, Vec2 pos, std::function<void(Canvas&)> fn) {
    Node* n = parent->add<Node>(name);
    n->position = pos;
    n->on_draw = std::move(fn);
    return n;
}

// Moves a sprite back and forth with Back and Sine easing, forever (each round starts the next).
void start_swing(Node* node, Vec2 a, Vec2 b) {
    auto t = node->create_tween();
    t->tween_property(node, Prop::Position, b, 1.2f).trans(Trans::Back).ease(Ease::InOut);
    t->parallel().tween_property(node, Prop::Scale, Vec2{1.25f, 1.25f}, 0.6f).trans(Trans::Sine).ease(Ease::Out);
    t->tween_property(node, Prop::Scale, Vec2{1.0f, 1.0f}, 0.6f).trans(Trans::Sine).ease(Ease::In);
    t->tween_property(node, Prop::Position, a, 1.2f).trans(Trans::Sine).ease(Ease::InOut);
    t->parallel().tween_property(node, Prop::ModulateAlpha, 0.35f, 0.6f);
    t->tween_property(node, Prop::ModulateAlpha, 1.0f, 0.6f);
    NodeRef ref = node->ref();
    t->on_finished([ref, a, b] {
        if (Node* n = ref.get()) start_swing(n, a, b);
    });
}

// A burst of soft dots every 1.2 s at the same place, each emitter removing itself.
void start_bursts(Node* parent, Vec2 at) {
    ParticleConfig cfg;
    cfg.count = 40;
    cfg.lifetime = 1.1f;
    cfg.speed_min = 60;
    cfg.speed_max = 220;
    cfg.size_min = 0.5f;
    cfg.size_max = 1.2f;
    cfg.color = Color::hex(0xffd166);
    cfg.color_ramp = {{0.0f, Color::white()}, {0.6f, Color{1, 0.6f, 0.6f, 0.9f}}, {1.0f, Color::transparent()}};
    auto* e = parent->add<ParticleEmitter>(cfg, "Burst");
    e->position = at;
    e->z_index = 50;
    if (SceneTree* tree = parent->tree()) {
        NodeRef ref = parent->ref();
        tree->call_later(1.2f, [ref, at] {
            if (Node* p = ref.get()) start_bursts(p, at);
        }, ref);
    }
}

// Builds the demo under `root` (its nodes are laid out for the current view size).
void build_demo_scene(Node* root) {
    if (!root) return;
    Vec2 view = sys::view_size();
    if (view.x <= 0 || view.y <= 0) view = {1024, 768};
    Node* demo = root->add<Node>("Demo");
    auto font = make_demo_font();
    auto badge = make_badge_texture(96);
    auto checker = make_checker_texture(128, 8);

    // Background: a soft vertical gradient made of two triangles with vertex colours.
    add_drawn(demo, "Background", {0, 0}, [view](Canvas& c) {
        Color top = Color::hex(0x24324f), bottom = Color::hex(0x4f6d7a);
        std::vector<Vertex> v = {{{0, 0}, top, {}}, {{view.x, 0}, top, {}}, {{view.x, view.y}, bottom, {}},
                                 {{0, 0}, top, {}}, {{view.x, view.y}, bottom, {}}, {{0, view.y}, bottom, {}}};
        c.draw_triangles(nullptr, v);
    })->z_index = -100;

    // Text in six scripts, one fallback chain.
    const char* lines[] = {"Tintwise: paint, count, play!", "Раскрась облако и сосчитай яблоки",
                           "مرحبا بك في اللعبة", "こんにちは、世界。色をぬろう", "สวัสดีชาวโลก ระบายสี",
                           "გამარჯობა, მსოფლიო"};
    Node* text = add_drawn(demo, "Text", {40, 70}, [font, lines](Canvas& c) {
        if (!font->valid()) return;
        c.draw_rect(Rect{-16, -50, 520, 380}, Color{1, 1, 1, 0.12f});
        float y = 0;
        int size = 40;
        for (const char* line : lines) {
            font->draw_line(c, {0, y}, line, size, Color::hex(0xfdfcdc));
            y += 60;
            size = 32;
        }
    });
    text->z_index = 10;

    // Shapes: lines, polyline, concave polygon, circle, arc, rectangle, textured quad.
    Vec2 shapes_at{view.x - 440, 40};
    add_drawn(demo, "Shapes", shapes_at, [checker](Canvas& c) {
        c.draw_rect(Rect{0, 0, 400, 330}, Color{0, 0, 0, 0.25f});
        for (int i = 0; i < 5; ++i) {
            float w = 1.0f + i * 2.0f;
            c.draw_line({20, 20.0f + i * 18}, {180, 40.0f + i * 18}, Color::hex(0xffffff), w);
        }
        std::vector<Vec2> zig;
        for (int i = 0; i <= 8; ++i) zig.push_back({210.0f + i * 20, i % 2 ? 30.0f : 90.0f});
        c.draw_polyline(zig, Color::hex(0x06d6a0), 4.0f);
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            float a = -PI / 2 + i * PI / 5, r = i % 2 ? 26.0f : 60.0f;
            star.push_back({90 + std::cos(a) * r, 190 + std::sin(a) * r});
        }
        c.draw_polygon(star, Color::hex(0xffd166));
        c.draw_polyline(star, Color::hex(0x7a4e00), 2.0f, true);
        c.draw_circle({230, 190}, 40, Color::hex(0xef476f));
        c.draw_arc({230, 190}, 54, -PI * 0.9f, PI * 0.4f, 32, Color::hex(0xffffff), 5.0f);
        Vec2 quad[4] = {{300, 130}, {385, 150}, {375, 250}, {295, 235}};
        Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        c.draw_texture_quad(checker, quad, uvs, Color::white());
        c.draw_texture_rect(checker, Rect{20, 270, 120, 40}, Color{1, 0.7f, 0.7f, 1});
        c.draw_rect(Rect{160, 270, 220, 40}, Color::hex(0x118ab2), false, 3.0f);
    })->z_index = 5;

    // Sprites: a row of badges, one spinning, one swinging on a tween, one tinted and half transparent.
    Node* row = demo->add<Node>("Sprites");
    row->position = {view.x * 0.5f, view.y - 170};
    row->z_index = 20;
    for (int i = 0; i < 5; ++i) {
        auto* s = row->add<Sprite>("Badge" + std::to_string(i), badge);
        s->position = {(i - 2) * 120.0f, 0};
        if (i == 1) s->self_modulate = Color{1, 1, 1, 0.5f};
        if (i == 3) s->modulate = Color::hex(0x90e0ef);
    }
    auto* spinner = static_cast<Sprite*>(row->find_child("Badge0"));
    spinner->on_process = [spinner](float dt) { spinner->rotation += dt * 1.5f; };
    auto* swing = static_cast<Sprite*>(row->find_child("Badge4"));
    start_swing(swing, swing->position, swing->position + Vec2{0, -110});
    // A child inherits its parent's modulate: a small badge riding on the tinted one.
    auto* rider = row->find_child("Badge3")->add<Sprite>("Rider", badge);
    rider->position = {40, -40};
    rider->scale = {0.4f, 0.4f};

    start_bursts(demo, {view.x * 0.5f + 240, view.y - 330});
}

}  // namespace

int main(int argc, char** argv) {
    rt::AppConfig config;
    rt::cli::Program program;
    program.name = "tintwise-demo";
    program.synopsis = "[OPTION]...";
    program.about = "The runtime's check scene: sprites, shapes, text in six scripts, tweens and particles.";
    program.options = rt::app_options(config);
    if (int code = rt::cli::read_command_line(program, argc, argv); code >= 0) return code;
    // The same 1024 x 768 design view as the game, so the scene looks alike in every window size.
    config.design_width = 1024;
    config.design_height = 768;
    rt::App app;
    if (!app.init(config)) return 1;
    build_demo_scene(app.tree().root());
    return app.run();
}
