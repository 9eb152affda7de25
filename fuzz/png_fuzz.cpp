// png_fuzz.cpp: PNG bytes through the game's decoders, both ways the game reads pictures: any size (the
// resource tree) and one size only (the user folder, checked in the header before decoding). A picture
// that decodes must decode the same at its own size and be refused at another; it is then stretched,
// tinted, laid over another picture and written again, and what is written must decode to the same size.
#include <cstdlib>

#include "fuzz_support.h"
#include "runtime/draw/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    const std::string bytes = twfuzz::bytes_of(data, size);
    auto image = rt::decode_png(bytes, "fuzz");
    if (!image) {
        if (rt::decode_png_sized(bytes, 200, 150, "fuzz sized")) std::abort();
        return 0;
    }
    if (image->rgba.size() != (size_t)image->width * image->height * 4) std::abort();
    auto sized = rt::decode_png_sized(bytes, image->width, image->height, "fuzz sized");
    if (!sized || sized->rgba != image->rgba) std::abort();
    if (rt::decode_png_sized(bytes, image->width + 1, image->height, "fuzz too wide")) std::abort();
    rt::Image small = rt::resize_bilinear(*image, 17, 9);
    rt::tint_image(small, rt::Color::hex(0x80c0ff));
    rt::blend_over(small, *image, -(image->width / 2), 3);
    auto again = rt::decode_png(rt::encode_png(small), "fuzz again");
    if (!again || again->width != 17 || again->height != 9) std::abort();
    return 0;
}
