// image.h: CPU pictures in 8-bit RGBA (straight alpha): PNG decode and encode (stb), pixel access,
// bilinear stretching, "over" blending and tinting. Bad input gives an empty image and a warning.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/types.h"

namespace rt {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom

    Image() = default;
    Image(int w, int h, Color fill = Color::transparent());
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[((size_t)y * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
    Color get_pixel(int x, int y) const;
    void set_pixel(int x, int y, Color c);
    void fill(Color c);
};

// Decodes PNG bytes; on failure warns (naming `what`) and returns nullopt.
std::optional<Image> decode_png(std::string_view bytes, const std::string& what = "png");
// The same for a picture that must be exactly width x height: any other size in the header is refused
// before decoding. Every picture from the user folder is read this way, so a forged header cannot make
// the game decode (and hold) a huge image first only to throw it away.
std::optional<Image> decode_png_sized(std::string_view bytes, int width, int height, const std::string& what = "png");
// Encodes as PNG bytes; empty on failure.
std::string encode_png(const Image& image);
// Stretches to a new size with bilinear filtering (edge pixels clamped).
Image resize_bilinear(const Image& src, int width, int height);
// Shrinks to a new size: halves by 2 x 2 averages (colours weighted by alpha) while the picture is at
// least twice the new size both ways, then stretches bilinearly. Four bilinear taps alone skip most of
// a thin line of a much larger picture and leave it broken.
Image shrink_image(const Image& src, int width, int height);
// Draws src over dst with its top-left at (x, y), "over" compositing, clipped to dst.
void blend_over(Image& dst, const Image& src, int x, int y);
// Multiplies every pixel by the colour (alpha included).
void tint_image(Image& image, Color tint);

}  // namespace rt
