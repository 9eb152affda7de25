// gallery_main.cpp: the development gallery. Runs the toolkit headless over the real resource tree and
// writes one PNG per page into --out DIR, so a developer can look at what the toolkit draws: buttons in
// their press pose, labels in the nine anchor positions, fitted captions, the 27 language names in the
// language button, scalable-font lines of the scripts the bitmap font lacks, bursts mid-flight, and
// every baked picture on grey and on paper, and tinted as the panels and the paint pots tint them.
// Guides (crosses at label origins, baselines, boxes) are drawn in red over the pages. The screens
// themselves are looked at in their own captures (the StartSceneLook tests), not rebuilt here.
//
//   tintwise-gallery --out DIR [--res DIR]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/panels/panel_parts.h"
#include "core/toolkit/bm_font.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/fx.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "runtime/platform/app.h"
#include "runtime/platform/command_line.h"
#include "runtime/draw/canvas.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/platform/system.h"
#include "runtime/text/text.h"
#include "services/game_data.h"
#include "services/loc/languages.h"

namespace {

using nlohmann::json;
using tw::BmLabel;
using tw::TkLayout;
using tw::TkNode;

constexpr rt::Color GUIDE{0.9f, 0.1f, 0.1f, 0.9f};
constexpr rt::Color GUIDE_SOFT{0.9f, 0.1f, 0.1f, 0.45f};
constexpr rt::Color INK{0.16f, 0.3f, 0.42f, 1.0f};
constexpr const char* BUTTON_PIC = "DataResource/Content/Button_Next.png";

// One page: a plain node at the view centre that the page builds into; removed after its capture.
struct Page {
    rt::App& app;
    rt::Node* world = nullptr;
    std::vector<std::function<void(rt::Canvas&)>> guides;

    explicit Page(rt::App& a) : app(a) {
        rt::Vec2 v = rt::sys::view_size();
        world = app.tree().root()->add<rt::Node>("GalleryWorld");
        world->position = {std::floor(v.x / 2.0f), std::floor(v.y / 2.0f)};
        // Guides draw over everything, in world coordinates.
        auto* overlay = world->add<rt::Node>("Guides");
        overlay->z_relative = false;
        overlay->z_index = 4096;
        overlay->on_draw = [this](rt::Canvas& c) {
            for (auto& g : guides) g(c);
        };
    }
    ~Page() {
        world->queue_free();
        app.step();
    }
    TkNode* build(const json& desc) { return TkLayout::build_node(world, desc); }
    void cross(rt::Vec2 at, float size = 8.0f) {
        guides.push_back([at, size](rt::Canvas& c) {
            c.draw_line(at - rt::Vec2(size, 0), at + rt::Vec2(size, 0), GUIDE, 1.5f);
            c.draw_line(at - rt::Vec2(0, size), at + rt::Vec2(0, size), GUIDE, 1.5f);
        });
    }
    void hline(float y, float x0, float x1, rt::Color color = GUIDE_SOFT) {
        guides.push_back([=](rt::Canvas& c) { c.draw_line({x0, y}, {x1, y}, color, 1.0f); });
    }
    void box(rt::Rect r, rt::Color color = GUIDE_SOFT) {
        guides.push_back([=](rt::Canvas& c) { c.draw_rect(r, color, false, 1.0f); });
    }
    // A small caption under an exhibit, in the bitmap font.
    void note(rt::Vec2 at, const std::string& text, float scale = 2.6f) {
        build({{"name", "Note"}, {"x", at.x}, {"y", at.y}, {"z", -1.0},
               {"text", {{"text", text}, {"scale", {scale, scale}}, {"color", {0.25, 0.25, 0.3, 1.0}}}}});
    }
    // Runs frames (tweens, particles) and writes the capture.
    bool save(const std::string& dir, const std::string& file, int frames = 2) {
        for (int i = 0; i < frames; ++i) app.step();
        std::string path = (std::filesystem::path(dir) / file).string();
        bool ok = app.save_capture(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        return ok;
    }
};

json color_json(rt::Color c) { return {c.r, c.g, c.b, c.a}; }

// A Button_Next pill with a caption on a child node, as the panels build them.
json pill(const std::string& name, rt::Vec2 pos, rt::Color tint, rt::Vec2 scale, const std::string& caption,
          float caption_scale) {
    return {{"name", name}, {"x", pos.x}, {"y", pos.y}, {"z", -1.0},
            {"sprite", {{"texture", BUTTON_PIC}, {"color", color_json(tint)}, {"scale", {scale.x, scale.y}},
                        {"trim", {0.0, 0.0, 246.0, 106.0}}}},
            {"button", {{"message", "Button" + name}}},
            {"children", {{{"name", "TextMesh"}, {"z", -1.5},
                           {"text", {{"text", caption}, {"scale", {caption_scale, caption_scale}}}}}}}};
}

// Presses a node's button and lets the press motion finish, so the capture shows the press pose.
void hold_pressed(TkNode* node) {
    if (node && node->button) node->button->press_down();
}

// A text of the locale file, or the fallback when the file or key is missing.
std::string locale_text(const std::string& code, const std::string& key, const std::string& fallback) {
    auto content = rt::files::read_res("assets/locale/" + code + ".json");
    if (!content) return fallback;
    json j = json::parse(*content, nullptr, false);
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return fallback;
    return j[key].get<std::string>();
}

bool page_buttons(rt::App& app, const std::string& out) {
    Page p(app);
    struct Pose { const char* name; rt::Color tint; bool pressed; float x; } poses[] = {
        {"GreenRest", tw::panel::GREEN, false, -360}, {"GreenPressed", tw::panel::GREEN, true, -120},
        {"TealRest", tw::panel::TEAL, false, 120},    {"TealPressed", tw::panel::TEAL, true, 360}};
    std::vector<TkNode*> pressed;
    for (const auto& pose : poses) {
        TkNode* n = p.build(pill(pose.name, {pose.x, -250}, pose.tint, {0.88f, 0.88f}, "Next", 5.0f));
        if (pose.pressed) pressed.push_back(n);
        p.note({pose.x, -180}, pose.pressed ? "pressed" : "rest");
        p.box({pose.x + n->sprite_box.x, -250 + n->sprite_box.y, n->sprite_box.w, n->sprite_box.h});
    }
    // The menu pills as the start screen describes them, two of them pressed.
    json menu = TkLayout::load_nodes("start_scene");
    struct Pill { const char* name; const char* caption; float x, y; bool pressed; } pills[] = {
        {"ButtonStart", "Paint by Numbers", -250, -40, false}, {"ButtonMath", "Math Practice", 250, -40, true},
        {"ButtonMathThree", "Three Numbers", -250, 120, true}, {"ButtonQuit", "Quit", 250, 120, false}};
    for (const auto& pl : pills) {
        for (const auto& desc : menu) {
            if (!desc.is_object() || desc.value("name", "") != pl.name) continue;
            json d = desc;
            d["x"] = pl.x;
            d["y"] = pl.y;
            TkNode* n = p.build(d);
            n->set_text(pl.caption);
            if (pl.pressed) pressed.push_back(n);
            p.note({pl.x, pl.y + 80}, pl.pressed ? "pressed" : "rest");
        }
    }
    // Apple number buttons: their digits go bold and one pixel up; the middle one is pressed.
    for (int i = 0; i < 3; ++i) {
        float x = -160.0f + 160.0f * i;
        TkNode* n = p.build({{"name", "Apple" + std::to_string(i)}, {"x", x}, {"y", 270}, {"z", -1.0},
                             {"sprite", {{"texture", "DataResource/Content/Button_Apple.png"}, {"scale", {0.75, 0.75}},
                                         {"trim", {0.0, 8.0, 112.0, 112.0}}}},
                             {"button", {{"message", "ButtonApple"}}},
                             {"children", {{{"name", "TextMesh"}, {"y", 8.0}, {"z", -1.5},
                                            {"text", {{"text", std::to_string(7 + i)}, {"scale", {7.0, 7.0}}}}}}}});
        if (i == 1) pressed.push_back(n);
        p.cross({x, 270 + 8}, 6.0f);
    }
    for (TkNode* n : pressed) hold_pressed(n);
    return p.save(out, "buttons.png", 12);  // 0.2 s: the 0.05 s press has settled at 1.1
}

bool page_anchors(rt::App& app, const std::string& out) {
    Page p(app);
    for (int a = 0; a < 9; ++a) {
        rt::Vec2 at{-300.0f + 300.0f * (a % 3), -240.0f + 240.0f * (a / 3)};
        // Two bitmap lines of different widths and one scalable-font line: each aligns on its own.
        std::string text = "Anchor " + std::to_string(a) + "\nwide line\nПривет";
        p.build({{"name", "Anchor" + std::to_string(a)}, {"x", at.x}, {"y", at.y},
                 {"text", {{"text", text}, {"scale", {3.5, 3.5}}, {"anchor", a}, {"color", color_json(INK)}}}});
        p.cross(at, 14.0f);
        p.hline(at.y, at.x - 140, at.x + 140, GUIDE_SOFT);
    }
    return p.save(out, "anchors.png");
}

bool page_fitting(rt::App& app, const std::string& out) {
    Page p(app);
    struct Case { const char* caption; float scale; } cases[] = {
        {"OK", 6.0f},
        {"Continue", 6.0f},
        {"A caption far too long for its button", 6.0f},
        {"Two lines\nboth far too wide here", 6.0f},
        {"Paint Again", 9.0f},
        {"Supercalifragilisticexpialidocious and more words still", 6.0f},
        {"Очень длинная надпись, которая не помещается", 6.0f},
        {"This caption is so very long that even at the smallest allowed size it runs out", 6.0f},
    };
    for (int i = 0; i < (int)std::size(cases); ++i) {
        rt::Vec2 at{-240.0f + 480.0f * (i % 2), -285.0f + 190.0f * (i / 2)};
        TkNode* n = p.build(pill("Fit" + std::to_string(i), at, tw::panel::GREEN, {1.4f, 1.0f}, cases[i].caption,
                                 cases[i].scale));
        rt::Rect b = n->sprite_box;
        float inset = std::clamp(0.12f * std::min(b.w, b.h), 6.0f, 14.0f);
        p.box({at.x + b.x, at.y + b.y, b.w, b.h});
        p.box({at.x + b.x + inset, at.y + b.y + inset, b.w - 2 * inset, b.h - 2 * inset}, GUIDE);
        BmLabel* l = n->find_label();
        char info[64];
        std::snprintf(info, sizeof info, "scale %.2f of %.2f", l->text_scale(), l->authored_scale);
        p.note({at.x, at.y + b.h / 2 + 16}, info, 2.2f);
    }
    return p.save(out, "fitting.png");
}

bool page_languages(rt::App& app, const std::string& out) {
    Page p(app);
    for (int i = 0; i < (int)tw::LANGS.size(); ++i) {
        rt::Vec2 at{-272.0f + 272.0f * (i % 3), -248.0f + 62.0f * (i / 3)};
        json d = tw::panel::pill_button("LangBtn" + std::to_string(i), at, -6.4, "SetLanguage:" + std::to_string(i),
                                        tw::panel::GREEN, {0.88f, 0.5f}, {0.7744f, 0.5f}, -6.3,
                                        std::string(tw::LANGS[i].name), 4.0f, -6.5);
        TkNode* n = p.build(d);
        rt::Rect b = n->sprite_box;
        p.box({at.x + b.x, at.y + b.y, b.w, b.h});
    }
    return p.save(out, "languages.png");
}

bool page_fallback(rt::App& app, const std::string& out) {
    Page p(app);
    struct Row { const char* code; const char* sample; } rows[] = {
        {"en", "Paint, count and play!"}, {"ru", ""}, {"ar", ""}, {"ja", ""}, {"ko", ""},
        {"th", ""}, {"hy", ""}, {"ka", ""}};
    auto font = tw::BmFont::get_font("game_font_50");
    const float scale = 4.0f, k = BmLabel::UNIT * scale;
    for (int r = 0; r < (int)std::size(rows); ++r) {
        std::string text = rows[r].sample[0] ? rows[r].sample : locale_text(rows[r].code, "labelLogo", rows[r].code);
        float y = -360.0f + 80.0f * r;
        for (int bold = 0; bold < 2; ++bold) {
            float x = bold ? 30.0f : -480.0f;
            // Anchor 0: the block's top at the origin, so the baseline lies at base x k below it.
            p.build({{"name", std::string("Line_") + rows[r].code}, {"x", x}, {"y", y},
                     {"text", {{"text", text + "  42"}, {"font", bold ? "game_font_bold_50" : "game_font_50"},
                               {"scale", {scale, scale}}, {"anchor", 0}, {"color", color_json(INK)}}}});
            p.cross({x, y}, 6.0f);
            p.hline(y + font->base() * k, x - 10, x + 470, GUIDE);
        }
    }
    // Large, to check that Arabic letters join and run from right to left.
    std::string arabic = locale_text("ar", "labelLogo", "");
    p.build({{"name", "ArabicLarge"}, {"x", 0}, {"y", 345},
             {"text", {{"text", arabic}, {"scale", {7.0, 7.0}}, {"anchor", 4}, {"color", color_json(INK)}}}});
    p.cross({0, 345}, 6.0f);
    return p.save(out, "fallback.png");
}

bool page_bursts(rt::App& app, const std::string& out) {
    Page p(app);
    // A dark backdrop behind the white stars only: they would vanish on the cream page, the dark rings on it.
    auto* backdrop = p.world->add<rt::Node>("Backdrop");
    backdrop->on_draw = [](rt::Canvas& c) { c.draw_rect({-460, -160, 320, 320}, rt::Color::hex(0x2a3346)); };
    rt::sys::rng().seed(7);
    tw::Fx::good_fill(p.world, {-300, 0}, rt::Color(0.95f, 0.55f, 0.1f, 1.0f));
    tw::Fx::bad_fill(p.world, {0, 0});
    tw::Fx::select_color(p.world, {300, 0}, rt::Color(0.2f, 0.45f, 0.95f, 1.0f));
    for (float x : {-300.0f, 0.0f, 300.0f}) p.cross({x, 0}, 10.0f);
    p.note({-300, 200}, "good_fill (orange)");
    p.note({0, 200}, "bad_fill");
    p.note({300, 200}, "select_color (blue)");
    return p.save(out, "bursts.png", 12);  // 0.2 s in: stars mid-flight, the flash still visible
}

// One picture shrunk (never grown) into a tile, tinted, with its file name and pixel size under it.
void picture_tile(Page& p, const std::string& res_path, rt::Vec2 at, rt::Vec2 tile, rt::Color tint,
                  const std::string& caption) {
    auto tex = rt::load_texture(res_path);
    if (!tex) return;
    auto* s = p.world->add<rt::Sprite>("Picture", tex);
    float k = std::min({1.0f, tile.x / tex->width(), tile.y / tex->height()});
    s->position = at;
    s->scale = {k, k};
    s->modulate = tint;
    p.box({at.x - tex->width() * k / 2, at.y - tex->height() * k / 2, tex->width() * k, tex->height() * k});
    p.note({at.x, at.y + tile.y / 2 + 12}, caption, 1.7f);
    p.note({at.x, at.y + tile.y / 2 + 26}, std::to_string(tex->width()) + " x " + std::to_string(tex->height()), 1.7f);
}

// The baked pictures of the user interface and the effects, in name order.
std::vector<std::string> baked_pictures() {
    std::vector<std::string> paths;
    for (const char* dir : {"assets/DataResource/Content", "assets/fx"})
        for (const auto& name : rt::files::list_res(dir))
            if (std::filesystem::path(name).extension() == ".png") paths.push_back(std::string(dir) + "/" + name);
    return paths;
}

// Every baked picture untinted, on the page colour given: grey shows white pictures, paper the panels' look.
bool page_pictures(rt::App& app, const std::string& out, rt::Color paper, const std::string& file) {
    rt::Color page_colour = app.clear_color;
    app.clear_color = paper;
    bool ok;
    {
        Page p(app);
        auto pictures = baked_pictures();
        const int cols = 7;
        const rt::Vec2 cell{142.0f, 184.0f}, tile{124.0f, 128.0f};
        for (int i = 0; i < (int)pictures.size(); ++i) {
            rt::Vec2 at{(i % cols - (cols - 1) / 2.0f) * cell.x, -300.0f + (i / cols) * cell.y};
            std::string name = std::filesystem::path(pictures[i]).stem().string();
            picture_tile(p, pictures[i], at, tile, rt::Color::white(), name);
        }
        ok = !pictures.empty() && p.save(out, file);
    }
    app.clear_color = page_colour;
    return ok;
}

bool page_pictures_grey(rt::App& app, const std::string& out) {
    return page_pictures(app, out, rt::Color::hex(0x808080), "pictures_grey.png");
}

bool page_pictures_paper(rt::App& app, const std::string& out) {
    return page_pictures(app, out, rt::Color::hex(0xf4f1ea), "pictures_paper.png");
}

// The pictures the game multiplies with a colour: panel buttons in green and teal, the progress bar and
// the star in each paint colour.
bool page_tinted(rt::App& app, const std::string& out) {
    Page p(app);
    const char* content = "assets/DataResource/Content/";
    int i = 0;
    for (const char* pic : {"Button_Next", "Button_Next_Shadow", "Button_Box"})
        for (auto [tint, tint_name] : {std::pair{tw::panel::GREEN, "green"}, std::pair{tw::panel::TEAL, "teal"}}) {
            picture_tile(p, std::string(content) + pic + ".png", {-400.0f + 160.0f * i++, -270.0f}, {140.0f, 110.0f},
                         tint, std::string(pic) + " " + tint_name);
        }
    for (int c = 1; c <= tw::GameData::MAX_COLOR_NUMBER; ++c) {
        float x = -420.0f + 140.0f * (c - 1);
        rt::Color tint = tw::GameData::palette_color(c);
        picture_tile(p, std::string(content) + "ProgressBar.png", {x, -40.0f}, {120.0f, 90.0f}, tint,
                     "colour " + std::to_string(c));
        picture_tile(p, "assets/fx/star.png", {x, 190.0f}, {96.0f, 96.0f}, tint, "star");
    }
    return p.save(out, "pictures_tinted.png");
}

}  // namespace

int main(int argc, char** argv) {
    rt::AppConfig config;
    std::string out;
    rt::cli::Program program;
    program.name = "tintwise-gallery";
    program.synopsis = "--out DIR [OPTION]...";
    program.about = "Draws the toolkit's pages (buttons, labels, captions, scripts, bursts, pictures) as PNGs into DIR.";
    program.options = {rt::cli::text_option("--out", "DIR", "folder the pages are written to (made when missing)", out)};
    for (rt::cli::Option& o : rt::app_options(config, rt::APP_RES)) program.options.push_back(std::move(o));
    program.finish = [&out] { return out.empty() ? std::string("--out DIR is required") : std::string(); };
    if (int code = rt::cli::read_command_line(program, argc, argv); code >= 0) return code;
    config.headless = true;
    config.audio = false;
    config.user_dir = out;  // the pages need no user data: the player's folder is left alone
    rt::App app;
    if (!app.init(config)) return 1;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    app.clear_color = rt::Color::hex(0xf4efe2);

    bool ok = true;
    for (auto page : {page_buttons, page_anchors, page_fitting, page_languages, page_fallback, page_bursts,
                      page_pictures_grey, page_pictures_paper, page_tinted})
        ok = page(app, out) && ok;
    return ok ? 0 : 1;
}
