// text_test.cpp: font chains (which face draws which character), shaping of Arabic, Thai and CJK, the
// simple bidi ordering, measuring, drawing through the glyph atlas, and bad font files.
#include <gtest/gtest.h>

#include "support/warning_log.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/draw/canvas.h"
#include "runtime/platform/log.h"
#include "runtime/text/text.h"
#include "runtime/draw/texture.h"

namespace {

const std::string NOTO = "/usr/share/fonts/truetype/noto/";
const std::string LATIN_ONLY = NOTO + "NotoSansMath-Regular.ttf";  // Latin letters, no Cyrillic
const std::string SANS = NOTO + "NotoSans-Regular.ttf";
const std::string ARABIC = NOTO + "NotoSansArabic-Regular.ttf";
const std::string THAI = NOTO + "NotoSansThai-Regular.ttf";
const std::string CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

using twtest::WarningLog;

// A chain like the game's: a Latin primary, then faces for the other scripts. Loaded once.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const auto& p : {LATIN_ONLY, SANS, ARABIC, THAI, CJK})
            if (!std::filesystem::exists(p)) return;
        latin = rt::FontFace::load(LATIN_ONLY);
        sans = rt::FontFace::load(SANS);
        arabic = rt::FontFace::load(ARABIC);
        thai = rt::FontFace::load(THAI);
        cjk = rt::FontFace::load(CJK, 0);
        font = new rt::Font(latin);
        font->set_fallbacks({sans, arabic, thai, cjk});
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    void SetUp() override {
        if (!font) GTEST_SKIP() << "Noto fonts not installed";
        rt::set_text_language("");
    }
    // Glyph with the given cluster (first character index).
    static const rt::ShapedGlyph& by_cluster(const std::vector<rt::ShapedGlyph>& gs, uint32_t cluster) {
        auto it = std::find_if(gs.begin(), gs.end(), [&](const rt::ShapedGlyph& g) { return g.cluster == cluster; });
        EXPECT_NE(it, gs.end()) << "no glyph for cluster " << cluster;
        return it == gs.end() ? gs.front() : *it;
    }
    static inline std::shared_ptr<rt::FontFace> latin, sans, arabic, thai, cjk;
    static inline rt::Font* font = nullptr;
};

}  // namespace

TEST_F(TextTest, EachCharacterGoesToTheFirstFaceThatHasIt) {
    struct Case { char32_t cp; const rt::FontFace* face; };
    const Case cases[] = {
        {U'A', latin.get()}, {U'Ж', sans.get()}, {U'ب', arabic.get()},
        {U'ก', thai.get()},  {U'中', cjk.get()},  {U'\uE000', nullptr},  // private use: nobody has it
    };
    for (const Case& c : cases) EXPECT_EQ(font->face_for(c.cp), c.face) << (uint32_t)c.cp;

    auto gs = font->shape_line("AЖ", 20);
    ASSERT_EQ(gs.size(), 2u);
    EXPECT_EQ(by_cluster(gs, 0).face, latin.get());
    EXPECT_EQ(by_cluster(gs, 1).face, sans.get());
}

TEST_F(TextTest, CombiningMarkStaysWithItsBaseCharactersFace) {
    // U+0306 (combining breve) after a Cyrillic letter: drawn by the face that draws the letter.
    auto gs = font->shape_line("и\u0306", 20);
    ASSERT_FALSE(gs.empty());
    for (const auto& g : gs) EXPECT_EQ(g.face, sans.get());
}

TEST_F(TextTest, ArabicLettersJoinAndReadRightToLeft) {
    auto isolated = font->shape_line("ب", 30);
    ASSERT_EQ(isolated.size(), 1u);
    auto joined = font->shape_line("ببب", 30);
    ASSERT_EQ(joined.size(), 3u);
    for (const auto& g : joined) {
        EXPECT_EQ(g.face, arabic.get());
        EXPECT_NE(g.glyph, isolated[0].glyph) << "cluster " << g.cluster;  // initial, medial, final forms
    }
    // The first character in reading order is the rightmost glyph.
    EXPECT_GT(by_cluster(joined, 0).pos.x, by_cluster(joined, 1).pos.x);
    EXPECT_GT(by_cluster(joined, 1).pos.x, by_cluster(joined, 2).pos.x);
}

TEST_F(TextTest, NumbersAndLatinWordsKeepTheirOrderInsideRightToLeftText) {
    // Mostly Arabic: the Arabic word is rightmost, the number after it is on its left, reading 1 then 2.
    auto rtl = font->shape_line("عدد 12", 30);
    float arabic_x = by_cluster(rtl, 0).pos.x, one = by_cluster(rtl, 4).pos.x, two = by_cluster(rtl, 5).pos.x;
    EXPECT_LT(one, two);
    EXPECT_LT(two, arabic_x);
    // Words of a right-to-left line run from the right, across spaces drawn by another face.
    auto words = font->shape_line("بك في", 30);
    EXPECT_NE(by_cluster(words, 2).face, arabic.get());
    EXPECT_GT(by_cluster(words, 0).pos.x, by_cluster(words, 3).pos.x);
    // Mostly Latin: a short Arabic word stays in place, its letters reversed.
    auto ltr = font->shape_line("ab بت cd", 30);
    float a = by_cluster(ltr, 0).pos.x, beh = by_cluster(ltr, 3).pos.x, teh = by_cluster(ltr, 4).pos.x,
          c = by_cluster(ltr, 6).pos.x;
    EXPECT_LT(a, teh);
    EXPECT_LT(teh, beh);
    EXPECT_LT(beh, c);
}

TEST_F(TextTest, ThaiToneMarkSitsOnItsConsonantWithoutAdvancing) {
    auto gs = font->shape_line("ท่", 30);
    ASSERT_EQ(gs.size(), 2u);
    for (const auto& g : gs) EXPECT_EQ(g.face, thai.get());
    EXPECT_FLOAT_EQ(font->line_width("ท่", 30), font->line_width("ท", 30));
}

TEST_F(TextTest, LanguagePicksRegionalFormsOfPanCjkFaces) {
    // U+76F4 has different Japanese and Chinese forms in the same face.
    rt::set_text_language("ja");
    uint32_t ja = font->shape_line("直", 30).at(0).glyph;
    rt::set_text_language("zh");
    uint32_t zh = font->shape_line("直", 30).at(0).glyph;
    rt::set_text_language("");
    EXPECT_NE(ja, zh);
    EXPECT_EQ(rt::text_language(), "");

    // A line given its own language keeps its forms whatever the global language, and its cached
    // result never answers for the same text without one.
    rt::set_text_language("ja");
    EXPECT_EQ(font->shape_line("直", 30, "zh").at(0).glyph, zh);
    EXPECT_EQ(font->shape_line("直", 30).at(0).glyph, ja);
    EXPECT_EQ(font->shape_line("直", 30, "zh").at(0).glyph, zh);
    rt::set_text_language("");
}

TEST_F(TextTest, MeasuringLinesAndMetrics) {
    EXPECT_EQ(font->line_width("", 30), 0.0f);
    EXPECT_EQ(font->line_width("abc", 0), 0.0f);
    float w20 = font->line_width("Hello Мир", 20);
    EXPECT_GT(w20, 40.0f);
    EXPECT_NEAR(font->line_width("Hello Мир", 40), 2 * w20, 0.01f);
    EXPECT_GT(font->ascent(40), font->descent(40));
    EXPECT_GT(font->descent(40), 0.0f);
    rt::Font none;
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.line_width("abc", 20), 0.0f);
}

TEST_F(TextTest, DrawnTextLiesOnItsLineInItsColour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 60, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    rt::Canvas canvas(renderer);
    const std::string line = "Hi Мир ب";
    const float width = font->line_width(line, 24);
    font->draw_line(canvas, {10, 40}, line, 24, rt::Color(1, 0, 0, 1));
    canvas.flush();
    SDL_RenderFlush(renderer);
    int lit = 0, misplaced = 0, off_colour = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            if (p[0] == 0) continue;
            ++lit;
            off_colour += p[1] != 0 || p[2] != 0;
            misplaced += x < 9 || x > 11 + width || y < 40 - font->ascent(24) - 1 || y > 40 + font->descent(24) + 1;
        }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(off_colour, 0);
    rt::renderer_destroyed(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(TextTest, AtlasThatFillsUpStartsOverAndKeepsDrawing) {
    // Large CJK lines at many sizes fill several atlas pages; past the limit the atlas starts over.
    rt::Canvas canvas(nullptr);
    const std::string line = "日本語の文字と中文字符和한국어";
    for (int px = 100; px <= 256; px += 6) font->draw_line(canvas, {0, 0}, line, px, rt::Color::white());
    canvas.flush();
    size_t before = canvas.triangle_count();
    font->draw_line(canvas, {0, 0}, "日本", 30, rt::Color::white());
    canvas.flush();
    EXPECT_EQ(canvas.triangle_count() - before, 4u);  // two glyphs, two triangles each
}

TEST_F(TextTest, DrawingCharactersNoFaceHasWarnsOncePerFont) {
    struct Case { const char* name; std::string text; bool warns; };
    const Case cases[] = {
        {"Latin", "Paint", false},
        {"zero-width space and soft hyphen", "Pa\u200Bint\u00ADing", false},
        {"Japanese", "日本語", true},
        {"Latin then Korean", "Go 한국어", true},
    };
    for (const Case& c : cases) {
        rt::Font latin_only(latin);
        rt::Canvas canvas(nullptr);
        WarningLog log;
        EXPECT_GT(latin_only.line_width(c.text, 20), 0.0f) << c.name;  // measuring alone says nothing
        EXPECT_TRUE(log.lines.empty()) << c.name;
        for (int frame = 0; frame < 3; ++frame) latin_only.draw_line(canvas, {0, 30}, c.text, 20, rt::Color::white());
        ASSERT_EQ(log.lines.size(), c.warns ? 1u : 0u) << c.name;
        if (c.warns) EXPECT_NE(log.lines[0].find(c.text), std::string::npos) << log.lines[0];
    }
    // The whole chain has every one of them.
    rt::Canvas canvas(nullptr);
    WarningLog log;
    for (const Case& c : cases) font->draw_line(canvas, {0, 30}, c.text, 20, rt::Color::white());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(TextFiles, MissingOrCorruptFontFilesGiveNullAndAWarning) {
    std::string real;
    if (std::ifstream in{SANS, std::ios::binary}) {
        std::stringstream ss;
        ss << in.rdbuf();
        real = ss.str();
    }
    struct Case { const char* name; std::string bytes; };
    std::vector<Case> cases = {{"empty", ""}, {"garbage", std::string(4000, 'x')}};
    if (!real.empty()) cases.push_back({"truncated", real.substr(0, 64)});
    for (const Case& c : cases) {
        WarningLog log;
        EXPECT_EQ(rt::FontFace::from_bytes(c.bytes, std::string("font-") + c.name), nullptr) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find(std::string("font-") + c.name), std::string::npos) << log.lines[0];
    }
    WarningLog log;
    EXPECT_EQ(rt::FontFace::load("/nonexistent/dir/NoSuchFont.ttf"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("NoSuchFont.ttf"), std::string::npos);
}

TEST(TextUtf8, ConversionRoundTripsAndReplacesBadBytes) {
    const std::string text = "aЖب中😀";
    EXPECT_EQ(rt::utf8_to_u32(text), (std::u32string{U'a', U'Ж', U'ب', U'中', U'😀'}));
    EXPECT_EQ(rt::u32_to_utf8(rt::utf8_to_u32(text)), text);
    struct Case { const char* name; std::string bytes; std::u32string out; };
    const Case cases[] = {
        {"lone continuation", "a\x80" "b", U"a\uFFFDb"},
        {"cut sequence", "a\xE4\xB8", U"a\uFFFD\uFFFD"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::utf8_to_u32(c.bytes), c.out) << c.name;
}

TEST_F(TextTest, TextDrawsTheSameAfterTheCachesAreTrimmed) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 50, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        rt::Canvas canvas(renderer);
        font->draw_line(canvas, {4, 34}, "Paint 日本 ب", 22, rt::Color::white());
        canvas.flush();
        SDL_RenderFlush(renderer);
        const auto* px = static_cast<const uint8_t*>(surface->pixels);
        return std::vector<uint8_t>(px, px + surface->pitch * surface->h);
    };
    const std::vector<uint8_t> before = draw();
    rt::trim_font_caches();  // the atlas pages the first line went into are gone now
    const std::vector<uint8_t> after = draw();
    EXPECT_GT(std::count(before.begin(), before.end(), 255), 100);  // something was drawn
    EXPECT_TRUE(before == after);
    rt::renderer_destroyed(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
