// shipped_paint_content_test.cpp: the twenty paint pictures as the game ships them: every level file and
// picture exists, the layers of a level share one 4:3 size, every element can be judged and is closed
// by the outline, every element has an object type with a title, and the colours each element may get
// suit the thing it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/paint/paint_element.h"
#include "core/paint/paint_level.h"
#include "core/paint/paint_object_map.h"
#include "core/paint/paint_save.h"
#include "runtime/draw/image.h"
#include "runtime/platform/files.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace {

using tw::PaintLevel;
using tw::PaintObjectMap;
using Colors = std::vector<int>;

enum { RED = 1, ORANGE, YELLOW, GREEN, CYAN, BLUE, VIOLET };

// Runs a test against the baked resource tree and a freshly read object map.
class ShippedPaintContent : public ::testing::Test {
protected:
    void SetUp() override { PaintObjectMap::reset(); }
    void TearDown() override { PaintObjectMap::reset(); }
    std::optional<rt::Image> load_layer(const std::string& image) {
        auto bytes = rt::files::read_res(PaintLevel::asset_path(image));
        if (!bytes) return std::nullopt;
        return rt::decode_png(*bytes, image);
    }

private:
    twtest::RedirectedFiles _files{twtest::res_dir()};
};

// Checks one element layer against the outline: fully opaque only where the outline leaves the pixel
// free, nothing half transparent outside the outline, and every opaque pixel bordered (left, right, up,
// down) only by its own pixels or by the outline, never by the canvas edge or a bare gap.
void expect_closed_by_outline(const rt::Image& layer, const rt::Image& outline, const std::string& what) {
    int opaque_on_outline = 0, half_outside = 0, open_edges = 0;
    const int w = layer.width, h = layer.height;
    auto own = [&](int x, int y) { return layer.pixel(x, y)[3] == 255; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int a = layer.pixel(x, y)[3], cover = outline.pixel(x, y)[3];
            if (a == 255 && cover > 0) ++opaque_on_outline;
            if (a > 0 && a < 255 && cover == 0) ++half_outside;
            if (a != 255) continue;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) { ++open_edges; continue; }
                if (!own(nx[k], ny[k]) && outline.pixel(nx[k], ny[k])[3] == 0) ++open_edges;
            }
        }
    EXPECT_EQ(opaque_on_outline, 0) << what;
    EXPECT_EQ(half_outside, 0) << what;
    EXPECT_EQ(open_edges, 0) << what << ": not closed by the outline";
}

TEST_F(ShippedPaintContent, EveryLevelIsCompleteAndEveryElementJudgeableAndClosed) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto file = PaintLevel::load(level);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->file_element_count, file->element_count());
        ASSERT_FALSE(file->base_image.empty());
        auto outline = load_layer(file->base_image);
        ASSERT_TRUE(outline) << file->base_image;
        EXPECT_EQ(outline->width * 3, outline->height * 4) << "not 4:3";
        ASSERT_GE(file->element_count(), 6);
        EXPECT_LE(file->element_count(), 12);
        std::vector<int> owner((size_t)outline->width * outline->height, -1);
        std::set<int> indices;
        for (const auto& e : file->elements) {
            const std::string what = e.image;
            EXPECT_TRUE(indices.insert(e.index).second) << what << ": index used twice";
            auto layer = load_layer(e.image);
            ASSERT_TRUE(layer) << what;
            ASSERT_EQ(layer->width, outline->width) << what;
            ASSERT_EQ(layer->height, outline->height) << what;
            tw::PaintElement element;
            element.build_samples(&*layer);
            EXPECT_FALSE(element.samples.empty()) << what << ": no samples on the 19-pixel grid";
            expect_closed_by_outline(*layer, *outline, what);
            int shared = 0;
            for (int y = 0; y < layer->height; ++y)
                for (int x = 0; x < layer->width; ++x) {
                    if (layer->pixel(x, y)[3] != 255) continue;
                    int& o = owner[(size_t)y * layer->width + x];
                    if (o >= 0) ++shared;
                    o = e.index;
                }
            EXPECT_EQ(shared, 0) << what << ": overlaps an earlier element";
        }
    }
}

// A thumbnail drawn from the files reads the bake's small copies of the layers; it must be the picture
// the full layers give (the level tiles of finished paintings and the bare outlines both come from it).
TEST_F(ShippedPaintContent, EveryLayerHasASmallCopyThatDrawsTheSameThumbnailAsTheFullLayers) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto file = PaintLevel::load(level);
        ASSERT_TRUE(file);
        std::vector<std::string> copies = {file->base_thumb};
        for (const auto& e : file->elements) copies.push_back(e.thumb);
        for (const std::string& copy : copies) {
            ASSERT_FALSE(copy.empty());
            auto bytes = rt::files::read_res(PaintLevel::asset_path(copy));
            ASSERT_TRUE(bytes) << copy;
            EXPECT_TRUE(rt::decode_png_sized(*bytes, 200, 150, copy)) << copy;
        }
        tw::PaintLevelFile full = *file;
        full.base_thumb.clear();
        for (auto& e : full.elements) e.thumb.clear();
        Colors painted;
        for (size_t i = 0; i < file->elements.size(); ++i) painted.push_back(1 + (int)i % 7);
        for (const Colors& colors : {Colors{}, painted}) {
            const rt::Image fast = tw::PaintSave::build_thumb(*file, colors);
            const rt::Image slow = tw::PaintSave::build_thumb(full, colors);
            ASSERT_EQ(fast.rgba.size(), slow.rgba.size());
            int worst = 0;
            for (size_t i = 0; i < fast.rgba.size(); ++i) worst = std::max(worst, std::abs(fast.rgba[i] - slow.rgba[i]));
            EXPECT_LE(worst, 2) << (colors.empty() ? "plain" : "painted");
        }
    }
}

TEST_F(ShippedPaintContent, EveryElementHasATypeWithATitleAndColoursItsTypeAllows) {
    auto text = rt::files::read_res(PaintObjectMap::MAP_PATH);
    ASSERT_TRUE(text);
    const auto map = nlohmann::json::parse(*text);
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto file = PaintLevel::load(level);
        ASSERT_TRUE(file);
        ASSERT_TRUE(PaintObjectMap::has_level(level));
        EXPECT_EQ(PaintObjectMap::element_count(level), file->element_count());
        for (const auto& e : file->elements) {
            SCOPED_TRACE("element " + std::to_string(e.index));
            const std::string type = PaintObjectMap::type_id(level, e.index);
            EXPECT_NE(type, "free");
            ASSERT_TRUE(map["types"].contains(type)) << type;
            EXPECT_NE(PaintObjectMap::type_title(type), type) << "no title";
            std::set<int> excluded;
            for (const auto& name : map["types"][type].value("exclude", nlohmann::json::array()))
                excluded.insert(PaintObjectMap::color_of_name(name.get<std::string>()));
            Colors allowed = PaintObjectMap::allowed_colors(level, e.index, e.color_variant);
            EXPECT_FALSE(allowed.empty());
            for (int c : allowed) {
                EXPECT_GE(c, RED);
                EXPECT_LE(c, VIOLET);
                EXPECT_FALSE(excluded.count(c)) << type << " excludes colour " << c;
            }
        }
    }
}

TEST_F(ShippedPaintContent, TheThingsNamedInTheMapGetColoursThatSuitThem) {
    struct Fact { int level, index; Colors never, allowed; };
    const Fact facts[] = {
        {1, 5, {GREEN}, {}},                 // a cloud
        {3, 1, {BLUE, VIOLET}, {}},          // a hedgehog
        {6, 3, {VIOLET}, {}},                // a mammal
        {4, 1, {BLUE}, {VIOLET}},            // an elephant in a wizard's hat
        {15, 6, {VIOLET}, {}},               // a turtle
        {4, 2, {RED, ORANGE}, {}},           // the moon
        {12, 7, {YELLOW}, {}},               // snow
        {20, 3, {GREEN}, {}},                // a carrot
        {7, 5, {GREEN}, {}},                 // wood
        {6, 1, {GREEN}, {}},                 // rain waves
        {14, 2, {}, {GREEN}},                // a pond
    };
    for (const Fact& f : facts) {
        Colors a = PaintObjectMap::allowed_colors(f.level, f.index);
        for (int c : f.never)
            EXPECT_EQ(std::count(a.begin(), a.end(), c), 0) << f.level << "/" << f.index << " allows " << c;
        for (int c : f.allowed)
            EXPECT_EQ(std::count(a.begin(), a.end(), c), 1) << f.level << "/" << f.index << " forbids " << c;
    }
    // A lily pad is only ever green.
    EXPECT_EQ(PaintObjectMap::allowed_colors(14, 3), (Colors{GREEN}));
}

// The colours a child would pick for each kind of thing, as the shipped map must give them to every
// element of that type (a sky that can be red swallows the sun; a cloud that can be red looks burnt).
TEST_F(ShippedPaintContent, EachTypeAllowsTheColoursAChildWouldPickForIt) {
    struct Choice { const char* type; Colors colors; };
    const Choice choices[] = {
        {"sky", {CYAN, BLUE, VIOLET}},
        {"night_sky", {CYAN, BLUE, VIOLET}},
        {"cloud", {CYAN, BLUE, VIOLET}},
        {"moon", {YELLOW}},
        {"star", {ORANGE, YELLOW}},
        {"sun", {RED, ORANGE, YELLOW}},
        {"sand", {ORANGE, YELLOW}},
        {"spout", {CYAN, BLUE}},
        {"orange_fruit", {ORANGE}},
        {"leaf", {GREEN}},
        {"lily_pad", {GREEN}},
        {"road", {RED, ORANGE, YELLOW, VIOLET}},
        {"hedgehog", {RED, ORANGE, YELLOW}},
    };
    std::map<std::string, int> seen;
    for (int level = 1; level <= 20; ++level) {
        auto file = PaintLevel::load(level);
        ASSERT_TRUE(file) << level;
        for (const auto& e : file->elements) {
            const std::string type = PaintObjectMap::type_id(level, e.index);
            for (const Choice& c : choices) {
                if (type != c.type) continue;
                ++seen[type];
                EXPECT_EQ(PaintObjectMap::allowed_colors(level, e.index, e.color_variant), c.colors)
                    << "level " << level << " element " << e.index << " (" << type << ")";
            }
        }
    }
    for (const Choice& c : choices) EXPECT_GT(seen[c.type], 0) << c.type << ": no element of this type";
    // The night scenes have a night sky, the whale blows a water spout, and level 3's cloud is a cloud.
    const std::pair<std::pair<int, int>, const char*> named[] = {
        {{4, 5}, "night_sky"}, {{12, 5}, "night_sky"}, {{6, 5}, "spout"}, {{3, 6}, "cloud"}};
    for (const auto& [at, type] : named)
        EXPECT_EQ(PaintObjectMap::type_id(at.first, at.second), type) << at.first << "/" << at.second;
}

// The outline as the child sees it (the game draws it at 70 % on the paper) reads as a bold warm brown,
// darker and warmer than the grey #7F6C61 the interface's outline brown gives there.
TEST_F(ShippedPaintContent, TheOutlineSeenAtSeventyPercentIsABoldWarmBrown) {
    const int paper[3] = {0xFF, 0xFB, 0xF1};
    const int grey[3] = {0x7F, 0x6C, 0x61};
    for (int level = 1; level <= 20; ++level) {
        auto file = PaintLevel::load(level);
        ASSERT_TRUE(file) << level;
        auto outline = load_layer(file->base_image);
        ASSERT_TRUE(outline) << level;
        // The line colour: the darkest fully opaque colour that covers a stretch of lines (not a pale
        // sky wash, not a few pixels of a small dark detail).
        std::map<uint32_t, int> count;
        for (int y = 0; y < outline->height; ++y)
            for (int x = 0; x < outline->width; ++x) {
                const uint8_t* p = outline->pixel(x, y);
                if (p[3] == 255) ++count[(uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]];
            }
        auto sum = [](uint32_t c) { return (int)(c >> 16 & 0xFF) + (int)(c >> 8 & 0xFF) + (int)(c & 0xFF); };
        uint32_t line = 0xFFFFFF;
        for (const auto& [c, n] : count)
            if (n >= 2000 && sum(c) < sum(line)) line = c;
        ASSERT_NE(line, 0xFFFFFFu) << level << ": no line colour";
        int seen[3];
        for (int c = 0; c < 3; ++c) seen[c] = (int)std::lround(0.7 * (int)(line >> (16 - 8 * c) & 0xFF) + 0.3 * paper[c]);
        for (int c = 0; c < 3; ++c) EXPECT_LE(seen[c], grey[c] - 10) << "level " << level << " channel " << c;
        EXPECT_GT(seen[0] - seen[2], grey[0] - grey[2] + 4) << "level " << level << ": not warmer than the grey";
    }
}

}  // namespace
