// png_fuzz.cpp: PNG bytes through the game's decoder; a picture that decodes is stretched, tinted and
// written again, and what is written must decode to the same size.
#include <cstdlib>

#include "fuzz_support.h"
#include "runtime/draw/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    auto image = rt::decode_png(twfuzz::bytes_of(data, size), "fuzz");
    if (!image) return 0;
    if (image->rgba.size() != (size_t)image->width * image->height * 4) std::abort();
    rt::Image small = rt::resize_bilinear(*image, 17, 9);
    rt::tint_image(small, rt::Color::hex(0x80c0ff));
    auto again = rt::decode_png(rt::encode_png(small), "fuzz again");
    if (!again || again->width != 17 || again->height != 9) std::abort();
    return 0;
}
