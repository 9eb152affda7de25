// ui_art_test.cpp: the baked interface pictures that layouts, panels and particle bursts name are in the
// resource tree at the size their trims were measured on, the visible part of each button is where its
// trim (and so its hit box) says, white captions stay readable on every button colour, and particle
// textures are white with edges that fade out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "runtime/image.h"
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
