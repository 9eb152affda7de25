// paint_level_fuzz.cpp: a paint level file, read the way the paint screen and the thumbnail builder do.
#include "core/paint/paint_level.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    twfuzz::put_res(tw::PaintLevel::file_path(1), twfuzz::bytes_of(data, size));
    auto level = tw::PaintLevel::load(1);
    if (level)
        for (const auto& element : level->elements) (void)tw::PaintLevel::asset_path(element.image);
    return 0;
}
