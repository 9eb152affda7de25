// look_support.h: what the screens' look tests share besides the fixture: running one body per capture
// setting (six scripts at 1024 x 768 and 1920 x 1080), each in a fresh game.
#pragma once
#include <functional>
#include <string>

#include "core/toolkit/bm_label.h"
#include "screen_fixture.h"

namespace twtest {

// Calls `body` with a fresh game and a tag such as "ar_1920x1080" for English, Russian, Arabic, Japanese,
// Thai and Georgian in a 4 : 3 and a 16 : 9 window.
inline void for_each_capture_setting(const std::function<void(GameHarness&, const std::string&, int)>& body) {
    struct Lang { const char* code; int index; };
    const Lang langs[] = {{"en", 0}, {"ru", 1}, {"ar", 12}, {"ja", 8}, {"th", 14}, {"ka", 20}};
    struct Size { int w, h; } sizes[] = {{1024, 768}, {1920, 1080}};
    for (const auto& sz : sizes) {
        for (const auto& lang : langs) {
            GameHarness game(sz.w, sz.h, std::to_string(lang.index));
            body(game, std::string(lang.code) + "_" + std::to_string(sz.w) + "x" + std::to_string(sz.h), lang.index);
        }
    }
}

}  // namespace twtest
