// paint_level_test.cpp: reading level files: defaults for missing or wrong-typed values, levels that
// do not exist, files that are missing or not objects, a count that disagrees with the elements, and
// the shipped level files.
#include <gtest/gtest.h>

#include "core/paint/paint_level.h"
#include "core/paint/paint_test_env.h"
#include "support/redirected_files.h"

namespace {

using tw::PaintLevel;


// Level numbers below ten are padded with a zero, so 1 gives level01 and 20 stays level20. Picture
// names inside a level file lack the assets/ folder, and asset_path puts it in front.
TEST(PaintLevel, FilePathsHaveTwoDigits) {
    EXPECT_EQ(PaintLevel::file_path(1), "levels/level01.json");
    EXPECT_EQ(PaintLevel::file_path(20), "levels/level20.json");
    EXPECT_EQ(PaintLevel::asset_path("levels/level01_e0.png"), "assets/levels/level01_e0.png");
}

// The entries are malformed in different ways, yet the load succeeds: a bad value falls back to
// its own default and leaves the other fields of its entry as they were read.
TEST(PaintLevel, ReadsEntriesAndGivesDefaultsForWhatIsMissingOrMalformed) {
    twtest::PaintServices t;
    t.env.res.write("levels/level04.json", R"({
      "base": {"image": "levels/b.png"},
      "elements": [
        {"index": 3, "image": "levels/e3.png", "color_variant": [0, 4, 4], "center": [-12.5, 40],
         "label_offset": [1.5, -0.5], "neighbors": [7, 1, "2", -4, 2.5, 1e20]},
        {"index": "7", "image": 5, "color_variant": "red", "center": [5], "label_offset": ["a", 1], "neighbors": 3},
        {"index": 1e20, "center": [1e300, 2], "label_offset": [1, 2, 3]},
        "not an object"
      ]
    })");
    auto file = PaintLevel::load(4);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->base_image, "levels/b.png");
    // The text "not an object" still takes a place as a fully defaulted element, so the count is
    // four and later positions would not shift.
    ASSERT_EQ(file->element_count(), 4);
    EXPECT_EQ(file->file_element_count, 4);  // absent: the number of elements
    const auto& e = file->elements;
    EXPECT_EQ(e[0].index, 3);
    EXPECT_EQ(e[0].image, "levels/e3.png");
    // The repeated 4 is kept, because PaintObjectMap::pick_color draws by position and a variant
    // listed twice comes up twice as often.
    EXPECT_EQ(e[0].color_variant, (std::vector<int>{0, 4, 4}));
    EXPECT_EQ(e[0].center, rt::Vec2(-12.5f, 40));
    EXPECT_EQ(e[0].label_offset, rt::Vec2(1.5f, -0.5f));
    // Of the six values, "2" is a text, -4 is negative, 2.5 has a fraction and 1e20 is too large,
    // which leaves 7 and 1 in file order.
    EXPECT_EQ(e[0].neighbors, (std::vector<int>{7, 1}));  // whole numbers that fit; the rest skipped
    EXPECT_TRUE(e[1].neighbors.empty());                   // not a list
    EXPECT_TRUE(e[2].neighbors.empty());                   // absent, as in files baked before the lists
    // The index was given as the text "7", which is not converted to a number.
    EXPECT_EQ(e[1].index, 0);
    EXPECT_EQ(e[1].image, "");
    EXPECT_TRUE(e[1].color_variant.empty());
    EXPECT_EQ(e[1].center, rt::Vec2(0, 0));        // too short
    // One bad member spoils the pair: the valid 1 beside "a" is dropped too.
    EXPECT_EQ(e[1].label_offset, rt::Vec2(0, 0));  // not numbers
    EXPECT_EQ(e[2].index, 0);                      // does not fit a whole number
    EXPECT_EQ(e[2].center, rt::Vec2(0, 0));        // huge
    EXPECT_EQ(e[2].label_offset, rt::Vec2(1, 2));  // extra members are ignored
    EXPECT_EQ(e[3].index, 0);
    EXPECT_FALSE(t.logged("element_count"));
}

// An explicit 0 differs from an absent count: it is kept in file_element_count and logged as a
// mismatch, while element_count() still reports the three entries.
TEST(PaintLevel, ACountThatDiffersFromTheElementsIsLoggedAndTheElementsCount) {
    twtest::PaintServices t;
    t.env.res.write("levels/level05.json", R"({"elements": [{}, {}, {}], "element_count": 0})");
    auto file = PaintLevel::load(5);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->element_count(), 3);
    EXPECT_EQ(file->file_element_count, 0);
    EXPECT_TRUE(t.logged("element_count"));
    EXPECT_TRUE(t.logged("levels/level05.json"));
}

TEST(PaintLevel, MissingBrokenAndOutOfRangeLevelsAreRefusedWithALogLine) {
    twtest::PaintServices t;
    t.env.res.write("levels/level02.json", "[1, 2, 3]");
    t.env.res.write("levels/level03.json", "{ broken");
    // Files for levels 0 and 99 exist here, so their refusal must come from the range check of 1
    // to 20 and not from a missing file.
    t.env.res.write("levels/level00.json", "{}");
    t.env.res.write("levels/level99.json", "{}");
    struct Case { int level; const char* log_text; };
    for (const Case& c : {Case{2, "not a JSON object"}, Case{3, "not a JSON object"}, Case{6, "level file missing"},
                          Case{0, "no such paint level"}, Case{21, "no such paint level"}, Case{99, "no such paint level"},
                          Case{-1, "no such paint level"}}) {
        EXPECT_FALSE(PaintLevel::load(c.level)) << c.level;
        EXPECT_TRUE(t.logged(c.log_text)) << c.level;
    }
    // An empty object is a valid level without elements or outline, unlike the array and the
    // broken text above.
    t.env.res.write("levels/level07.json", "{}");
    auto empty = PaintLevel::load(7);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->element_count(), 0);
    EXPECT_EQ(empty->base_image, "");
}

TEST(ShippedLevels, EveryLevelFileMatchesItsPicturesAndLevelOneHasSixElements) {
    twtest::RedirectedFiles files(twtest::res_dir());
    int found = 0;
    for (int level = 1; level <= 20; ++level) {
        // Levels without a file are skipped, so the minimum of three found levels after the loop
        // keeps the test from passing on an empty folder.
        if (!rt::files::res_exists(PaintLevel::file_path(level))) continue;
        ++found;
        auto file = PaintLevel::load(level);
        ASSERT_TRUE(file) << level;
        // Loading only logs a differing count, so the disagreement has to be caught here.
        EXPECT_EQ(file->file_element_count, file->element_count()) << level;
        EXPECT_GE(file->element_count(), 1) << level;
        ASSERT_FALSE(file->base_image.empty()) << level;
        EXPECT_TRUE(rt::files::res_exists(PaintLevel::asset_path(file->base_image))) << level;
        for (const auto& e : file->elements)
            EXPECT_TRUE(rt::files::res_exists(PaintLevel::asset_path(e.image))) << level << " " << e.image;
    }
    EXPECT_GE(found, 3);
    auto first = PaintLevel::load(1);
    ASSERT_TRUE(first);
    // Six is also the element count the shipped object map gives level 1 in its own test, so the
    // two files have to change together.
    EXPECT_EQ(first->element_count(), 6);
}

}  // namespace
