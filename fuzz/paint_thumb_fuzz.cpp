// paint_thumb_fuzz.cpp: a stored thumbnail file. What reads back must be a whole 200 x 150 picture.
#include <cstdlib>

#include "core/paint/paint_save.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    twfuzz::put_user(tw::PaintSave::thumb_path(2), twfuzz::bytes_of(data, size));
    auto thumb = tw::PaintSave::read_thumb(2);
    if (thumb && (thumb->width != 200 || thumb->height != 150 || thumb->rgba.size() != 200u * 150u * 4u))
        std::abort();
    return 0;
}
