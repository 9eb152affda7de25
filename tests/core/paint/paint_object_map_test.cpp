// paint_object_map_test.cpp: the colour rules of elements from a small map, loading and retrying the
// file, and the rules the shipped map gives the first levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/paint/paint_object_map.h"
#include "core/paint/paint_test_env.h"
#include "runtime/platform/system.h"
#include "support/redirected_files.h"

namespace {

using tw::PaintObjectMap;
using Colors = std::vector<int>;

const char* MAP = R"({
  "types": {
    "cloud": {"title": "Cloud", "exclude": ["green"]},
    "night": {"exclude": ["red", "orange", "yellow", "green", "cyan", "blue", "violet"]},
    "odd": "not an object",
    "untitled": {"exclude": ["pink", "blue", 3]}
  },
  "levels": {
    "2": {"elements": {
      "0": {"type": "cloud"},
      "1": {"type": "cloud", "exclude": []},
      "2": {"type": "cloud", "exclude": ["red", "violet"]},
      "3": {"type": "night"},
      "4": {"type": "untitled"},
      "5": {},
      "6": {"type": "missing"},
      "7": "not an object"
    }},
    "3": "not an object"
  }
})";

class ObjectMapTest : public ::testing::Test {
protected:
    void SetUp() override { env.res.write(PaintObjectMap::MAP_PATH, MAP); }
    twtest::PaintEnv env;
};

TEST_F(ObjectMapTest, AllowedColoursFollowTheTypeOrTheEntrysOwnList) {
    struct Case { int level, index; Colors variants; Colors allowed; };
    const Case cases[] = {
        {2, 0, {}, {1, 2, 3, 5, 6, 7}},            // the type's exclusion
        {2, 1, {}, {1, 2, 3, 4, 5, 6, 7}},         // an empty own list replaces the type's
        {2, 2, {}, {2, 3, 4, 5, 6}},               // an own list replaces the type's entirely
        {2, 3, {}, {1, 2, 3, 4, 5, 6, 7}},         // everything excluded falls back to all seven
        {2, 4, {}, {1, 2, 3, 4, 5, 7}},            // unknown names and non-texts are skipped
        {2, 5, {}, {1, 2, 3, 4, 5, 6, 7}},         // no type: "free"
        {2, 6, {}, {1, 2, 3, 4, 5, 6, 7}},         // a type the map lacks
        {2, 7, {}, {1, 2, 3, 4, 5, 6, 7}},
        {9, 0, {}, {1, 2, 3, 4, 5, 6, 7}},         // a level the map lacks
        {2, 0, {3}, {1, 2, 3, 5, 6, 7}},           // green only, but green is excluded: not narrowed
        {2, 0, {0, 0, 4}, {1, 1, 5}},              // a value given twice is taken twice
        {2, 0, {6, 3, 1}, {7, 2}},                 // in the order given, excluded ones dropped
        {2, 0, {-1, 7, 99}, {1, 2, 3, 5, 6, 7}},   // out of range: ignored
        {2, 3, {2}, {1, 2, 3, 4, 5, 6, 7}},        // narrowing comes before the fallback: nothing to narrow
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaintObjectMap::allowed_colors(c.level, c.index, c.variants), c.allowed)
            << "level " << c.level << " element " << c.index;
}

TEST_F(ObjectMapTest, TypesAndTitles) {
    EXPECT_EQ(PaintObjectMap::type_id(2, 0), "cloud");
    EXPECT_EQ(PaintObjectMap::type_id(2, 5), "free");
    EXPECT_EQ(PaintObjectMap::type_id(2, 7), "free");
    EXPECT_EQ(PaintObjectMap::type_id(2, 40), "free");
    EXPECT_EQ(PaintObjectMap::type_id(3, 0), "free");
    EXPECT_EQ(PaintObjectMap::type_title("cloud"), "Cloud");
    EXPECT_EQ(PaintObjectMap::type_title("untitled"), "untitled");
    EXPECT_EQ(PaintObjectMap::type_title("odd"), "odd");
    EXPECT_EQ(PaintObjectMap::type_title("nowhere"), "nowhere");
}

TEST_F(ObjectMapTest, LevelsAndTheirElementCounts) {
    EXPECT_TRUE(PaintObjectMap::has_level(2));
    EXPECT_TRUE(PaintObjectMap::has_level(3));
    EXPECT_FALSE(PaintObjectMap::has_level(1));
    EXPECT_EQ(PaintObjectMap::element_count(2), 8);
    EXPECT_EQ(PaintObjectMap::element_count(3), 0);  // not an object
    EXPECT_EQ(PaintObjectMap::element_count(1), 0);
}

TEST_F(ObjectMapTest, PickingDrawsByPositionSoARepeatedVariantWeighsTwice) {
    rt::sys::rng().seed(7);
    int red = 0, cyan = 0;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        int c = PaintObjectMap::pick_color(2, 0, {0, 0, 4});
        ASSERT_TRUE(c == 1 || c == 5) << c;
        (c == 1 ? red : cyan)++;
    }
    EXPECT_NEAR((double)red / draws, 2.0 / 3.0, 0.04);
    // Without variants every allowed colour comes up, and no excluded one.
    Colors seen;
    for (int i = 0; i < 500; ++i) seen.push_back(PaintObjectMap::pick_color(2, 0));
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, (Colors{1, 2, 3, 5, 6, 7}));
}

TEST(ObjectMapLoading, MissingOrBrokenMapAllowsEverythingAndIsTriedAgain) {
    twtest::PaintEnv env;
    const Colors all = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(PaintObjectMap::allowed_colors(2, 0), all);  // no file
    env.res.write(PaintObjectMap::MAP_PATH, "{ not json");
    EXPECT_EQ(PaintObjectMap::allowed_colors(2, 0), all);
    env.res.write(PaintObjectMap::MAP_PATH, "[1, 2]");     // JSON, but not an object
    EXPECT_EQ(PaintObjectMap::type_id(2, 0), "free");
    env.res.write(PaintObjectMap::MAP_PATH, MAP);          // the file appears: the next question reads it
    EXPECT_EQ(PaintObjectMap::allowed_colors(2, 0), (Colors{1, 2, 3, 5, 6, 7}));
    // Once loaded with content the map is kept for the run.
    env.res.write(PaintObjectMap::MAP_PATH, R"({"levels": {}})");
    EXPECT_EQ(PaintObjectMap::type_id(2, 0), "cloud");
}

bool allows(int level, int index, int color) {
    Colors a = PaintObjectMap::allowed_colors(level, index);
    return std::find(a.begin(), a.end(), color) != a.end();
}

TEST(ShippedObjectMap, FirstLevelsGetColoursThatSuitTheirObjects) {
    PaintObjectMap::reset();  // the shipped map of the baked resource tree
    twtest::RedirectedFiles files(twtest::res_dir());
    enum { RED = 1, ORANGE, YELLOW, GREEN, CYAN, BLUE, VIOLET };
    // Level 1, element 5 is a cloud: never green.
    EXPECT_FALSE(allows(1, 5, GREEN));
    EXPECT_TRUE(allows(1, 5, BLUE));
    // Level 3, element 1 is a hedgehog: neither blue nor violet.
    EXPECT_FALSE(allows(3, 1, BLUE));
    EXPECT_FALSE(allows(3, 1, VIOLET));
    EXPECT_TRUE(allows(3, 1, ORANGE));
    EXPECT_EQ(PaintObjectMap::element_count(1), 6);
    for (int level = 1; level <= 3; ++level) {
        ASSERT_TRUE(PaintObjectMap::has_level(level)) << level;
        for (int index = 0; index < PaintObjectMap::element_count(level); ++index)
            EXPECT_NE(PaintObjectMap::type_id(level, index), "free") << level << "/" << index;
    }
    PaintObjectMap::reset();
}

}  // namespace
