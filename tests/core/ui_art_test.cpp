// ui_art_test.cpp: the baked interface pictures that layouts, panels and particle bursts name are in the
// resource tree at the size their trims were measured on, the visible part of each button is where its
// trim (and so its hit box) says, white captions stay readable on every button colour, and particle
// textures are white with edges that fade out. The menu pictograms stay inside their canvas, are closed by
// the dark outline, and sit on their pills clear of every language's caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/toolkit/bm_font.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "core/toolkit/ui_font.h"
#include "runtime/platform/files.h"
#include "runtime/draw/image.h"
#include "runtime/scene/scene_tree.h"
#include "runtime/draw/sprite.h"
#include "runtime/draw/texture.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace {

struct Trim { float cx, cy, w, h; };

struct Picture {
    const char* path;  // relative to assets/
    int width, height;
    Trim trim;         // the visible box, centre offset from the picture centre and size
    bool hugs;         // the opaque part fills the trim box (buttons and papers, not shadows)
};

// Trims are those the panels and the start screen use; pictures without one take their whole canvas.
const Picture PICTURES[] = {
    {"DataResource/Content/Button_MainMenu_1.png", 624, 196, {0.5f, 0, 614, 187}, true},
    {"DataResource/Content/Button_MainMenu_2.png", 624, 196, {0.5f, 0, 614, 187}, true},
    {"DataResource/Content/Button_MainMenu_3.png", 624, 196, {0.5f, 0, 614, 187}, true},
    {"DataResource/Content/Button_MainMenu_4.png", 624, 196, {0.5f, 0, 614, 187}, true},
    {"DataResource/Content/Button_MainMenu_5.png", 624, 196, {0.5f, 0, 614, 187}, true},
    {"DataResource/Content/Button_Next.png", 256, 116, {0, 0, 246, 106}, true},
    {"DataResource/Content/Button_Next_Shadow.png", 280, 132, {0, 0.5f, 268, 121}, false},
    {"DataResource/Content/Button_Box.png", 256, 232, {0, 0.5f, 248, 221}, true},
    {"DataResource/Content/Button_Box_Shadow.png", 288, 252, {0.5f, 0, 277, 240}, false},
    {"DataResource/Content/Panel_Medium.png", 808, 312, {0.5f, 0, 797, 304}, true},
    {"DataResource/Content/Shadow_BG.png", 1232, 768, {0.5f, 0, 1231, 768}, true},
    {"DataResource/Content/Paper_About.png", 760, 520, {-7, -7, 732, 492}, true},
    {"DataResource/Content/Button_Apple.png", 128, 140, {0, 0, 108, 116}, false},
    {"DataResource/Content/ProgressBar.png", 120, 64, {0, 0, 120, 64}, true},
    {"DataResource/Content/Background_Meadow.png", 1040, 800, {0, 0, 1040, 800}, true},
    {"DataResource/Content/Logo_Tintwise.png", 860, 260, {0, 0, 860, 260}, false},
    {"DataResource/Content/Icon_Music.png", 96, 96, {0, 0, 96, 96}, false},
    {"DataResource/Content/Icon_Speaker.png", 96, 96, {0, 0, 96, 96}, false},
    {"DataResource/Content/Icon_Paint.png", 160, 160, {0, 0, 160, 160}, false},
    {"DataResource/Content/Icon_Math.png", 160, 160, {0, 0, 160, 160}, false},
    {"DataResource/Content/Icon_Three.png", 160, 160, {0, 0, 160, 160}, false},
    {"DataResource/Content/Icon_Settings.png", 160, 160, {0, 0, 160, 160}, false},
    {"DataResource/Content/Icon_Quit.png", 160, 160, {0, 0, 160, 160}, false},
    {"DataResource/Content/Icon_Languages.png", 96, 96, {0, 0, 96, 96}, false},
    {"DataResource/Content/Icon_About.png", 96, 96, {0, 0, 96, 96}, false},
    {"DataResource/Content/Tile_Number.png", 120, 128, {0, -1, 109, 119}, true},
    {"DataResource/Content/Tile_Sign.png", 120, 128, {0, -1, 109, 119}, true},
    {"DataResource/Content/Slot.png", 124, 124, {0, 0, 116, 116}, true},
    {"DataResource/Content/Tray_Form.png", 664, 176, {-3, -4, 646, 156}, false},
    {"fx/star.png", 96, 96, {0, 0, 96, 96}, false},
    {"fx/simpleFlash.png", 128, 128, {0, 0, 128, 128}, false},
    {"fx/basicRing.png", 128, 128, {0, 0, 128, 128}, false},
};

std::optional<rt::Image> load(const std::string& rel) {
    std::ifstream in(twtest::res_dir() + "/assets/" + rel, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return rt::decode_png(bytes.str(), rel);
}

// Bounding box of the pixels at least half opaque, in picture pixels (left, top, right, bottom).
struct Box { int left, top, right, bottom; };
Box opaque_box(const rt::Image& img) {
    Box b{img.width, img.height, -1, -1};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixel(x, y)[3] >= 128) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

// Relative luminance of an 8-bit sRGB colour, for contrast ratios.
double luminance(double r, double g, double b) {
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// The pictograms on the left ends of the menu pills and of the settings panel's buttons.
const char* const PICTOGRAMS[] = {
    "DataResource/Content/Icon_Paint.png", "DataResource/Content/Icon_Math.png",
    "DataResource/Content/Icon_Three.png", "DataResource/Content/Icon_Settings.png",
    "DataResource/Content/Icon_Quit.png", "DataResource/Content/Icon_Languages.png",
    "DataResource/Content/Icon_About.png",
};

}  // namespace

TEST(UiArt, NamedPicturesAreBakedAtTheirSizeWithTheTrimInside) {
    for (const Picture& p : PICTURES) {
        SCOPED_TRACE(p.path);
        auto img = load(p.path);
        ASSERT_TRUE(img.has_value()) << "not baked or not a PNG";
        EXPECT_EQ(img->width, p.width);
        EXPECT_EQ(img->height, p.height);

        int drawn = 0;
        for (int i = 3; i < (int)img->rgba.size(); i += 4) drawn += img->rgba[i] > 16;
        EXPECT_GT(drawn, img->width * img->height / 20) << "almost nothing is drawn";

        EXPECT_LE(std::abs(p.trim.cx) + p.trim.w / 2, img->width / 2.0f);
        EXPECT_LE(std::abs(p.trim.cy) + p.trim.h / 2, img->height / 2.0f);
    }
}

// The trim is the button's hit box: what a child sees as the button must be that box, not more or less.
TEST(UiArt, VisiblePartOfButtonsAndPapersFillsTheirTrim) {
    const float TOLERANCE = 2.0f;
    for (const Picture& p : PICTURES) {
        if (!p.hugs) continue;
        SCOPED_TRACE(p.path);
        auto img = load(p.path);
        ASSERT_TRUE(img.has_value());
        Box b = opaque_box(*img);
        float left = img->width / 2.0f + p.trim.cx - p.trim.w / 2;
        float top = img->height / 2.0f + p.trim.cy - p.trim.h / 2;
        EXPECT_NEAR(b.left, left, TOLERANCE);
        EXPECT_NEAR(b.top, top, TOLERANCE);
        EXPECT_NEAR(b.right, left + p.trim.w, TOLERANCE);
        EXPECT_NEAR(b.bottom, top + p.trim.h, TOLERANCE);
    }
}

// White captions sit on the buttons' faces: under the colour each is shown with, the face where the
// caption goes must keep a contrast of at least 3 : 1 with white (large bold text).
TEST(UiArt, WhiteCaptionsStayReadableOnEveryButtonColour) {
    struct Case { const char* path; float r, g, b; float x, y; };  // tint, caption point from the centre
    const float G[3] = {8 / 255.f, 100 / 255.f, 13 / 255.f}, T[3] = {54 / 255.f, 120 / 255.f, 144 / 255.f};
    const Case cases[] = {
        {"DataResource/Content/Button_Next.png", G[0], G[1], G[2], 0, -4},
        {"DataResource/Content/Button_Next.png", T[0], T[1], T[2], 0, -4},
        {"DataResource/Content/Button_Box.png", T[0], T[1], T[2], 0, -4},
        {"DataResource/Content/Button_MainMenu_1.png", 1, 1, 1, 0, 4},
        {"DataResource/Content/Button_MainMenu_2.png", 1, 1, 1, 0, 4},
        {"DataResource/Content/Button_MainMenu_3.png", 1, 1, 1, 0, 4},
        {"DataResource/Content/Button_MainMenu_4.png", 1, 1, 1, 0, 4},
        {"DataResource/Content/Button_MainMenu_5.png", 1, 1, 1, 0, 4},
        {"DataResource/Content/Button_Apple.png", 1, 1, 1, -6.1f, 22.4f},
        // The three-number game: its OK and Next pills, and the white signs on the operator tiles.
        {"DataResource/Content/Button_Next.png", 63 / 255.f, 143 / 255.f, 26 / 255.f, 0, -4},
        {"DataResource/Content/Button_Next.png", 233 / 255.f, 86 / 255.f, 31 / 255.f, 0, -4},
        {"DataResource/Content/Tile_Sign.png", 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " tinted " + std::to_string(c.r) + "," + std::to_string(c.g));
        auto img = load(c.path);
        ASSERT_TRUE(img.has_value());
        const uint8_t* px = img->pixel((int)(img->width / 2 + c.x), (int)(img->height / 2 + c.y));
        ASSERT_EQ(px[3], 255) << "the caption point must lie on the opaque face";
        double face = luminance(px[0] / 255.0 * c.r, px[1] / 255.0 * c.g, px[2] / 255.0 * c.b);
        EXPECT_GE(1.05 / (face + 0.05), 3.0);
    }
}

// Particles are tinted at run time and drawn many at a time: white, and no hard square border.
TEST(UiArt, ParticleTexturesAreWhiteWithSoftEdges) {
    for (const char* path : {"fx/star.png", "fx/simpleFlash.png", "fx/basicRing.png"}) {
        SCOPED_TRACE(path);
        auto img = load(path);
        ASSERT_TRUE(img.has_value());
        int border_alpha = 0;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const uint8_t* px = img->pixel(x, y);
                if (x == 0 || y == 0 || x == img->width - 1 || y == img->height - 1)
                    border_alpha = std::max<int>(border_alpha, px[3]);
                if (px[3] >= 32) {
                    ASSERT_GE(std::min({px[0], px[1], px[2]}), 250) << "at " << x << "," << y;
                }
            }
        EXPECT_LE(border_alpha, 8);
    }
}

// A pictogram cut by its canvas edge shows a hard straight border on the pill; a shape without the dark
// outline melts into a pill of its own colour (a green dab on the green pill).
TEST(UiArt, PictogramsStayInsideTheirCanvasClosedByTheDarkOutline) {
    const int MARGIN = 3;
    for (const char* path : PICTOGRAMS) {
        SCOPED_TRACE(path);
        auto img = load(path);
        ASSERT_TRUE(img.has_value());
        Box b = opaque_box(*img);
        EXPECT_GE(b.left, MARGIN);
        EXPECT_GE(b.top, MARGIN);
        EXPECT_LE(b.right, img->width - MARGIN);
        EXPECT_LE(b.bottom, img->height - MARGIN);
        int border_alpha = 0;
        for (int i = 0; i < img->width; ++i)
            for (int edge : {0, img->height - 1})
                border_alpha = std::max({border_alpha, (int)img->pixel(i, edge)[3], (int)img->pixel(edge, i)[3]});
        EXPECT_LE(border_alpha, 8);

        // Silhouette pixels: opaque with a see-through neighbour (the soft shadow stays below half alpha).
        auto solid = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < img->width && y < img->height && img->pixel(x, y)[3] >= 128;
        };
        int edge = 0, dark = 0;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                if (!solid(x, y) || (solid(x - 1, y) && solid(x + 1, y) && solid(x, y - 1) && solid(x, y + 1))) continue;
                const uint8_t* px = img->pixel(x, y);
                ++edge;
                dark += luminance(px[0] / 255.0, px[1] / 255.0, px[2] / 255.0) < 0.08;
            }
        ASSERT_GT(edge, 0);
        EXPECT_GE(dark, edge * 9 / 10) << dark << " of " << edge << " silhouette pixels are dark";
    }
}

// On the start screen each menu pill carries its pictogram at its left end, in front of the pill and behind
// the caption; the caption, fitted into the pill as the game fits it, never runs into the pictogram nor past
// the pill's right end, in any of the shipped languages.
TEST(UiArt, StartMenuPictogramsSitOnTheirPillsClearOfEveryCaption) {
    struct Case { const char* button; const char* icon; const char* caption_key; };
    const Case cases[] = {
        {"ButtonStart", "DataResource/Content/Icon_Paint.png", "MainScene_Menu1"},
        {"ButtonMath", "DataResource/Content/Icon_Math.png", "MainScene_Menu2"},
        {"ButtonMathThree", "DataResource/Content/Icon_Three.png", "MainScene_Menu3"},
        {"ButtonQuit", "DataResource/Content/Icon_Quit.png", "labelQuit"},
    };
    const float GAP = 2.0f;  // the least room between a caption and its pictogram

    // The captions of every language, by key (a language's extra file adds to its main one).
    std::map<std::string, nlohmann::json> locales;
    for (const auto& entry : std::filesystem::directory_iterator(twtest::res_dir() + "/assets/locale")) {
        if (entry.path().extension() != ".json") continue;
        std::string code = entry.path().stem().string();
        if (code.rfind("extra_", 0) == 0) code = code.substr(6);
        std::ifstream in(entry.path());
        auto texts = nlohmann::json::parse(in, nullptr, false);
        if (!texts.is_object()) continue;
        nlohmann::json& merged = locales[code];
        if (!merged.is_object()) merged = nlohmann::json::object();
        merged.update(texts);
    }
    ASSERT_GE(locales.size(), 2u);

    twtest::RedirectedFiles files(twtest::res_dir());
    tw::BmFont::reset_cache();
    tw::UiFont::reset_cache();
    rt::clear_texture_cache();
    {
        rt::SceneTree tree;
        tw::TkLayout::build(tree.root(), tw::TkLayout::load_nodes("start_scene"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            auto* pill = dynamic_cast<tw::TkNode*>(tree.root()->find_child(c.button));
            ASSERT_NE(pill, nullptr);
            auto* icon = dynamic_cast<tw::TkNode*>(pill->find_child("Icon"));
            ASSERT_NE(icon, nullptr) << "no pictogram on the pill";
            ASSERT_NE(icon->spr, nullptr);
            tw::BmLabel* caption = pill->find_label();
            ASSERT_NE(caption, nullptr);
            auto* caption_node = caption->parent();
            EXPECT_GT(icon->z_index, pill->z_index);
            EXPECT_LT(icon->z_index, caption_node->z_index);

            // The pictogram's visible part in the pill's coordinates, inside the pill's box.
            auto img = load(c.icon);
            ASSERT_TRUE(img.has_value());
            Box b = opaque_box(*img);
            rt::Vec2 s = icon->spr->scale;
            float icon_left = icon->position.x + (b.left - img->width / 2.0f) * s.x;
            float icon_right = icon->position.x + (b.right - img->width / 2.0f) * s.x;
            float icon_top = icon->position.y + (b.top - img->height / 2.0f) * s.y;
            float icon_bottom = icon->position.y + (b.bottom - img->height / 2.0f) * s.y;
            const rt::Rect& box = pill->sprite_box;
            EXPECT_GE(icon_left, box.left());
            EXPECT_LE(icon_right, box.right());
            EXPECT_GE(icon_top, box.top());
            EXPECT_LE(icon_bottom, box.bottom());

            float origin = caption_node->position.x + caption->position.x;
            for (const auto& [file, texts] : locales) {
                if (!texts.contains(c.caption_key) || !texts[c.caption_key].is_string()) continue;
                std::string text = texts[c.caption_key].get<std::string>();
                SCOPED_TRACE(file + ": " + text);
                pill->set_text(text);
                float half = caption->measure().x / 2.0f;  // centred captions (anchor 4)
                EXPECT_GE(origin - half, icon_right + GAP);
                EXPECT_LE(origin + half, box.right());
            }
        }
    }
    tw::BmFont::reset_cache();
    tw::UiFont::reset_cache();
    rt::clear_texture_cache();
}
