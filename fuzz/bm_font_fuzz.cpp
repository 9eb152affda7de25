// bm_font_fuzz.cpp: the bitmap-font metrics file, read and used to measure a line for every font it names.
#include <nlohmann/json.hpp>

#include "core/toolkit/bm_font.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    std::string text = twfuzz::bytes_of(data, size);
    twfuzz::put_res(tw::BmFont::METRICS_PATH, text);
    tw::BmFont::reset_cache();
    std::vector<std::string> names = {"game_font_50"};
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object())
        for (auto it = parsed.begin(); it != parsed.end(); ++it) names.push_back(it.key());
    for (const auto& name : names) {
        auto font = tw::BmFont::get_font(name);
        if (!font) continue;
        (void)font->line_width(U"Hello, 12 + 7 = 19 \u00e9\u4e2d", 1.5f);
        (void)font->glyph(U'A');
    }
    return 0;
}
