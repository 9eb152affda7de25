// bake_bitmap_font.cpp: renders bitmap fonts for the game's labels: one glyph atlas PNG per font (white
// glyphs whose alpha is FreeType's anti-aliased coverage, so labels tint them) and one metrics.json for
// all fonts. Output depends only on the inputs: glyphs are placed in a fixed order and no time or path
// is written.
//
// usage: bake_bitmap_font <chars.txt> <pixel size> <metrics.json> (<font name> <font file> <atlas.png>)...
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int PADDING = 2;          // empty pixels between neighbouring glyphs, against bleeding when scaled
constexpr int ATLAS_WIDTH = 1024;   // rows are filled up to this width; the height grows as needed

struct Glyph {
    char32_t code = 0;
    int width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;
    std::vector<unsigned char> coverage;  // width × height alpha values
};

struct BakedFont {
    int line_height = 0;
    int base = 0;
    std::vector<Glyph> glyphs;
};

// Decodes UTF-8 into code points; malformed bytes are skipped (the character list is our own file).
std::vector<char32_t> decode_utf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) { ++i; continue; }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Reads a whole file; false when it cannot be opened.
bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Rounds a 26.6 fixed-point FreeType value to whole pixels.
int round_26_6(long v) { return static_cast<int>(std::lround(v / 64.0)); }

// Renders every listed character the face has; the ones it lacks are reported and left out.
bool render_font(FT_Library lib, const std::string& path, int px, const std::vector<char32_t>& codes,
                 BakedFont& font) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "bake_bitmap_font: cannot open %s\n", path.c_str());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, px);
    // Line metrics come from the face's design values so that hinting never changes the layout.
    font.base = round_26_6(face->size->metrics.ascender);
    font.line_height = round_26_6(face->size->metrics.ascender - face->size->metrics.descender);
    for (char32_t code : codes) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) {
            std::fprintf(stderr, "bake_bitmap_font: %s has no glyph for U+%04X\n", path.c_str(), (unsigned)code);
            continue;
        }
        // Unhinted outlines keep Nunito's round shapes; at 50 px hinting would only distort them.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) {
            std::fprintf(stderr, "bake_bitmap_font: cannot render U+%04X\n", (unsigned)code);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Glyph g;
        g.code = code;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.xoffset = slot->bitmap_left;
        g.yoffset = font.base - slot->bitmap_top;
        g.xadvance = round_26_6(slot->advance.x);
        if (g.width == 0 || g.height == 0) g.xoffset = g.yoffset = 0;  // a blank only advances the pen
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col)
                g.coverage[static_cast<size_t>(row) * g.width + col] = bm.buffer[row * bm.pitch + col];
        font.glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    return true;
}

// Shelf packing, tallest glyphs first (ties by code point, so the layout is the same on every run).
int pack_glyphs(std::vector<Glyph>& glyphs) {
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs) order.push_back(&g);
    std::sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
        return a->height != b->height ? a->height > b->height : a->code < b->code;
    });
    int x = PADDING, y = PADDING, row_height = 0;
    for (Glyph* g : order) {
        if (g->width == 0 || g->height == 0) continue;  // blanks take no atlas space
        if (x + g->width + PADDING > ATLAS_WIDTH) {
            x = PADDING;
            y += row_height + PADDING;
            row_height = 0;
        }
        g->x = x;
        g->y = y;
        x += g->width + PADDING;
        row_height = std::max(row_height, g->height);
    }
    return y + row_height + PADDING;
}

// Writes the atlas: white everywhere, alpha = coverage.
bool write_atlas(const std::string& path, const std::vector<Glyph>& glyphs, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(ATLAS_WIDTH) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (const Glyph& g : glyphs)
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col)
                rgba[(static_cast<size_t>(g.y + row) * ATLAS_WIDTH + g.x + col) * 4 + 3] =
                    g.coverage[static_cast<size_t>(row) * g.width + col];
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(path.c_str(), ATLAS_WIDTH, height, 4, rgba.data(), ATLAS_WIDTH * 4)) {
        std::fprintf(stderr, "bake_bitmap_font: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The font's entry of metrics.json.
nlohmann::json metrics_of(const BakedFont& font, int px) {
    nlohmann::json glyphs = nlohmann::json::object();
    for (const Glyph& g : font.glyphs)
        glyphs[std::to_string(static_cast<unsigned long>(g.code))] = {g.x, g.y, g.width, g.height,
                                                                      g.xoffset, g.yoffset, g.xadvance};
    return {{"size", px}, {"line_height", font.line_height}, {"base", font.base}, {"glyphs", glyphs}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7 || (argc - 4) % 3 != 0) {
        std::fprintf(stderr,
                     "usage: bake_bitmap_font <chars.txt> <pixel size> <metrics.json> "
                     "(<font name> <font file> <atlas.png>)...\n");
        return 2;
    }
    std::string chars_text;
    if (!read_file(argv[1], chars_text)) {
        std::fprintf(stderr, "bake_bitmap_font: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<char32_t> codes = decode_utf8(chars_text);
    codes.erase(std::remove_if(codes.begin(), codes.end(), [](char32_t c) { return c < 0x20 || c == 0x7F; }),
                codes.end());
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const int px = std::atoi(argv[2]);
    if (px <= 0 || px > 512) {
        std::fprintf(stderr, "bake_bitmap_font: bad pixel size %s\n", argv[2]);
        return 2;
    }

    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return 1;
    nlohmann::json metrics = nlohmann::json::object();
    int status = 0;
    for (int i = 4; i + 2 < argc; i += 3) {
        BakedFont font;
        if (!render_font(lib, argv[i + 1], px, codes, font)) { status = 1; break; }
        const int height = pack_glyphs(font.glyphs);
        if (!write_atlas(argv[i + 2], font.glyphs, height)) { status = 1; break; }
        metrics[argv[i]] = metrics_of(font, px);
    }
    FT_Done_FreeType(lib);
    if (status != 0) return status;

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << metrics.dump() << "\n";
    if (!out) {
        std::fprintf(stderr, "bake_bitmap_font: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
