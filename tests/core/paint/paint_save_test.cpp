// paint_save_test.cpp: stored colours and their validation, the screenshot tool's switches, wiping a
// level, and thumbnails: built pixel by pixel from small layers, written, read back, and replaced for
// display when the stored file is broken or of the wrong size.
#include <gtest/gtest.h>

#include <cstring>

#include "core/paint/paint_element.h"
#include "core/paint/paint_save.h"
#include "core/paint/paint_test_env.h"
#include "runtime/draw/texture.h"

namespace {

using tw::PaintSave;

class PaintSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        PaintSave::preview_colors.clear();
        PaintSave::ignore_prefs = false;
        PaintSave::suppress_persist = false;
    }
    void TearDown() override { SetUp(); }
    tw::Prefs& prefs() { return *t.host.prefs(); }
    tw::GameData& data() { return *t.host.data(); }

    // Level 7 on a 40 x 30 canvas: the outline is a black bar over the top third; element 0 covers the
    // left half below it (white), element 1 the right half below it (grey 50 %).
    void write_level7(bool with_outline_image = true) {
        rt::Image base(40, 30, rt::Color(0, 0, 0, 0));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x) base.set_pixel(x, y, rt::Color(0, 0, 0, 1));
        rt::Image left(40, 30, rt::Color(0, 0, 0, 0)), right(40, 30, rt::Color(0, 0, 0, 0));
        for (int y = 10; y < 30; ++y)
            for (int x = 0; x < 40; ++x) (x < 20 ? left : right).set_pixel(x, y, x < 20 ? rt::Color(1, 1, 1, 1) : rt::Color(0.5f, 0.5f, 0.5f, 1));
        if (with_outline_image) t.env.write_png("assets/levels/t_base.png", base);
        t.env.write_png("assets/levels/t_e0.png", left);
        t.env.write_png("assets/levels/t_e1.png", right);
        t.env.res.write("levels/level07.json", R"({"base": {"image": "levels/t_base.png"}, "elements": [
            {"index": 0, "image": "levels/t_e0.png"}, {"index": 1, "image": "levels/t_e1.png"}]})");
    }
    static std::array<int, 4> at(const rt::Image& img, int x, int y) {
        const uint8_t* p = img.pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    twtest::PaintServices t;
};

TEST_F(PaintSaveTest, KeysAndPaths) {
    EXPECT_EQ(PaintSave::colors_key(7), "PaintDataColors7");
    EXPECT_EQ(PaintSave::colors_key(20), "PaintDataColors20");
    EXPECT_EQ(PaintSave::thumb_path(7), "paint_thumbs/l07.png");
    EXPECT_EQ(PaintSave::thumb_path(12), "paint_thumbs/l12.png");
}

TEST_F(PaintSaveTest, ColoursAreStoredAsCommaSeparatedIndicesAndReadBack) {
    PaintSave::store_colors(3, {1, 3, 5, 2, 6, 4});
    EXPECT_EQ(prefs().get_string("PaintDataColors3"), "1,3,5,2,6,4");
    EXPECT_EQ(PaintSave::load_colors(3), (std::vector<int>{1, 3, 5, 2, 6, 4}));
    EXPECT_TRUE(PaintSave::has_painting(3));
    EXPECT_FALSE(PaintSave::has_painting(4));
}

TEST_F(PaintSaveTest, StoredColoursThatAreNotAllColoursOneToSevenCountAsNoPainting) {
    for (const char* text : {"", "1,8,3", "1,,3", "0,1", "1,2,", ",1", "1, 2", "+1", "1.0", "red",
                             "-1", "99999999999999999999", "7,7,7,x"}) {
        prefs().set_string("PaintDataColors5", text);
        EXPECT_TRUE(PaintSave::load_colors(5).empty()) << "'" << text << "'";
        EXPECT_FALSE(PaintSave::has_painting(5)) << "'" << text << "'";
        EXPECT_EQ(prefs().get_string("PaintDataColors5"), text);  // not repaired or removed
    }
    prefs().set_string("PaintDataColors5", "7");
    EXPECT_EQ(PaintSave::load_colors(5), (std::vector<int>{7}));
}

// A painting refused for a bad colour vanishes from its tile; the log names its key and value, once per
// run however often the level screen asks.
TEST_F(PaintSaveTest, ARefusedStoredPaintingIsLoggedOnceWithItsKey) {
    prefs().set_string("PaintDataColors4", "1,3,5,2,6,9");
    for (int visit = 0; visit < 3; ++visit) EXPECT_TRUE(PaintSave::load_colors(4).empty());
    int told = 0;
    for (const auto& block : t.host.log()->ring())
        told += block.find("WRN [Paint] stored painting refused (a colour outside 1 to 7)\n"
                           "- key: `PaintDataColors4`\n- value: `1,3,5,2,6,9`") != std::string::npos;
    EXPECT_EQ(told, 1);
    prefs().set_string("PaintDataColors6", "1,2,3");
    EXPECT_FALSE(PaintSave::load_colors(6).empty());
    for (const auto& block : t.host.log()->ring())
        EXPECT_FALSE(block.find("refused") != std::string::npos && block.find("PaintDataColors6") != std::string::npos);
}

TEST_F(PaintSaveTest, PreviewColoursWinAndIgnoringPrefsHidesTheRest) {
    PaintSave::store_colors(2, {4, 4});
    PaintSave::store_colors(3, {5});
    PaintSave::preview_colors[2] = {1, 2, 3};
    PaintSave::ignore_prefs = true;
    EXPECT_EQ(PaintSave::load_colors(2), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(PaintSave::has_painting(2));
    EXPECT_TRUE(PaintSave::load_colors(3).empty());
    PaintSave::ignore_prefs = false;
    EXPECT_EQ(PaintSave::load_colors(3), (std::vector<int>{5}));
}

TEST_F(PaintSaveTest, ClearWipesThePaintingTheThumbnailAndOnlyThisDifficultysResults) {
    write_level7();
    PaintSave::store_colors(7, {1, 2});
    PaintSave::write_thumb(7, {1, 2});
    ASSERT_TRUE(t.env.user.exists("paint_thumbs/l07.png"));
    prefs().set_int("PaintDataResultNumberGOOD27", 2);
    prefs().set_int("PaintDataResultNumberBAD27", 1);
    prefs().set_int("PaintDataResultNumberALL27", 2);
    prefs().set_string("PaintDataResultNumberDATE_TIME27", "01.02.2026");
    prefs().set_int("PaintDataResultNumberGOOD37", 2);
    PaintSave::preview_colors[7] = {3, 3};
    data().difficulty_coeff = 3;
    PaintSave::clear(7);
    EXPECT_FALSE(PaintSave::has_painting(7));
    EXPECT_FALSE(t.env.user.exists("paint_thumbs/l07.png"));
    EXPECT_EQ(prefs().get_string("PaintDataColors7", "x"), "");
    EXPECT_EQ(prefs().get_int("PaintDataResultNumberGOOD37"), -1);
    EXPECT_EQ(prefs().get_int("PaintDataResultNumberBAD37"), -1);
    EXPECT_EQ(prefs().get_int("PaintDataResultNumberALL37"), -1);
    EXPECT_EQ(prefs().get_string("PaintDataResultNumberDATE_TIME37", "x"), "");
    EXPECT_EQ(prefs().get_int("PaintDataResultNumberGOOD27"), 2);
    EXPECT_EQ(prefs().get_int("PaintDataResultNumberBAD27"), 1);
    EXPECT_EQ(prefs().get_string("PaintDataResultNumberDATE_TIME27"), "01.02.2026");
    // The preferences file was saved.
    EXPECT_FALSE(prefs().is_changed());
    EXPECT_NE(t.env.user.read(tw::Prefs::FILE_NAME).find("PaintDataResultNumberALL37"), std::string::npos);
}

TEST_F(PaintSaveTest, SuppressPersistStopsWritesButNotClear) {
    write_level7();
    PaintSave::store_colors(7, {1, 2});
    PaintSave::suppress_persist = true;
    PaintSave::store_colors(7, {5, 5});
    PaintSave::write_thumb(7, {5, 5});
    EXPECT_EQ(PaintSave::load_colors(7), (std::vector<int>{1, 2}));
    EXPECT_FALSE(t.env.user.exists("paint_thumbs/l07.png"));
    PaintSave::clear(7);
    EXPECT_FALSE(PaintSave::has_painting(7));
}

TEST_F(PaintSaveTest, ThumbnailDrawsTheOutlineThenEachElementTintedWithItsColour) {
    write_level7();
    auto thumb = PaintSave::build_thumb(7, {1, 6});
    ASSERT_TRUE(thumb);
    ASSERT_EQ(thumb->width, 200);
    ASSERT_EQ(thumb->height, 150);
    EXPECT_EQ(at(*thumb, 100, 20), (std::array<int, 4>{0, 0, 0, 255}));       // outline, untinted
    EXPECT_EQ(at(*thumb, 50, 110), (std::array<int, 4>{255, 32, 32, 255}));   // white times red FF2020
    // Grey 50 % (128) times blue 265CFA: 38 * 128 / 255, 92 * 128 / 255, 250 * 128 / 255.
    auto blue = at(*thumb, 150, 110);
    EXPECT_NEAR(blue[0], 19, 1);
    EXPECT_NEAR(blue[1], 46, 1);
    EXPECT_NEAR(blue[2], 125, 1);
    EXPECT_EQ(blue[3], 255);
}

TEST_F(PaintSaveTest, ThumbnailTakesAsManyColoursAsThereAreElementsAndWhiteForBadOnes) {
    write_level7();
    struct Case { std::vector<int> colors; std::array<int, 4> left, right; };
    const std::array<int, 4> none{0, 0, 0, 0}, white{255, 255, 255, 255}, red{255, 32, 32, 255};
    const Case cases[] = {
        {{}, none, none},
        {{1}, red, none},                // fewer colours than elements: only the first is drawn
        {{1, 0, 4, 4}, red, {128, 128, 128, 255}},  // extra colours are ignored; 0 tints white
        {{8, 1}, white, {128, 16, 16, 255}},
    };
    for (const Case& c : cases) {
        auto thumb = PaintSave::build_thumb(7, c.colors);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(at(*thumb, 50, 110), c.left) << c.colors.size();
        auto right = at(*thumb, 150, 110);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(right[k], c.right[k], 1) << c.colors.size() << " channel " << k;
    }
}

TEST_F(PaintSaveTest, BrokenLevelGivesNoThumbnailAndAMissingLayerIsLeftOut) {
    EXPECT_FALSE(PaintSave::build_thumb(7, {1, 2}));  // no level file
    EXPECT_FALSE(PaintSave::thumb_texture(7, {1, 2}));
    PaintSave::write_thumb(7, {1, 2});
    EXPECT_FALSE(t.env.user.exists("paint_thumbs/l07.png"));
    t.env.res.write("levels/level07.json", "[]");
    EXPECT_FALSE(PaintSave::build_thumb(7, {1, 2}));
    write_level7(false);  // the outline picture is missing
    auto thumb = PaintSave::build_thumb(7, {1, 1});
    ASSERT_TRUE(thumb);
    EXPECT_EQ(at(*thumb, 100, 20)[3], 0);
    EXPECT_EQ(at(*thumb, 50, 110), (std::array<int, 4>{255, 32, 32, 255}));
}

TEST_F(PaintSaveTest, LayersOnShowAreTakenFromTheTextureCache) {
    write_level7();
    ASSERT_TRUE(rt::load_texture("assets/levels/t_e0.png"));  // as the paint screen shows it
    t.env.res.write("assets/levels/t_e0.png", "gone");         // the file itself no longer decodes
    auto thumb = PaintSave::build_thumb(7, {1, 1});
    ASSERT_TRUE(thumb);
    EXPECT_EQ(at(*thumb, 50, 110), (std::array<int, 4>{255, 32, 32, 255}));
    // Building from the files does not fill the cache.
    EXPECT_FALSE(rt::cached_texture("assets/levels/t_e1.png"));
}

// The bake writes each layer again at the thumbnail's size; the thumbnail takes that copy and falls
// back to shrinking the full layer when the copy is missing or of another size.
TEST_F(PaintSaveTest, ThumbnailTakesTheLayersSmallCopyWhenItIsThereAtThumbnailSize) {
    write_level7();
    rt::Image copy(200, 150, rt::Color(0, 0, 0, 0));  // grey 50 % on the left half, top to bottom
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 100; ++x) copy.set_pixel(x, y, rt::Color(0.5f, 0.5f, 0.5f, 1));
    t.env.write_png("assets/levels/t_e0_thumb.png", copy);
    t.env.write_png("assets/levels/t_e1_thumb.png", rt::Image(100, 75, rt::Color(0.5f, 0.5f, 0.5f, 1)));
    t.env.res.write("levels/level07.json", R"({"base": {"image": "levels/t_base.png", "thumb": "levels/t_none.png"},
        "elements": [{"index": 0, "image": "levels/t_e0.png", "thumb": "levels/t_e0_thumb.png"},
                     {"index": 1, "image": "levels/t_e1.png", "thumb": "levels/t_e1_thumb.png"}]})");
    auto thumb = PaintSave::build_thumb(7, {1, 6});
    ASSERT_TRUE(thumb);
    // Element 0 from its copy: grey 50 % tinted red FF2020, over the outline's bar too.
    EXPECT_EQ(at(*thumb, 50, 110), (std::array<int, 4>{128, 16, 16, 255}));
    EXPECT_EQ(at(*thumb, 50, 20), (std::array<int, 4>{128, 16, 16, 255}));
    // The outline's copy is missing and element 1's is 100 x 75: both from their full layers, the
    // outline's black bar and element 1's grey 50 % in blue 265CFA on the right half below it.
    EXPECT_EQ(at(*thumb, 150, 20), (std::array<int, 4>{0, 0, 0, 255}));
    auto blue = at(*thumb, 150, 110);
    EXPECT_NEAR(blue[0], 19, 1);
    EXPECT_NEAR(blue[1], 46, 1);
    EXPECT_NEAR(blue[2], 125, 1);
}

TEST_F(PaintSaveTest, WrittenThumbnailIsTheBuiltOneAndWinsOverTheColoursGiven) {
    write_level7();
    PaintSave::write_thumb(7, {1, 1});
    auto stored = PaintSave::read_thumb(7);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rgba, PaintSave::build_thumb(7, {1, 1})->rgba);
    auto tex = PaintSave::thumb_texture(7, {6, 6});
    ASSERT_TRUE(tex);
    EXPECT_EQ(at(tex->image(), 50, 110), (std::array<int, 4>{255, 32, 32, 255}));
    // Finishing again during the run rewrites the file; the tile shows the new one.
    PaintSave::write_thumb(7, {4, 4});
    tex = PaintSave::thumb_texture(7, {6, 6});
    ASSERT_TRUE(tex);
    EXPECT_EQ(at(tex->image(), 50, 110), (std::array<int, 4>{0x61, 0xAF, 0x1B, 255}));
}

TEST_F(PaintSaveTest, UnusableStoredThumbnailIsReplacedByOneBuiltFromTheColours) {
    write_level7();
    PaintSave::write_thumb(7, {4, 4});
    std::string good = t.env.user.read("paint_thumbs/l07.png");
    const std::string bad_files[] = {
        "not a png at all",
        good.substr(0, good.size() / 2),                     // truncated
        rt::encode_png(rt::Image(100, 75, rt::Color(0, 0, 0, 1))),  // another size
        "",
    };
    for (const std::string& bad : bad_files) {
        t.env.user.write("paint_thumbs/l07.png", bad);
        EXPECT_FALSE(PaintSave::read_thumb(7));
        auto tex = PaintSave::thumb_texture(7, {1, 1});
        ASSERT_TRUE(tex);
        EXPECT_EQ(tex->width(), 200);
        EXPECT_EQ(at(tex->image(), 50, 110), (std::array<int, 4>{255, 32, 32, 255}));
        EXPECT_EQ(t.env.user.read("paint_thumbs/l07.png"), bad);  // display only: the file stays
    }
}

// Thumbnails come from the user folder, where anything may lie: a small file whose header claims
// 16384 x 4096 pixels is refused from its header, before the decoder reserves a quarter of a gigabyte.
TEST_F(PaintSaveTest, AThumbnailOfAnotherSizeIsRefusedFromItsHeaderBeforeDecoding) {
    write_level7();
    PaintSave::write_thumb(7, {4, 4});
    std::string forged = t.env.user.read("paint_thumbs/l07.png");
    ASSERT_EQ(forged.substr(12, 4), "IHDR");
    const unsigned char dims[8] = {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x10, 0x00};  // 16384 x 4096
    std::memcpy(&forged[16], dims, 8);
    t.env.user.write("paint_thumbs/l07.png", forged);
    t.env.log.lines.clear();
    EXPECT_FALSE(PaintSave::read_thumb(7));
    EXPECT_NE(t.env.log.text().find("paint_thumbs/l07.png: size 16384x4096 where 200x150 is expected (not decoded)"),
              std::string::npos)
        << t.env.log.text();
    auto tex = PaintSave::thumb_texture(7, {1, 1});
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 200);
    EXPECT_EQ(at(tex->image(), 50, 110), (std::array<int, 4>{255, 32, 32, 255}));
    int told = 0;
    for (const auto& block : t.host.log()->ring())
        told += block.find("stored thumbnail unusable, built from the colours\n- file: `paint_thumbs/l07.png`") !=
                std::string::npos;
    EXPECT_EQ(told, 1) << "told once, though read twice";
}

TEST_F(PaintSaveTest, CollectColoursTakesEachElementsColourInOrder) {
    std::vector<tw::PaintElement> elements(3);
    elements[0].color_index = 5;
    elements[1].color_index = 2;
    elements[2].color_index = 7;
    EXPECT_EQ(PaintSave::collect_colors(elements), (std::vector<int>{5, 2, 7}));
}

}  // namespace
