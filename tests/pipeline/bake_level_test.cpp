// bake_level_test.cpp: the paint picture baker on small pictures: what it writes for a good one (layers
// with the outline cleared, centres, label offsets, the count) and that it refuses, naming the fault,
// every picture the paint screen could not use.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/draw/image.h"
#include "support/temp_dir.h"

namespace {

#if defined(TW_BAKE_LEVEL_TOOL) && defined(TW_RSVG_CONVERT_TOOL)

// Feeds SVG text built in memory to the real bake tool, run as a child process, and judges it by
// its exit status, its printed messages, and the JSON and PNG files it leaves in a temporary
// directory. Each test assembles a picture, bakes it, and asserts that the bake passed before it
// opens the outputs, or else looks for the expected complaint. These tests compile only when the
// paths of both the bake tool and the SVG converter are defined; otherwise one skipped test takes
// their place. The check of the shipped pictures needs neither tool, as it only reads the SVG
// sources.
const std::string CANVAS = R"(width="900" height="675" viewBox="0 0 900 675")";

// A good picture: a 200 x 200 square (element 0) and a circle of radius 90 (element 1), both outlined.
std::string picture(const std::string& head = CANVAS,
                    const std::string& elements =
                        R"(<g id="element-0" data-label-dx="0.5" data-label-dy="-0.25"><rect x="100" y="100" width="200" height="200" fill="#FFFFFF"/></g>
  <g id="element-1"><circle cx="600" cy="400" r="90" fill="#FFFFFF"/></g>)",
                    const std::string& outline =
                        R"(<g id="outline" fill="none" stroke="#4B3328" stroke-width="6"><rect x="100" y="100" width="200" height="200"/><circle cx="600" cy="400" r="90"/></g>)") {
    // The outline comes after the elements because SVG paints in document order, so its strokes
    // lie on top of the fills. An argument left out keeps its default, so a test that changes the
    // elements usually has to pass a matching outline too; an empty string drops that group
    // altogether.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + head + ">\n  <defs></defs>\n  " + elements + "\n  " + outline +
           "\n</svg>\n";
}

// Holds one run's result. The status is the raw value from pclose, not a plain exit code: 0 means
// the tool ended normally with code 0, and any other value means an error code, a signal or a
// failed start.
struct Bake {
    int status = 0;
    std::string messages;
};

// Writes the picture, runs the tool on it and waits for it to end. The name level05 is fixed here
// because the tests look for it in the output paths and in the messages. A second run in the same
// directory would see the first run's outputs, so callers use a new TempDir for each bake.
Bake run_bake(const twtest::TempDir& dir, const std::string& svg) {
    dir.write("art/level05.svg", svg);
    // The command goes through a shell, so each path is quoted to survive spaces. The pipe carries
    // standard output only; 2>&1 adds the error stream, so complaints are caught on whichever
    // stream they are printed.
    std::string cmd = std::string("\"") + TW_BAKE_LEVEL_TOOL + "\" \"" + TW_RSVG_CONVERT_TOOL + "\" \"" +
                      dir.file("art/level05.svg") + "\" \"" + dir.file("res") + "\" \"" + dir.file("work") + "\" 2>&1";
    Bake out;
    FILE* p = popen(cmd.c_str(), "r");
    // With -1 a failed start cannot pass for a good bake, and the text holds none of the fragments
    // the refusal test searches for, so it cannot pass for a refusal either.
    if (!p) return {-1, "popen failed"};
    // The pipe is read to its end before pclose, so a tool that prints more than the pipe holds is
    // not left blocked. The bytes are appended by count, since fread adds no terminating zero.
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.messages.append(buf, n);
    out.status = pclose(p);
    return out;
}

// Data that does not decode yields a default-constructed image instead of an error, which is why
// the layer test asserts width and height before it looks at pixels.
rt::Image read_png(const twtest::TempDir& dir, const std::string& rel) {
    auto img = rt::decode_png(dir.read(rel), rel);
    return img ? *img : rt::Image();
}

TEST(BakeLevel, WritesTheLayersAndTheLevelFile) {
    twtest::TempDir dir;
    Bake bake = run_bake(dir, picture());
    // An ASSERT, because everything below reads files that a failed bake may not have written; the
    // tool's own messages are shown as the reason.
    ASSERT_EQ(bake.status, 0) << bake.messages;
    auto level = nlohmann::json::parse(dir.read("res/levels/level05.json"));
    // Image paths in the level file are relative to res/assets, while the level file itself lies
    // in res/levels: this picture is read below from res/assets/levels/level05_base.png.
    EXPECT_EQ(level["base"]["image"], "levels/level05_base.png");
    EXPECT_EQ(level["element_count"], 2);
    ASSERT_EQ(level["elements"].size(), 2u);
    const auto& square = level["elements"][0];
    EXPECT_EQ(square["index"], 0);
    EXPECT_EQ(square["image"], "levels/level05_e0.png");
    // The square's middle (200, 200) from the canvas middle (450, 337.5).
    EXPECT_NEAR(square["center"][0].get<double>(), -250.0, 2.0);
    EXPECT_NEAR(square["center"][1].get<double>(), -137.5, 2.0);
    // Exact comparison works here: 0.5 and -0.25 have exact binary forms, and the offsets must
    // come through from the data-label attributes unchanged.
    EXPECT_EQ(square["label_offset"][0].get<double>(), 0.5);
    EXPECT_EQ(square["label_offset"][1].get<double>(), -0.25);
    const auto& circle = level["elements"][1];
    EXPECT_EQ(circle["index"], 1);
    // The circle's middle (600, 400) less the canvas middle (450, 337.5) gives (150, 62.5); y
    // grows downwards, as in the SVG.
    EXPECT_NEAR(circle["center"][0].get<double>(), 150.0, 2.0);
    EXPECT_NEAR(circle["center"][1].get<double>(), 62.5, 2.0);
    // The circle carries no data-label attributes, so its offset must be written as zeros rather
    // than left out.
    EXPECT_EQ(circle["label_offset"], nlohmann::json::array({0.0, 0.0}));

    rt::Image base = read_png(dir, "res/assets/levels/level05_base.png");
    rt::Image e0 = read_png(dir, "res/assets/levels/level05_e0.png");
    // Every layer checked here has the full canvas size, so the pixel positions below are the
    // SVG's own coordinates.
    ASSERT_EQ(base.width, 900);
    ASSERT_EQ(base.height, 675);
    ASSERT_EQ(e0.width, 900);
    ASSERT_EQ(e0.height, 675);
    EXPECT_EQ(e0.pixel(200, 200)[3], 255);  // inside
    // The 6 px stroke is centred on the edge x = 100 and covers 97 to 103. Pixel 104 is therefore
    // just clear of it and keeps its fill, while pixel 100 lies under it.
    EXPECT_EQ(e0.pixel(104, 200)[3], 255);  // just inside the stroke
    EXPECT_EQ(e0.pixel(100, 200)[3], 0);    // under the outline stroke: cleared
    EXPECT_EQ(e0.pixel(60, 200)[3], 0);     // outside
    EXPECT_EQ(e0.pixel(600, 400)[3], 0);    // the other element
    // The base is the counterpart of the element layer: opaque where the stroke was cut out of the
    // square, and see-through where the square is to be coloured.
    EXPECT_EQ(base.pixel(100, 200)[3], 255);
    EXPECT_EQ(base.pixel(200, 200)[3], 0);
    // A white element is stored as grey and alpha (PNG colour type 4), the brown outline as RGBA (6).
    EXPECT_EQ(dir.read("res/assets/levels/level05_e0.png").at(25), 4);
    // Byte 25 is the colour type in the PNG header: 8 signature bytes, 4 of length, 4 of chunk
    // type, 4 of width, 4 of height and 1 of bit depth come before it. A shorter file makes at()
    // throw instead of reading past the end.
    EXPECT_EQ(dir.read("res/assets/levels/level05_base.png").at(25), 6);
    // Each layer again at the thumbnail's 200 x 150, named in the level file: the square (canvas 100 to
    // 300 across, 100 to 300 down) lands at 22 to 67 across and 22 to 67 down.
    EXPECT_EQ(level["base"]["thumb"], "levels/level05_base_thumb.png");
    EXPECT_EQ(square["thumb"], "levels/level05_e0_thumb.png");
    EXPECT_EQ(circle["thumb"], "levels/level05_e1_thumb.png");
    rt::Image small = read_png(dir, "res/assets/levels/level05_e0_thumb.png");
    ASSERT_EQ(small.width, 200);
    ASSERT_EQ(small.height, 150);
    // The thumbnail scale is 200 / 900 = 2 / 9. Pixel (44, 44) is canvas (198, 198), inside the
    // square; (10, 44) is left of it at x = 45; (120, 90) is canvas (540, 405), inside the circle,
    // which must not show in this layer.
    EXPECT_EQ(small.pixel(44, 44)[3], 255);
    EXPECT_EQ(small.pixel(10, 44)[3], 0);
    EXPECT_EQ(small.pixel(120, 90)[3], 0);
    EXPECT_EQ(read_png(dir, "res/assets/levels/level05_base_thumb.png").width, 200);
}

// Once the stroke is cleared, square 0 ends at x = 297 and square 1 begins at 303, so their layers
// never touch; the baker has to see across that gap to call them neighbours.
TEST(BakeLevel, WritesWhichRegionsShareABorder) {
    // 0 and 1 share a side across one outline stroke; 2 meets 1 only at a corner; 3 stands apart.
    const std::string rects[] = {R"(x="100" y="100" width="200" height="200")", R"(x="300" y="100" width="200" height="200")",
                                 R"(x="500" y="300" width="200" height="200")", R"(x="100" y="420" width="200" height="200")"};
    std::string elements, outline = R"(<g id="outline" fill="none" stroke="#4B3328" stroke-width="6">)";
    // Fills and outline are built from the same rectangles so that each stroke follows its
    // region's edge. The outline group stays open here and is closed in the call below.
    for (int i = 0; i < 4; ++i) {
        elements += "<g id=\"element-" + std::to_string(i) + "\"><rect " + rects[i] + " fill=\"#FFFFFF\"/></g>\n";
        outline += "<rect " + rects[i] + "/>";
    }
    twtest::TempDir dir;
    Bake bake = run_bake(dir, picture(R"(width="900" height="675" viewBox="0 0 900 675")", elements, outline + "</g>"));
    ASSERT_EQ(bake.status, 0) << bake.messages;
    auto level = nlohmann::json::parse(dir.read("res/levels/level05.json"));
    ASSERT_EQ(level["elements"].size(), 4u);
    // The relation is stored on both sides: 0 names 1 and 1 names 0.
    EXPECT_EQ(level["elements"][0]["neighbors"], nlohmann::json::array({1}));
    EXPECT_EQ(level["elements"][1]["neighbors"], nlohmann::json::array({0}));
    // A region without neighbours still needs an empty list, since a missing key would read as
    // null and not equal an empty array.
    EXPECT_EQ(level["elements"][2]["neighbors"], nlohmann::json::array());
    EXPECT_EQ(level["elements"][3]["neighbors"], nlohmann::json::array());
}

TEST(BakeLevel, RefusesPicturesThePaintScreenCannotUse) {
    // The shared sound square. Cases that append an element-1 to it put the fault in that addition
    // or in how the two lie together.
    const std::string good_elements = R"(<g id="element-0"><rect x="100" y="100" width="200" height="200" fill="#FFFFFF"/></g>)";
    // A path with only a move draws nothing, so this outline satisfies the need for the group
    // without cutting into any region, and the sizes in the cases are the sizes that get measured.
    const std::string outline = R"(<g id="outline" stroke="#4B3328"><path d="M0 0"/></g>)";
    struct Case { const char* what; std::string svg; const char* message; };
    // Shapes are chosen to break the rule named and stay clear of simpler ones. The sliver is an L
    // whose box is 300 x 300, well above 80 x 80, but whose arms are only 30 px thick; the region
    // too narrow for its number is 100 px wide, so it passes the 80 px size limit. The overlapping
    // squares share the 50 x 50 patch from 250 to 300.
    const Case cases[] = {
        {"another canvas", picture(R"(width="800" height="600" viewBox="0 0 800 600")"), "canvas"},
        {"a repeated index",
         picture(CANVAS,
                 good_elements + R"(<g id="element-0"><rect x="500" y="100" width="200" height="200" fill="#FFFFFF"/></g>)", outline),
         "two elements have index 0"},
        {"an index that is no number",
         picture(CANVAS, R"(<g id="element-x"><rect x="100" y="100" width="200" height="200" fill="#FFFFFF"/></g>)", outline),
         "not a whole number"},
        {"no outline", picture(CANVAS, good_elements, ""), "no <g id=\"outline\">"},
        {"no element", picture(CANVAS, "", outline), "no <g id=\"element-K\">"},
        {"drawing outside the groups",
         picture(CANVAS, good_elements + R"(<rect x="0" y="0" width="10" height="10"/>)", outline),
         "at the top level"},
        {"overlapping elements",
         picture(CANVAS,
                 good_elements + R"(<g id="element-1"><rect x="250" y="250" width="200" height="200" fill="#FFFFFF"/></g>)", outline),
         "overlap"},
        {"an element between the sample points",
         picture(CANVAS,
                 good_elements + R"(<g id="element-1"><rect x="400" y="400" width="17" height="17" fill="#FFFFFF"/></g>)", outline),
         "sample grid"},
        {"an element too small for a finger",
         picture(CANVAS,
                 good_elements + R"(<g id="element-1"><rect x="500" y="400" width="70" height="200" fill="#FFFFFF"/></g>)", outline),
         "less than 80x80"},
        {"a sliver",
         picture(CANVAS,
                 good_elements + R"(<g id="element-1"><rect x="500" y="300" width="30" height="300" fill="#FFFFFF"/><rect x="500" y="300" width="300" height="30" fill="#FFFFFF"/></g>)", outline),
         "nowhere thicker"},
        {"a region in two pieces",
         picture(CANVAS,
                 good_elements + R"(<g id="element-1"><rect x="450" y="100" width="200" height="200" fill="#FFFFFF"/><rect x="450" y="400" width="200" height="200" fill="#FFFFFF"/></g>)", outline),
         "pieces are apart"},
        {"a sliver off a wide region",
         picture(CANVAS,
                 good_elements + R"(<g id="element-1"><rect x="450" y="100" width="200" height="200" fill="#FFFFFF"/><rect x="650" y="150" width="150" height="30" fill="#FFFFFF"/></g>)", outline),
         "a sliver thinner than 40 px runs"},
        {"a region too narrow for the widest number",
         picture(CANVAS,
                 good_elements + R"(<g id="element-1"><rect x="500" y="100" width="100" height="300" fill="#FFFFFF"/></g>)", outline),
         "no room for its number"},
        {"a number only on a face",
         picture(CANVAS,
                 good_elements + R"(<g id="no-label"><rect x="100" y="130" width="200" height="140"/></g>)", outline),
         "no room for its number"},
        {"a number shifted off its region",
         picture(CANVAS,
                 R"(<g id="element-0" data-label-dy="3"><rect x="100" y="100" width="200" height="200" fill="#FFFFFF"/></g>)", outline),
         "does not lie on its region"},
        {"two numbers side by side",
         picture(CANVAS,
                 R"(<g id="element-0" data-label-dx="1.9"><rect x="100" y="100" width="300" height="200" fill="#FFFFFF"/></g>
                    <g id="element-1" data-label-dx="-1.9"><rect x="400" y="100" width="300" height="200" fill="#FFFFFF"/></g>)",
                 R"(<g id="outline" fill="none" stroke="#4B3328" stroke-width="6"><path d="M400 100 V300"/></g>)"),
         "their numbers stand closer than 20 px"},
        {"a small region in a notch of a large one, which the medium brush covers from there",
         picture(CANVAS,
                 R"(<g id="element-0"><path d="M100 100 H400 V200 H500 V100 H800 V400 H100 Z" fill="#FFFFFF"/></g>
                    <g id="element-1"><rect x="400" y="100" width="100" height="100" fill="#FFFFFF"/></g>)",
                 R"(<g id="outline" fill="none" stroke="#4B3328" stroke-width="6"><path d="M100 100 H400 V200 H500 V100 H800 V400 H100 Z"/></g>)"),
         "element-1: painting element-0 on its sample points with the medium brush covers"},
        {"a waiver of a rule the region keeps",
         picture(CANVAS,
                 R"(<g id="element-0" data-bake-waive="apart"><rect x="100" y="100" width="200" height="200" fill="#FFFFFF"/></g>)", outline),
         "remove the waiver"},
        {"a waiver of no rule",
         picture(CANVAS,
                 R"(<g id="element-0" data-bake-waive="size"><rect x="100" y="100" width="200" height="200" fill="#FFFFFF"/></g>)", outline),
         "names no rule"},
        {"a label offset that is no number",
         picture(CANVAS,
                 R"(<g id="element-0" data-label-dx="left"><rect x="100" y="100" width="200" height="200" fill="#FFFFFF"/></g>)", outline),
         "not a number"},
    };
    for (const Case& c : cases) {
        // A new directory per case, so that no file from another case can affect the check for a
        // missing level file.
        twtest::TempDir dir;
        Bake bake = run_bake(dir, c.svg);
        // A crash also gives a non-zero status, so the message checks below are what prove the
        // picture was refused for the intended reason. EXPECT lets the remaining cases run after a
        // failure.
        EXPECT_NE(bake.status, 0) << c.what;
        EXPECT_NE(bake.messages.find(c.message), std::string::npos) << c.what << ": " << bake.messages;
        EXPECT_NE(bake.messages.find("level05.svg"), std::string::npos) << c.what;
        EXPECT_FALSE(dir.exists("res/levels/level05.json")) << c.what;
    }
}

TEST(BakeLevel, PlacesNumbersOffTheFacesAndLetsAWaivedRuleThrough) {
    twtest::TempDir dir;
    // A face on the left half of a wide region: the number goes to the right half; the zone itself is
    // drawn in no layer.
    Bake bake = run_bake(dir, picture(CANVAS,
                                      R"(<g id="element-0"><rect x="100" y="100" width="400" height="200" fill="#FFFFFF"/></g>
                                         <g id="no-label"><rect x="100" y="100" width="200" height="200" fill="#000"/></g>)",
                                      R"(<g id="outline" fill="none" stroke="#4B3328" stroke-width="6"><rect x="100" y="100" width="400" height="200"/></g>)"));
    ASSERT_EQ(bake.status, 0) << bake.messages;
    auto level = nlohmann::json::parse(dir.read("res/levels/level05.json"));
    // Centres are stored from the canvas middle, so half the width of 900 is added back.
    const double x = level["elements"][0]["center"][0].get<double>() + 450;  // canvas pixels
    // The number's box is taken as 120 px wide. Centred in the free half, at 400, it spans 340 to
    // 460 and passes; at the region's own middle, 300, it would start at 240, on the face.
    EXPECT_GE(x - 60, 300 - 1) << "the number's box reaches onto the face";
    EXPECT_LE(x + 60, 500 + 6);
    rt::Image base = read_png(dir, "res/assets/levels/level05_base.png");
    rt::Image e0 = read_png(dir, "res/assets/levels/level05_e0.png");
    // The zone is filled black, so it would show up here if it were drawn into the base; the next
    // check shows that it cuts no hole in the element either.
    EXPECT_EQ(base.pixel(200, 200)[3], 0);
    EXPECT_EQ(e0.pixel(200, 200)[3], 255);

    // A region in two pieces passes with its waiver, and the bake still tells of the fault.
    twtest::TempDir waived;
    // Baked in its own directory, because the first bake already left a level05.json that would
    // satisfy the check for the file below. The two pieces stand 200 px apart.
    bake = run_bake(waived, picture(CANVAS,
                                    R"(<g id="element-0" data-bake-waive="apart"><rect x="100" y="100" width="200" height="200" fill="#FFFFFF"/><rect x="500" y="100" width="200" height="200" fill="#FFFFFF"/></g>)",
                                    R"(<g id="outline" stroke="#4B3328"><path d="M0 0"/></g>)"));
    EXPECT_EQ(bake.status, 0) << bake.messages;
    EXPECT_NE(bake.messages.find("waived: element-0: its pieces are apart"), std::string::npos) << bake.messages;
    EXPECT_TRUE(waived.exists("res/levels/level05.json"));
}

#else

// Keeps the suite visible as skipped in builds without the tools, rather than letting it vanish
// from the results.
TEST(BakeLevel, NeedsTheBakeStep) {
    GTEST_SKIP() << "built without the bake step (TW_BAKE off or rsvg-convert missing)";
}

#endif

// Every shipped picture keeps every rule of the bake without a waiver, so a fault drawn into one of
// them again fails the build instead of being let through.
TEST(ShippedLevelArt, NoPictureWaivesARule) {
    // The range is fixed, so a picture numbered above 20 is checked only once this bound is
    // raised. The names are padded to two digits, level01 to level20.
    for (int level = 1; level <= 20; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "/art/levels/level%02d.svg", level);
        std::ifstream in(std::string(TW_SOURCE_DIR) + name);
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        // Guards the check after it: an empty or wrongly read file holds no waiver and would
        // otherwise pass.
        EXPECT_NE(text.str().find("<g id=\"element-"), std::string::npos) << name << ": no element read";
        // A plain text search, so the attribute name counts wherever it stands, even inside an SVG
        // comment.
        EXPECT_EQ(text.str().find("data-bake-waive"), std::string::npos) << name;
    }
}

}  // namespace
