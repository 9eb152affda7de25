// image_test.cpp: PNG round trips and bad PNG bytes, bilinear stretching, "over" blending and tinting.
#include <gtest/gtest.h>

#include "support/warning_log.h"

#include <stb_image_write.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/draw/image.h"
#include "runtime/platform/log.h"

namespace {

using twtest::WarningLog;

// Bytes of a pixel as a comparable vector.
std::vector<int> px(const rt::Image& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

rt::Image make_image(int w, int h, std::initializer_list<std::vector<int>> pixels) {
    rt::Image img(w, h);
    int i = 0;
    for (const auto& p : pixels) {
        uint8_t* d = img.pixel(i % w, i / w);
        for (int c = 0; c < 4; ++c) d[c] = (uint8_t)p[c];
        ++i;
    }
    return img;
}

// A PNG chunk (checksum left zero: the decoder does not read it).
std::string png_chunk(const char* kind, const std::string& data) {
    std::string c;
    for (int shift = 24; shift >= 0; shift -= 8) c += static_cast<char>(data.size() >> shift);
    return c + kind + data + std::string(4, '\0');
}

// An 8-bit palette picture one row high: `rgb` holds the palette's colours, `indices` the pixels. The
// data is a zlib stream of one stored block.
std::string palette_png(const std::string& rgb, const std::string& indices) {
    const std::string row = std::string(1, '\0') + indices;  // filter type 0
    uint32_t a = 1, b = 0;
    for (unsigned char ch : row) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = b << 16 | a;
    std::string z = "\x78\x01\x01";
    z += static_cast<char>(row.size() & 0xFF);
    z += static_cast<char>(row.size() >> 8);
    z += static_cast<char>(~row.size() & 0xFF);
    z += static_cast<char>((~row.size() >> 8) & 0xFF);
    z += row;
    for (int shift = 24; shift >= 0; shift -= 8) z += static_cast<char>(adler >> shift);
    std::string header("\0\0\0\0\0\0\0\x01\x08\x03\0\0\0", 13);
    header[3] = static_cast<char>(indices.size());
    return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + png_chunk("PLTE", rgb) + png_chunk("IDAT", z) +
           png_chunk("IEND", "");
}

}  // namespace

TEST(Image, PngRoundTripKeepsEveryByteIncludingAlpha) {
    rt::Image img = make_image(3, 2, {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                                      {12, 34, 56, 78}, {255, 255, 255, 255}, {1, 2, 3, 4}});
    std::string bytes = rt::encode_png(img);
    ASSERT_FALSE(bytes.empty());
    auto back = rt::decode_png(bytes, "round trip");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, img.rgba);
}

// A PNG of two pixels in `channels` channels (grey, grey + alpha, RGB, RGBA), as stb writes it.
std::string two_pixel_png(int channels, const std::vector<uint8_t>& bytes) {
    std::string out;
    stbi_write_png_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append((const char*)d, (size_t)n); },
                           &out, 2, 1, channels, bytes.data(), 2 * channels);
    return out;
}

TEST(Image, EveryChannelLayoutOfAFileDecodesToTheRgbaItMeans) {
    // The paint layers are grey + alpha, the browser's outlines a palette with transparency.
    const std::string palette_alpha(  // 2 x 1, palette C86432 and 0A141E, the second 77 opaque
        "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x02\x00\x00\x00\x01\x08\x03\x00\x00\x00\xc3\xfc\x8f\xb8"
        "\x00\x00\x00\x06PLTE\xc8\x64\x32\x0a\x14\x1e\xb7\x7a\xab\x51\x00\x00\x00\x02tRNS\xff\x4d\xed\xda\x0d\x67"
        "\x00\x00\x00\x0bIDAT\x78\xda\x63\x60\x60\x04\x00\x00\x04\x00\x02\x2c\xde\x48\xad"
        "\x00\x00\x00\x00IEND\xae\x42\x60\x82", 100);
    const std::string palette = palette_alpha.substr(0, 51) + palette_alpha.substr(65);  // without tRNS
    struct Case { const char* name; std::string file; std::vector<int> first, second; };
    const Case cases[] = {
        {"grey", two_pixel_png(1, {0, 200}), {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"grey and alpha", two_pixel_png(2, {255, 0, 90, 128}), {255, 255, 255, 0}, {90, 90, 90, 128}},
        {"rgb", two_pixel_png(3, {1, 2, 3, 250, 251, 252}), {1, 2, 3, 255}, {250, 251, 252, 255}},
        {"rgba", two_pixel_png(4, {1, 2, 3, 4, 5, 6, 7, 8}), {1, 2, 3, 4}, {5, 6, 7, 8}},
        {"palette with alpha", palette_alpha, {200, 100, 50, 255}, {10, 20, 30, 77}},
        {"palette", palette, {200, 100, 50, 255}, {10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        auto img = rt::decode_png(c.file, c.name);
        ASSERT_TRUE(img) << c.name;
        ASSERT_EQ(img->width, 2) << c.name;
        ASSERT_EQ(img->rgba.size(), 8u) << c.name;
        EXPECT_EQ(px(*img, 0, 0), c.first) << c.name;
        EXPECT_EQ(px(*img, 1, 0), c.second) << c.name;
    }
}

TEST(Image, EncodingAnEmptyImageGivesNoBytes) { EXPECT_TRUE(rt::encode_png(rt::Image()).empty()); }

TEST(Image, BadPngBytesWarnNamingTheFileAndGiveNothing) {
    rt::Image img(8, 8, rt::Color(0.2f, 0.4f, 0.6f, 1.0f));
    img.set_pixel(3, 3, rt::Color::black());
    const std::string good = rt::encode_png(img);
    ASSERT_GT(good.size(), 40u);

    // A valid-looking header that claims a picture of 100000 x 100000 pixels.
    std::string huge = good.substr(0, 33);
    const unsigned char dims[8] = {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0};
    std::memcpy(&huge[16], dims, 8);

    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"empty", ""},
        {"not a png", "GIF89a this is not a png at all"},
        {"signature only", good.substr(0, 8)},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the pixel data", good.substr(0, good.size() / 2)},
        {"forged size", huge},
    };
    for (const Case& c : cases) {
        WarningLog log;
        auto out = rt::decode_png(c.bytes, std::string("pic-") + c.name);
        EXPECT_FALSE(out.has_value()) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find(std::string("pic-") + c.name), std::string::npos) << log.lines[0];
    }
}

TEST(Image, DecodeRefusesAChunkLongerThanTheFileBeforeDecoding) {
    // A whole 160 x 160 picture whose first data chunk claims 1.7 GB: once, the decoder reserved that
    // much before reading; the file must be refused as damaged instead.
    std::string good = rt::encode_png(rt::Image(160, 160, rt::Color::hex(0x336699)));
    ASSERT_EQ(good.substr(37, 4), "IDAT");
    std::string forged = good;
    const unsigned char length[4] = {0x68, 0x69, 0x6A, 0x6F};
    std::memcpy(&forged[33], length, 4);
    WarningLog log;
    EXPECT_FALSE(rt::decode_png(forged, "forged-chunk").has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(rt::decode_png(good, "good").has_value());
}

TEST(Image, BilinearStretchSamplesPixelCentresAndClampsEdges) {
    // Red channel: 0 200 / 100 40. Scaling 2x puts destination centres at source -0.25, 0.25, 0.75, 1.25.
    rt::Image src = make_image(2, 2, {{0, 0, 0, 255}, {200, 0, 0, 255}, {100, 0, 0, 255}, {40, 0, 0, 255}});
    rt::Image dst = rt::resize_bilinear(src, 4, 4);
    ASSERT_EQ(dst.width, 4);
    ASSERT_EQ(dst.height, 4);
    struct Case { int x, y, red; };
    const Case cases[] = {
        {0, 0, 0}, {3, 0, 200}, {0, 3, 100}, {3, 3, 40},  // clamped corners keep the source values
        {1, 0, 50},                                          // 0.75 * 0 + 0.25 * 200
        {0, 1, 25},                                          // down the left edge
        {1, 1, 59},                                          // 0.75 * 50 + 0.25 * 85 = 58.75
        {2, 1, 126},                                         // 0.75 * 150 + 0.25 * 55 = 126.25
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dst.pixel(c.x, c.y)[0], c.red) << c.x << "," << c.y;
        EXPECT_EQ(dst.pixel(c.x, c.y)[3], 255);
    }
}

TEST(Image, BilinearStretchDoesNotDarkenTowardsTransparentPixels) {
    // Opaque red beside transparent black: the blend fades alpha but the colour stays red.
    rt::Image src = make_image(2, 1, {{255, 0, 0, 255}, {0, 0, 0, 0}});
    rt::Image dst = rt::resize_bilinear(src, 4, 1);
    EXPECT_EQ(px(dst, 1, 0), (std::vector<int>{255, 0, 0, 191}));
    EXPECT_EQ(px(dst, 2, 0), (std::vector<int>{255, 0, 0, 64}));
    EXPECT_EQ(dst.pixel(3, 0)[3], 0);
}

TEST(Image, BilinearStretchToNothingOrFromNothingIsEmpty) {
    rt::Image src(2, 2, rt::Color::white());
    EXPECT_TRUE(rt::resize_bilinear(src, 0, 5).empty());
    EXPECT_TRUE(rt::resize_bilinear(rt::Image(), 4, 4).empty());
}

TEST(Image, ShrinkingKeepsAThinLineThatBilinearTapsWouldMiss) {
    // A one-pixel vertical line in a 64 x 16 picture, shrunk to 8 x 2: each pixel of the result stands
    // for 8 x 8 of the source. Four bilinear taps fall on columns 3 and 4 of each block and miss the
    // line at column 6; halving three times averages it in.
    rt::Image src(64, 16, rt::Color(0, 0, 0, 0));
    for (int y = 0; y < 16; ++y) src.set_pixel(6, y, rt::Color(1, 0, 0, 1));
    EXPECT_EQ(rt::resize_bilinear(src, 8, 2).pixel(0, 0)[3], 0);
    rt::Image small = rt::shrink_image(src, 8, 2);
    ASSERT_EQ(small.width, 8);
    ASSERT_EQ(small.height, 2);
    EXPECT_EQ(px(small, 0, 0), (std::vector<int>{255, 0, 0, 32}));  // one column in eight: 255 / 8
    EXPECT_EQ(px(small, 0, 1), (std::vector<int>{255, 0, 0, 32}));
    EXPECT_EQ(small.pixel(1, 0)[3], 0);
    // Less than twice the new size: a plain bilinear stretch.
    rt::Image near = make_image(3, 1, {{0, 0, 0, 255}, {90, 0, 0, 255}, {180, 0, 0, 255}});
    EXPECT_EQ(rt::shrink_image(near, 2, 1).rgba, rt::resize_bilinear(near, 2, 1).rgba);
}

TEST(Image, BlendOverComposesStraightAlpha) {
    struct Case { const char* name; std::vector<int> dst, src, out; };
    const Case cases[] = {
        {"half red over opaque blue", {0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
        {"half red over nothing", {0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 128}},
        {"half red over half green", {0, 255, 0, 128}, {255, 0, 0, 128}, {170, 85, 0, 192}},
        {"opaque replaces", {9, 9, 9, 100}, {1, 2, 3, 255}, {1, 2, 3, 255}},
        {"transparent leaves", {9, 9, 9, 100}, {1, 2, 3, 0}, {9, 9, 9, 100}},
    };
    for (const Case& c : cases) {
        rt::Image dst = make_image(1, 1, {c.dst});
        rt::blend_over(dst, make_image(1, 1, {c.src}), 0, 0);
        std::vector<int> got = px(dst, 0, 0);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.out[k], 1) << c.name << " channel " << k;
    }
}

TEST(Image, BlendOverClipsToTheDestination) {
    rt::Image dst(4, 4, rt::Color::black());
    rt::Image src(3, 3, rt::Color::white());
    rt::blend_over(dst, src, -2, 2);  // only the column x = 0 of rows 2 and 3 overlap
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.pixel(x, y)[0], (x == 0 && y >= 2) ? 255 : 0) << x << "," << y;
    rt::blend_over(dst, src, 10, -10);  // wholly outside: nothing happens
    EXPECT_EQ(dst.pixel(3, 3)[0], 0);
}

TEST(Image, TintMultipliesEveryChannel) {
    rt::Image img = make_image(1, 1, {{200, 100, 50, 255}});
    rt::tint_image(img, rt::Color(0.5f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(px(img, 0, 0), (std::vector<int>{100, 100, 0, 128}));
}

TEST(Image, PixelAccessOutsideTheImageIsHarmless) {
    rt::Image img(2, 2, rt::Color::black());
    img.set_pixel(-1, 0, rt::Color::white());
    img.set_pixel(2, 1, rt::Color::white());
    EXPECT_EQ(img.get_pixel(5, 5), rt::Color::transparent());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(img.rgba[(size_t)i * 4], 0);
}

TEST(Image, AnEmptyFirstDataChunkIsRefusedBeforeTheDecoderReadsThroughNothing) {
    // The fuzz target's find: a zero-length IDAT before any data made stb_image add to a null pointer.
    std::string good = rt::encode_png(rt::Image(4, 4, rt::Color::hex(0x336699)));
    ASSERT_EQ(good.substr(37, 4), "IDAT");
    const std::string empty_idat("\x00\x00\x00\x00IDAT\x35\xaf\x06\x1e", 12);
    std::string forged = good.substr(0, 33) + empty_idat + good.substr(33);
    WarningLog log;
    EXPECT_FALSE(rt::decode_png(forged, "empty-idat").has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("damaged PNG (an empty first data chunk)"), std::string::npos) << log.lines[0];
    // The same at the very end of a file, with its checksum cut off (stb reads the chunk all the same).
    log.lines.clear();
    EXPECT_FALSE(rt::decode_png(good.substr(0, 33) + empty_idat.substr(0, 8), "cut-empty-idat").has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("an empty first data chunk"), std::string::npos) << log.lines[0];
    // An empty data chunk after the data is harmless and stays readable.
    size_t iend = good.size() - 12;
    EXPECT_TRUE(rt::decode_png(good.substr(0, iend) + empty_idat + good.substr(iend), "late-empty-idat").has_value());
}

TEST(Image, ASizedDecodeTakesOnlyThatSizeAndRefusesOthersFromTheHeader) {
    const std::string thumb = rt::encode_png(rt::Image(200, 150, rt::Color::hex(0x336699)));
    auto ok = rt::decode_png_sized(thumb, 200, 150, "thumb");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->width, 200);
    struct Case {
        const char* name;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"taller", rt::encode_png(rt::Image(200, 151)), "size 200x151 where 200x150 is expected (not decoded)"},
        {"smaller", rt::encode_png(rt::Image(100, 75)), "size 100x75 where 200x150 is expected (not decoded)"},
        // Only the header of a 16384 x 4096 picture: a decode would need every byte of it.
        {"header of a huge one", [&] {
             std::string b = thumb.substr(0, 33);
             const unsigned char dims[8] = {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x10, 0x00};
             std::memcpy(&b[16], dims, 8);
             return b;
         }(), "size 16384x4096 where 200x150 is expected (not decoded)"},
    };
    for (const Case& c : cases) {
        WarningLog log;
        EXPECT_FALSE(rt::decode_png_sized(c.bytes, 200, 150, c.name).has_value()) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find(c.told), std::string::npos) << log.lines[0];
    }
}

TEST(Image, IndicesPastAShortPaletteAreBlackAtEveryDecode) {
    // stb_image looks such an index up in stack memory it never filled; a full palette decoded just
    // before leaves its colours there, so the short one would show them.
    std::string orange;
    for (int i = 0; i < 256; ++i) orange += "\xff\xc8\x64";
    const std::string indices("\x00\x01\x05\xc8", 4);
    auto full = rt::decode_png(palette_png(orange, indices), "full");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(px(*full, 3, 0), (std::vector<int>{255, 200, 100, 255}));
    auto short_one = rt::decode_png(palette_png("\x10\x20\x30\x40\x50\x60", indices), "short");
    ASSERT_TRUE(short_one.has_value());
    EXPECT_EQ(px(*short_one, 0, 0), (std::vector<int>{16, 32, 48, 255}));
    EXPECT_EQ(px(*short_one, 1, 0), (std::vector<int>{64, 80, 96, 255}));
    EXPECT_EQ(px(*short_one, 2, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(px(*short_one, 3, 0), (std::vector<int>{0, 0, 0, 255}));
}
