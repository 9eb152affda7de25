// object_map_fuzz.cpp: the object map, asked what every element of the first levels is and which
// colours it may take. A picked colour must be one of the allowed ones.
#include <algorithm>
#include <cstdlib>

#include "core/paint/paint_object_map.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    twfuzz::put_res(tw::PaintObjectMap::MAP_PATH, twfuzz::bytes_of(data, size));
    tw::PaintObjectMap::reset();
    for (int level = 0; level <= 3; ++level) {
        if (!tw::PaintObjectMap::has_level(level)) continue;
        int count = std::min(tw::PaintObjectMap::element_count(level), 64);
        for (int index = -1; index <= count; ++index) {
            (void)tw::PaintObjectMap::type_title(tw::PaintObjectMap::type_id(level, index));
            (void)tw::PaintObjectMap::excluded_colors(level, index);
            auto allowed = tw::PaintObjectMap::allowed_colors(level, index, {0, 2, 4});
            int pick = tw::PaintObjectMap::pick_color(level, index, {0, 2, 4});
            if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), pick) == allowed.end()) std::abort();
        }
    }
    (void)tw::PaintObjectMap::color_of_name("red");
    return 0;
}
