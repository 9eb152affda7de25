// paint_level_colors_test.cpp: colours for a whole picture: touching regions differ wherever their
// allowed lists leave a way, every colour still comes from the region's own list and at random, and
// on the shipped levels no two touching regions ever share a colour.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/paint/paint_level.h"
#include "core/paint/paint_level_colors.h"
#include "core/paint/paint_object_map.h"
#include "core/paint/paint_test_env.h"
#include "runtime/platform/system.h"
#include "support/redirected_files.h"

namespace {

using tw::PaintLevelEntry;
using Colors = std::vector<int>;

enum { RED = 1, ORANGE, YELLOW, GREEN, CYAN, BLUE, VIOLET };

// Level 2 of a small map: a sky, a cloud, a sun and a hill that all touch each other, a lone tree.
const char* MAP = R"({
  "types": {
    "two": {"exclude": ["red", "orange", "yellow", "green", "violet"]},
    "three": {"exclude": ["red", "orange", "yellow", "green"]},
    "green": {"exclude": ["red", "orange", "yellow", "cyan", "blue", "violet"]}
  },
  "levels": {"2": {"elements": {
    "1": {"type": "three"}, "2": {"type": "three"}, "3": {"type": "three"}, "4": {"type": "two"},
    "5": {"type": "green"}, "6": {"type": "green"}, "7": {"type": "two"}
  }}}
})";

PaintLevelEntry entry(int index, std::vector<int> neighbors, std::vector<int> variants = {}) {
    PaintLevelEntry e;
    e.index = index;
    e.neighbors = std::move(neighbors);
    e.color_variant = std::move(variants);
    return e;
}

class LevelColors : public ::testing::Test {
protected:
    void SetUp() override { env.res.write(tw::PaintObjectMap::MAP_PATH, MAP); }
    twtest::PaintEnv env;
};

TEST_F(LevelColors, TouchingRegionsDifferAndEveryColourOfEachListTurnsUp) {
    // 1, 2, 3 (cyan, blue, violet) all touch; 4 (cyan, blue) touches 1 and 2, listed one way only;
    // 7 (cyan, blue) touches nothing.
    const std::vector<PaintLevelEntry> entries = {entry(1, {2, 3, 4}), entry(2, {3, 4}), entry(3, {}),
                                                  entry(4, {}), entry(7, {})};
    rt::sys::rng().seed(11);
    std::map<int, std::set<int>> seen;
    for (int start = 0; start < 300; ++start) {
        Colors c = tw::pick_level_colors(2, entries);
        ASSERT_EQ(c.size(), entries.size());
        for (size_t i = 0; i < c.size(); ++i) seen[entries[i].index].insert(c[i]);
        EXPECT_NE(c[0], c[1]);
        EXPECT_NE(c[0], c[2]);
        EXPECT_NE(c[1], c[2]);
        EXPECT_NE(c[3], c[0]);  // named only in 1's and 2's lists
        EXPECT_NE(c[3], c[1]);
        EXPECT_NE(c[3], VIOLET);  // not on its list
    }
    EXPECT_EQ(seen[1], (std::set<int>{CYAN, BLUE, VIOLET}));
    EXPECT_EQ(seen[2], (std::set<int>{CYAN, BLUE, VIOLET}));
    // 3 as violet would leave 1 and 2 cyan and blue, and 4 no colour: it never is.
    EXPECT_EQ(seen[3], (std::set<int>{CYAN, BLUE}));
    EXPECT_EQ(seen[4], (std::set<int>{CYAN, BLUE}));
    EXPECT_EQ(seen[7], (std::set<int>{CYAN, BLUE}));
}

TEST_F(LevelColors, ListsThatForceAClashKeepItToTheFewestPairs) {
    // 5 and 6 are green only and touch: they must share. 1 touches both and keeps its own colours.
    // 4 and 7 (cyan, blue) and 3 (cyan, blue, violet) touch each other and 4, 7 touch 1 as well.
    const std::vector<PaintLevelEntry> entries = {entry(5, {6, 1}), entry(6, {1}), entry(1, {4, 7}),
                                                  entry(4, {7, 3}), entry(7, {3}), entry(3, {})};
    rt::sys::rng().seed(5);
    for (int start = 0; start < 200; ++start) {
        Colors c = tw::pick_level_colors(2, entries);
        ASSERT_EQ(c.size(), entries.size());
        EXPECT_EQ(c[0], GREEN);
        EXPECT_EQ(c[1], GREEN);
        EXPECT_NE(c[2], GREEN);  // allowed cyan, blue, violet anyway
        // 4 and 7 take cyan and blue; 1 and 3 both touch both of them, so both are violet.
        EXPECT_NE(c[3], c[4]);
        EXPECT_EQ(c[2], VIOLET);
        EXPECT_EQ(c[5], VIOLET);
    }
}

TEST_F(LevelColors, VariantsNarrowTheListAndAnEmptyPictureGetsNoColours) {
    const std::vector<PaintLevelEntry> entries = {entry(1, {2}, {4}), entry(2, {}, {4, 5})};
    rt::sys::rng().seed(3);
    for (int start = 0; start < 50; ++start) EXPECT_EQ(tw::pick_level_colors(2, entries), (Colors{CYAN, BLUE}));
    EXPECT_TRUE(tw::pick_level_colors(2, std::vector<PaintLevelEntry>{}).empty());
}

TEST_F(LevelColors, ElementsOnTheScreenTakeTheirNeighboursFromTheLevelFile) {
    env.res.write("levels/level02.json", R"({"elements": [
      {"index": 4, "neighbors": [7]}, {"index": 7, "neighbors": [4]}]})");
    std::vector<tw::PaintElement> elements(2);
    elements[0].index = 4;
    elements[1].index = 7;
    rt::sys::rng().seed(9);
    std::set<int> first;
    for (int start = 0; start < 100; ++start) {
        Colors c = tw::pick_level_colors(2, elements);
        ASSERT_EQ(c.size(), 2u);
        EXPECT_NE(c[0], c[1]);
        first.insert(c[0]);
    }
    EXPECT_EQ(first, (std::set<int>{CYAN, BLUE}));
}

// The shipped levels: touching regions share a colour only where both may take one colour alone.
TEST(ShippedLevelColors, NoTwoTouchingRegionsShareAColourOverManyStarts) {
    twtest::RedirectedFiles files(twtest::res_dir());
    tw::PaintObjectMap::reset();
    rt::sys::rng().seed(2026);
    int pairs = 0;
    for (int level = 1; level <= 20; ++level) {
        auto file = tw::PaintLevel::load(level);
        ASSERT_TRUE(file) << level;
        std::map<int, size_t> position;
        for (size_t i = 0; i < file->elements.size(); ++i) position[file->elements[i].index] = i;
        std::vector<std::pair<size_t, size_t>> touching;
        for (size_t i = 0; i < file->elements.size(); ++i)
            for (int n : file->elements[i].neighbors) {
                ASSERT_TRUE(position.count(n)) << "level " << level << ": neighbour " << n << " is no element";
                if (position[n] > i) touching.push_back({i, position[n]});
            }
        pairs += (int)touching.size();
        std::map<size_t, std::set<int>> seen;
        for (int start = 0; start < 200; ++start) {
            Colors c = tw::pick_level_colors(level, file->elements);
            ASSERT_EQ(c.size(), file->elements.size());
            for (size_t i = 0; i < c.size(); ++i) {
                const auto& e = file->elements[i];
                Colors allowed = tw::PaintObjectMap::allowed_colors(level, e.index, e.color_variant);
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), c[i]), allowed.end())
                    << "level " << level << " element " << e.index << " got " << c[i];
                seen[i].insert(c[i]);
            }
            for (auto [a, b] : touching) {
                const auto& ea = file->elements[a];
                const auto& eb = file->elements[b];
                Colors la = tw::PaintObjectMap::allowed_colors(level, ea.index, ea.color_variant);
                Colors lb = tw::PaintObjectMap::allowed_colors(level, eb.index, eb.color_variant);
                const bool forced = la.size() == 1 && la == lb;
                if (!forced) {
                    EXPECT_NE(c[a], c[b]) << "level " << level << ": elements " << ea.index << " and " << eb.index;
                }
            }
        }
        // Still a draw: a region with three or more colours to choose from shows at least two of them.
        for (size_t i = 0; i < file->elements.size(); ++i) {
            const auto& e = file->elements[i];
            if (tw::PaintObjectMap::allowed_colors(level, e.index, e.color_variant).size() >= 3) {
                EXPECT_GE(seen[i].size(), 2u) << "level " << level << " element " << e.index;
            }
        }
    }
    EXPECT_GT(pairs, 60);  // the bake found the touching regions (a house alone has several)
    tw::PaintObjectMap::reset();
}

}  // namespace
