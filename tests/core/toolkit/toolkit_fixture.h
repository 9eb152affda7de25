// toolkit_fixture.h: a tiny resource tree made per test: a bitmap font whose glyphs are all 20 atlas
// pixels wide (so widths are easy to reason about), a white test picture, and layout files.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "core/toolkit/bm_font.h"
#include "core/toolkit/ui_font.h"
#include "runtime/platform/files.h"
#include "runtime/draw/image.h"
#include "runtime/draw/texture.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace twtest {

struct ToolkitRes {
    TempDir dir;
    RedirectedFiles files{dir.path()};

    // Glyphs for printable ASCII except '~' (126) and no accented letters; advance 20, line height 50, base 40.
    ToolkitRes() {
        nlohmann::json glyphs = nlohmann::json::object();
        for (int c = 32; c < 126; ++c) glyphs[std::to_string(c)] = {0, 0, 18, 30, 1, 10, 20};
        glyphs["32"] = {0, 0, 0, 0, 0, 0, 20};
        nlohmann::json metrics = {
            {"game_font_50", {{"size", 50}, {"line_height", 50}, {"base", 40}, {"glyphs", glyphs}}},
            {"game_font_bold_50", {{"size", 50}, {"line_height", 50}, {"base", 40}, {"glyphs", glyphs}}},
            // A small nominal size whose fallback sizes land on exact halves that floats get wrong.
            {"small_font_18", {{"size", 18}, {"line_height", 20}, {"base", 16}, {"glyphs", glyphs}}}};
        dir.write("assets/fonts/metrics.json", metrics.dump());
        rt::Image pic(100, 40, rt::Color::white());
        dir.write("assets/pics/box.png", rt::encode_png(pic));
        dir.write("assets/pics/Button_Apple.png", rt::encode_png(pic));
        tw::BmFont::reset_cache();
        tw::UiFont::reset_cache();
        rt::clear_texture_cache();
    }
    ~ToolkitRes() {
        tw::BmFont::reset_cache();
        tw::UiFont::reset_cache();
        rt::clear_texture_cache();
    }
    void write_layout(const std::string& name, const std::string& content) const {
        dir.write("assets/layout/" + name + ".json", content);
    }
};

}  // namespace twtest
