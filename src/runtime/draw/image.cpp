// image.cpp: RGBA8 pictures on the CPU: PNG through stb_image / stb_image_write, bilinear stretching,
// "over" compositing and tinting. All pixel arithmetic works on straight (non-premultiplied) alpha,
// which is what the files hold and what SDL's blend mode expects.
#include "runtime/draw/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/platform/log.h"

namespace rt {

namespace {

// Larger pictures are refused before decoding: a forged header must not make us allocate gigabytes.
constexpr int MAX_SIDE = 16384;
constexpr int64_t MAX_PIXELS = 64ll * 1024 * 1024;

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Big-endian 32-bit value at `at`.
uint32_t be32(std::string_view bytes, size_t at) {
    auto byte = [&](size_t i) { return (uint32_t)(unsigned char)bytes[at + i]; };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Empty when every chunk up to IEND lies inside the bytes, else what is wrong. stb_image takes a chunk's
// length on trust and reserves room for a whole claimed IDAT before it reads one byte of it, so a single
// damaged length field in a small file asked for gigabytes. And it reads an empty first IDAT through a
// null pointer (undefined in C; the fuzz target's sanitizers found it): no encoder of ours writes one.
std::string png_chunk_problem(std::string_view bytes) {
    size_t at = sizeof PNG_SIGNATURE;
    bool data_seen = false;
    // A chunk's length and kind are 8 bytes; stb acts on them even when the checksum after is cut off.
    while (bytes.size() - at >= 8) {
        uint32_t length = be32(bytes, at);
        std::string_view kind = bytes.substr(at + 4, 4);
        if (kind == "IDAT" && length == 0 && !data_seen) return "an empty first data chunk";
        if (bytes.size() - at < 12) break;
        if (length > bytes.size() - at - 12) return "a chunk runs past the end of the file";
        data_seen |= kind == "IDAT";
        at += 12 + (size_t)length;
        if (kind == "IEND") return {};
    }
    return {};  // cut short between chunks: stb reports what is missing
}

// The bytes with every palette that is shorter than its picture's bit depth can index padded with
// opaque black, or empty when no palette is short. stb_image looks up an index past the palette in stack
// memory it never filled, so such a picture came out in other colours at each decode (the fuzz target
// caught two decodes of one file differing); libpng shows those pixels black too. Chunks are known to lie
// inside the bytes (png_chunk_problem). Chunk checksums are not rewritten: stb_image does not read them.
std::string pad_short_palettes(std::string_view bytes) {
    std::string out;
    size_t at = sizeof PNG_SIGNATURE, copied = 0;
    int depth = 0;
    bool header_seen = false, indexed = false;
    while (bytes.size() - at >= 12) {
        const uint32_t length = be32(bytes, at);
        const std::string_view kind = bytes.substr(at + 4, 4);
        if (kind == "IHDR" && !header_seen && length == 13) {
            header_seen = true;
            depth = (unsigned char)bytes[at + 16];
            indexed = bytes[at + 17] == 3;
        }
        const bool known_depth = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        if (kind == "PLTE" && indexed && known_depth && length > 0 && length % 3 == 0 && length / 3 < (1u << depth)) {
            const uint32_t full = 3u << depth;
            out.append(bytes.substr(copied, at - copied));
            for (int shift = 24; shift >= 0; shift -= 8) out += (char)(full >> shift);
            out.append(bytes.substr(at + 4, 4 + (size_t)length));
            out.append(full - length, '\0');
            out.append(4, '\0');  // checksum
            copied = at + 12 + (size_t)length;
        }
        if (kind == "IEND") break;
        at += 12 + (size_t)length;
    }
    if (copied == 0) return {};
    out.append(bytes.substr(copied));
    return out;
}

// Converts a 0..1 component to a byte, rounding to nearest.
uint8_t to_byte(float v) {
    if (!(v > 0.0f)) return 0;  // also catches NaN
    if (v >= 1.0f) return 255;
    return (uint8_t)(v * 255.0f + 0.5f);
}

// Appends the encoder's output to a string.
void append_to_string(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), (size_t)size);
}

}  // namespace

Image::Image(int w, int h, Color fill_color) {
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) return;
    width = w;
    height = h;
    rgba.resize((size_t)w * h * 4);
    fill(fill_color);
}

Color Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::transparent();
    const uint8_t* p = pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::set_pixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = pixel(x, y);
    p[0] = to_byte(c.r);
    p[1] = to_byte(c.g);
    p[2] = to_byte(c.b);
    p[3] = to_byte(c.a);
}

void Image::fill(Color c) {
    const uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

namespace {

// Both decoders: `want_w` x `want_h` (0 x 0: any size within the limits) is checked against the
// header before a single pixel is decoded.
std::optional<Image> decode(std::string_view bytes, const std::string& what, int want_w, int want_h) {
    if (bytes.empty()) {
        warn("image " + what + ": no data");
        return std::nullopt;
    }
    // stb_image would also take JPEG, BMP, GIF...; only PNG is a format of ours, so anything else is a bad file.
    if (bytes.size() < sizeof PNG_SIGNATURE || std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0) {
        warn("image " + what + ": not a PNG file");
        return std::nullopt;
    }
    if (bytes.size() > (size_t)INT32_MAX) {
        warn("image " + what + ": file too large");
        return std::nullopt;
    }
    if (std::string problem = png_chunk_problem(bytes); !problem.empty()) {
        warn("image " + what + ": damaged PNG (" + problem + ")");
        return std::nullopt;
    }
    const std::string padded = pad_short_palettes(bytes);
    if (!padded.empty()) bytes = padded;
    auto data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = (int)bytes.size();
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        warn("image " + what + ": unreadable PNG (" + std::string(stbi_failure_reason()) + ")");
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE || (int64_t)w * h > MAX_PIXELS) {
        warn("image " + what + ": size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
        return std::nullopt;
    }
    if (want_w > 0 && (w != want_w || h != want_h)) {
        warn("image " + what + ": size " + std::to_string(w) + "x" + std::to_string(h) + " where " +
             std::to_string(want_w) + "x" + std::to_string(want_h) + " is expected (not decoded)");
        return std::nullopt;
    }
    // Decoded in the file's own channels and widened here, straight into the image: asking stb for RGBA
    // had it widen into a buffer of its own first, megabytes of fresh pages per paint layer (most of
    // them grey + alpha) that the copy into the image then touched again.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 0);
    if (!pixels) {
        warn("image " + what + ": unreadable PNG (" + std::string(stbi_failure_reason()) + ")");
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    const size_t count = (size_t)w * h;
    if (channels == 4) {
        img.rgba.assign(pixels, pixels + count * 4);
    } else {
        img.rgba.resize(count * 4);
        uint8_t* out = img.rgba.data();
        const stbi_uc* in = pixels;
        for (size_t i = 0; i < count; ++i, out += 4) {
            switch (channels) {
            case 1: out[0] = out[1] = out[2] = in[0], out[3] = 255, in += 1; break;
            case 2: out[0] = out[1] = out[2] = in[0], out[3] = in[1], in += 2; break;
            default: out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255, in += 3; break;
            }
        }
    }
    stbi_image_free(pixels);
    return img;
}

}  // namespace

std::optional<Image> decode_png(std::string_view bytes, const std::string& what) { return decode(bytes, what, 0, 0); }

std::optional<Image> decode_png_sized(std::string_view bytes, int width, int height, const std::string& what) {
    if (width <= 0 || height <= 0) return std::nullopt;
    return decode(bytes, what, width, height);
}

std::string encode_png(const Image& image) {
    std::string out;
    if (image.empty() || image.rgba.size() < (size_t)image.width * image.height * 4) return out;
    if (!stbi_write_png_to_func(append_to_string, &out, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4))
        out.clear();
    return out;
}

Image resize_bilinear(const Image& src, int width, int height) {
    if (src.empty()) return Image();
    Image dst(width, height);
    if (dst.empty()) return dst;
    // Sample at pixel centres: destination centre (x + 0.5) maps to source (x + 0.5) * ratio - 0.5.
    // Colours are weighted by alpha so fully transparent neighbours (often black) do not darken the edge
    // of a shape; plain straight-alpha mixing would leave dark fringes.
    const float rx = (float)src.width / width, ry = (float)src.height / height;
    struct Tap { int i0, i1; float f; };
    std::vector<Tap> xs(width);
    for (int x = 0; x < width; ++x) {
        float sx = std::clamp((x + 0.5f) * rx - 0.5f, 0.0f, (float)(src.width - 1));
        int i0 = (int)sx;
        xs[x] = {i0, std::min(i0 + 1, src.width - 1), sx - i0};
    }
    for (int y = 0; y < height; ++y) {
        float sy = std::clamp((y + 0.5f) * ry - 0.5f, 0.0f, (float)(src.height - 1));
        int j0 = (int)sy, j1 = std::min(j0 + 1, src.height - 1);
        float fy = sy - j0;
        for (int x = 0; x < width; ++x) {
            const Tap& t = xs[x];
            const uint8_t* p[4] = {src.pixel(t.i0, j0), src.pixel(t.i1, j0), src.pixel(t.i0, j1), src.pixel(t.i1, j1)};
            const float w[4] = {(1 - t.f) * (1 - fy), t.f * (1 - fy), (1 - t.f) * fy, t.f * fy};
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                float wa = w[k] * p[k][3];
                a += wa;
                r += wa * p[k][0];
                g += wa * p[k][1];
                b += wa * p[k][2];
            }
            uint8_t* o = dst.pixel(x, y);
            if (a <= 0.0f) {
                // Wholly transparent: keep the plain average colour so the picture stays predictable.
                for (int c = 0; c < 3; ++c)
                    o[c] = (uint8_t)(w[0] * p[0][c] + w[1] * p[1][c] + w[2] * p[2][c] + w[3] * p[3][c] + 0.5f);
                o[3] = 0;
                continue;
            }
            o[0] = (uint8_t)std::min(255.0f, r / a + 0.5f);
            o[1] = (uint8_t)std::min(255.0f, g / a + 0.5f);
            o[2] = (uint8_t)std::min(255.0f, b / a + 0.5f);
            o[3] = (uint8_t)std::min(255.0f, a + 0.5f);
        }
    }
    return dst;
}

namespace {

// Halves the picture by averaging 2 x 2 blocks, colours weighted by alpha like the bilinear stretch.
// Integer sums and a shortcut for fully transparent blocks: paint layers are mostly empty.
Image halve(const Image& src) {
    Image dst(src.width / 2, src.height / 2);
    const size_t row = (size_t)src.width * 4;
    for (int y = 0; y < dst.height; ++y) {
        const uint8_t* r0 = &src.rgba[(size_t)(2 * y) * row];
        const uint8_t* r1 = r0 + row;
        uint8_t* q = dst.pixel(0, y);
        for (int x = 0; x < dst.width; ++x, q += 4, r0 += 8, r1 += 8) {
            uint32_t a0 = r0[3], a1 = r0[7], a2 = r1[3], a3 = r1[7];
            uint32_t a = a0 + a1 + a2 + a3;
            if (a == 0) continue;  // the new image starts transparent
            for (int c = 0; c < 3; ++c)
                q[c] = (uint8_t)((a0 * r0[c] + a1 * r0[4 + c] + a2 * r1[c] + a3 * r1[4 + c] + a / 2) / a);
            q[3] = (uint8_t)((a + 2) / 4);
        }
    }
    return dst;
}

}  // namespace

Image shrink_image(const Image& src, int width, int height) {
    if (src.empty() || width <= 0 || height <= 0 || src.width < 2 * width || src.height < 2 * height)
        return resize_bilinear(src, width, height);
    Image img = halve(src);
    while (img.width >= 2 * width && img.height >= 2 * height) img = halve(img);
    return resize_bilinear(img, width, height);
}

void blend_over(Image& dst, const Image& src, int x, int y) {
    if (dst.empty() || src.empty()) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = (int)std::min<int64_t>(dst.width, (int64_t)x + src.width);
    const int y1 = (int)std::min<int64_t>(dst.height, (int64_t)y + src.height);
    for (int dy = y0; dy < y1; ++dy) {
        for (int dx = x0; dx < x1; ++dx) {
            const uint8_t* s = src.pixel(dx - x, dy - y);
            uint8_t* d = dst.pixel(dx, dy);
            const float sa = s[3] / 255.0f;
            if (sa <= 0.0f) continue;
            if (sa >= 1.0f) {
                std::memcpy(d, s, 4);
                continue;
            }
            // Porter-Duff "over" on straight alpha: out_a = sa + da (1 - sa), out_c = (sc sa + dc da (1 - sa)) / out_a.
            const float da = d[3] / 255.0f;
            const float oa = sa + da * (1.0f - sa);
            const float kd = da * (1.0f - sa);
            for (int c = 0; c < 3; ++c) d[c] = (uint8_t)std::min(255.0f, (s[c] * sa + d[c] * kd) / oa + 0.5f);
            d[3] = to_byte(oa);
        }
    }
}

void tint_image(Image& image, Color tint) {
    const float k[4] = {std::clamp(tint.r, 0.0f, 1.0f), std::clamp(tint.g, 0.0f, 1.0f), std::clamp(tint.b, 0.0f, 1.0f),
                        std::clamp(tint.a, 0.0f, 1.0f)};
    for (size_t i = 0; i + 4 <= image.rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c) image.rgba[i + c] = (uint8_t)(image.rgba[i + c] * k[c] + 0.5f);
}

}  // namespace rt
