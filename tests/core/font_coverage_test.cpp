// font_coverage_test.cpp: the baked fonts against the shipped texts. Every character of every language
// (texts and language names) must be drawn by some face of the scalable chain, and the bitmap fonts
// must hold every Latin and Cyrillic letter the texts use, in well-formed metrics and atlases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/draw/image.h"
#include "runtime/text/text.h"
#include "services/loc/languages.h"
#include "support/temp_dir.h"

namespace {

const std::string FONT_DIR = twtest::res_dir() + "/assets/fonts/";
const std::vector<std::string> FURTHER_FALLBACKS = {
    "NotoSansCJK-Regular.ttf",  "NotoSansKR-Regular.ttf",       "NotoSansArabic-Regular.ttf",
    "NotoSansThai-Regular.ttf", "NotoSansArmenian-Regular.ttf", "NotoSansGeorgian-Regular.ttf"};
const std::vector<std::string> BITMAP_FONTS = {"game_font_50", "game_font_bold_50"};

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void collect_texts(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) out.push_back(value.get<std::string>());
    else if (value.is_array())
        for (const auto& item : value) collect_texts(item, out);
}

// The locale files the game merges for a language: "<code>.json" and every "<area>_<code>.json".
std::vector<std::string> locale_files_of(const std::string& code) {
    std::vector<std::string> files = {code + ".json"};
    const std::string suffix = "_" + code + ".json";
    for (const auto& entry : std::filesystem::directory_iterator(twtest::res_dir() + "/assets/locale")) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        if (name.find('_') == name.size() - suffix.size()) files.push_back(name);
    }
    return files;
}

// Every text a language shows: its name and the values of all its locale files in the baked tree.
std::vector<std::string> texts_of(const tw::Language& lang) {
    std::vector<std::string> texts = {std::string(lang.name)};
    const std::string code(lang.code);
    for (const std::string& file : locale_files_of(code)) {
        auto doc = nlohmann::json::parse(read_text(twtest::res_dir() + "/assets/locale/" + file), nullptr, false);
        EXPECT_TRUE(doc.is_object()) << file;
        if (!doc.is_object()) continue;
        for (const auto& item : doc.items()) collect_texts(item.value(), texts);
    }
    return texts;
}

// The characters a glyph must exist for: everything but line breaks and other control characters.
std::set<char32_t> drawn_chars(const std::vector<std::string>& texts) {
    std::set<char32_t> chars;
    for (const std::string& text : texts)
        for (char32_t c : rt::utf8_to_u32(text))
            if (c > 0x20 && c != 0x7F) chars.insert(c);
    return chars;
}

bool is_latin_or_cyrillic(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;  // Latin-1 letters and Latin Extended
    if (c >= 0x1E00 && c <= 0x1EFF) return true;                 // Latin Extended Additional (Vietnamese)
    return c >= 0x400 && c <= 0x52F;                             // Cyrillic and its supplement
}

std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

struct Chain {
    std::string weight;
    std::string primary;
    std::string second;
};
void PrintTo(const Chain& chain, std::ostream* os) { *os << chain.weight; }

class FontCoverage : public ::testing::TestWithParam<Chain> {};

}  // namespace

// Regular and bold chains in the order the labels assemble them; no character may fall through all.
TEST_P(FontCoverage, EveryLanguageIsDrawnWithoutMissingGlyphs) {
    std::vector<std::string> files = {GetParam().primary, GetParam().second};
    files.insert(files.end(), FURTHER_FALLBACKS.begin(), FURTHER_FALLBACKS.end());
    std::vector<std::shared_ptr<rt::FontFace>> faces;
    for (const std::string& file : files) {
        auto face = rt::FontFace::load(FONT_DIR + file);
        ASSERT_NE(face, nullptr) << file << " is not in the baked tree";
        faces.push_back(face);
    }
    for (const tw::Language& lang : tw::LANGS) {
        std::string missing;
        for (char32_t c : drawn_chars(texts_of(lang))) {
            bool drawn = false;
            for (const auto& face : faces) drawn = drawn || face->has_char(c);
            if (!drawn) missing += " " + hex(c);
        }
        EXPECT_TRUE(missing.empty()) << lang.code << " has no glyph for" << missing;
    }
}

// Shaping may split a character into others before it looks for glyphs (Thai SARA AM becomes NIKHAHIT
// and SARA AA), so a face that has every character of a text can still draw a gap: no shaped glyph of
// any text may be the missing-glyph mark (glyph id 0).
TEST_P(FontCoverage, EveryTextShapesWithoutMissingGlyphs) {
    std::vector<std::string> files = {GetParam().primary, GetParam().second};
    files.insert(files.end(), FURTHER_FALLBACKS.begin(), FURTHER_FALLBACKS.end());
    std::vector<std::shared_ptr<rt::FontFace>> faces;
    for (const std::string& file : files) faces.push_back(rt::FontFace::load(FONT_DIR + file));
    ASSERT_NE(faces.front(), nullptr);
    rt::Font font(faces.front());
    font.set_fallbacks({faces.begin() + 1, faces.end()});
    for (const tw::Language& lang : tw::LANGS) {
        for (const std::string& text : texts_of(lang)) {
            std::stringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                for (const rt::ShapedGlyph& g : font.shape_line(line, 24, std::string(lang.code)))
                    EXPECT_NE(g.glyph, 0u) << lang.code << ": \"" << line << "\" at character " << g.cluster;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, FontCoverage,
                         ::testing::Values(Chain{"Regular", "Nunito-SemiBold.ttf", "NotoSans-Regular.ttf"},
                                           Chain{"Bold", "Nunito-ExtraBold.ttf", "NotoSans-Bold.ttf"}),
                         [](const ::testing::TestParamInfo<Chain>& info) { return info.param.weight; });

// The metrics hold both fonts with whole-number line metrics and seven-number glyphs, and every glyph
// rectangle lies inside its atlas and is inked (white, with coverage in the alpha channel).
TEST(BitmapFonts, MetricsAndAtlasesAreWellFormed) {
    auto metrics = nlohmann::json::parse(read_text(FONT_DIR + "metrics.json"), nullptr, false);
    ASSERT_TRUE(metrics.is_object());
    for (const std::string& name : BITMAP_FONTS) {
        ASSERT_TRUE(metrics.contains(name) && metrics[name].is_object()) << name;
        const auto& font = metrics[name];
        for (const char* field : {"size", "line_height", "base"})
            ASSERT_TRUE(font.contains(field) && font[field].is_number_integer()) << name << " " << field;
        EXPECT_EQ(font["size"].get<int>(), 50);
        const int line_height = font["line_height"].get<int>(), base = font["base"].get<int>();
        EXPECT_GT(base, 0);
        EXPECT_LE(base, line_height);
        ASSERT_TRUE(font.contains("glyphs") && font["glyphs"].is_object());

        auto atlas = rt::decode_png(read_text(FONT_DIR + name + ".png"), name);
        ASSERT_TRUE(atlas.has_value()) << name << ".png";
        for (const auto& [key, g] : font["glyphs"].items()) {
            ASSERT_TRUE(g.is_array() && g.size() == 7) << name << " glyph " << key;
            for (const auto& v : g) ASSERT_TRUE(v.is_number_integer()) << name << " glyph " << key;
            const int x = g[0], y = g[1], w = g[2], h = g[3], advance = g[6];
            EXPECT_GT(advance, 0) << name << " glyph " << key;
            if (w == 0 || h == 0) continue;
            ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= atlas->width && y + h <= atlas->height)
                << name << " glyph " << key << " lies outside the atlas";
            int inked = 0;
            for (int row = y; row < y + h; ++row)
                for (int col = x; col < x + w; ++col) {
                    const uint8_t* p = atlas->pixel(col, row);
                    if (p[3] == 0) continue;
                    ++inked;
                    EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << name << " glyph " << key << " is not white";
                }
            EXPECT_GT(inked, 0) << name << " glyph " << key << " is blank";
        }
    }
}

// Latin and Cyrillic texts draw with the bitmap fonts; a letter missing there would switch the whole
// line to the scalable font and break the game's lettering.
TEST(BitmapFonts, HoldEveryLatinAndCyrillicLetterOfTheTexts) {
    auto metrics = nlohmann::json::parse(read_text(FONT_DIR + "metrics.json"), nullptr, false);
    ASSERT_TRUE(metrics.is_object());
    std::set<char32_t> needed;
    for (char32_t c = 0x21; c < 0x7F; ++c) needed.insert(c);
    for (const tw::Language& lang : tw::LANGS)
        for (char32_t c : drawn_chars(texts_of(lang)))
            if (is_latin_or_cyrillic(c)) needed.insert(c);
    for (const std::string& name : BITMAP_FONTS) {
        ASSERT_TRUE(metrics.contains(name) && metrics[name].contains("glyphs")) << name;
        const auto& glyphs = metrics[name]["glyphs"];
        EXPECT_TRUE(glyphs.contains("32")) << name << " lacks the space";
        std::string missing;
        for (char32_t c : needed)
            if (!glyphs.contains(std::to_string(static_cast<unsigned>(c)))) missing += " " + hex(c);
        EXPECT_TRUE(missing.empty()) << name << " lacks" << missing;
    }
}
