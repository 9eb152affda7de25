// shot_token_fuzz.cpp: one argument of the screenshot tool, read as a shot token and as a window size.
// The token's parts end up in a file name, so whatever is accepted must name a safe file, carry a frame
// in range and a language the game has; a size must come back clamped to the allowed sides.
#include <cstdlib>

#include "fuzz_support.h"
#include "services/loc/languages.h"
#include "tools/shot/shot_token.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    std::string text = twfuzz::bytes_of(data, size);
    std::string why;
    if (auto spec = tw::parse_shot_token(text, &why)) {
        if (!tw::is_safe_shot_name(spec->name) || spec->name.find('/') != std::string::npos) std::abort();
        if (spec->frame < tw::ShotLimits::MIN_FRAME || spec->frame > tw::ShotLimits::MAX_FRAME) std::abort();
        if (spec->language.empty() != (spec->language_index < 0)) std::abort();
        if (spec->language_index >= (int)tw::LANGS.size()) std::abort();
        if (spec->base.empty() || spec->screen_part.find(spec->base) != 0) std::abort();
    } else if (why.empty()) {
        std::abort();  // a refusal always says why
    }
    int width = 0, height = 0;
    if (tw::parse_window_size(text, width, height)) {
        if (width < tw::ShotLimits::MIN_SIDE || width > tw::ShotLimits::MAX_SIDE) std::abort();
        if (height < tw::ShotLimits::MIN_SIDE || height > tw::ShotLimits::MAX_SIDE) std::abort();
    }
    if (auto index = tw::shot_language_index(text))
        if (*index < 0 || *index >= (int)tw::LANGS.size()) std::abort();
    return 0;
}
