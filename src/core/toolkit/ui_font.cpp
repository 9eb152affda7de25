// ui_font.cpp: assembles the scalable fonts from the files in assets/fonts; every missing file is
// skipped so the chain is built from what is present, with a system font as the last resort.
#include "core/toolkit/ui_font.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/text/text.h"

namespace tw {

namespace {

const char* FONT_DIR = "assets/fonts/";
const char* FURTHER_FALLBACKS[] = {"NotoSansCJK-Regular.ttf",   "NotoSansKR-Regular.ttf",
                                   "NotoSansArabic-Regular.ttf", "NotoSansThai-Regular.ttf",
                                   "NotoSansArmenian-Regular.ttf", "NotoSansGeorgian-Regular.ttf"};
// Where Debian keeps the families the game asks the system for when its own files are missing.
const char* SYSTEM_FONTS[] = {"/usr/share/fonts/truetype/nunito/Nunito-Regular.ttf",
                              "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};

std::shared_ptr<rt::Font> g_fonts[2];
bool g_later_done = false;

// Loads a face of the resource tree's font folder, or null (no warning: absence is expected).
std::shared_ptr<rt::FontFace> load_res_face(const std::string& file) {
    std::string rel = FONT_DIR + file;
    if (!rt::files::res_exists(rel)) return nullptr;
    auto path = rt::files::confine(rt::files::res_root(), rel);
    return path ? rt::FontFace::load(*path) : nullptr;
}

std::shared_ptr<rt::Font> assemble(bool bold) {
    std::string primary_file = bold ? "Nunito-ExtraBold.ttf" : "Nunito-SemiBold.ttf";
    std::string second_file = bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf";

    auto primary = load_res_face(primary_file);
    std::string primary_name = primary_file;
    if (!primary) {
        primary = load_res_face(second_file);
        primary_name = second_file;
    }
    if (!primary) {
        for (const char* sys : SYSTEM_FONTS) {
            primary = rt::FontFace::load(sys);
            if (primary) break;
        }
        primary_name.clear();
        if (!primary) rt::warn("UiFont: no scalable font found");
    }

    std::vector<std::shared_ptr<rt::FontFace>> chain;
    if (second_file != primary_name)
        if (auto f = load_res_face(second_file)) chain.push_back(f);
    for (const char* file : FURTHER_FALLBACKS)
        if (auto f = load_res_face(file)) chain.push_back(f);

    auto font = std::make_shared<rt::Font>(primary);
    if (!chain.empty()) font->set_fallbacks(std::move(chain));
    return font;
}

}  // namespace

std::shared_ptr<rt::Font> UiFont::get_ui(bool bold) {
    auto& slot = g_fonts[bold ? 1 : 0];
    if (!slot) slot = assemble(bold);
    return slot;
}

bool UiFont::is_bold_name(const std::string& font_name) {
    std::string lower(font_name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("bold") != std::string::npos;
}

void UiFont::reset_cache() {
    g_fonts[0].reset();
    g_fonts[1].reset();
}

bool UiFont::covers(std::string_view utf8) {
    auto font = get_ui(false);
    if (!font->valid()) return false;
    for (char32_t c : rt::utf8_to_u32(utf8))
        if (c > U' ' && !font->face_for(c)) return false;
    return true;
}

void UiFont::later_faces_arrived() {
    // Dropping the fonts rather than adding faces to them: labels fetch the font at every use, and a
    // font made afresh takes its chain in the fixed fallback order whichever files came late.
    reset_cache();
    g_later_done = true;
}

bool UiFont::later_faces_done() { return g_later_done; }

}  // namespace tw

// Called by the page (web/pre.js) once the fonts it fetches after the first frame are in the resource
// tree, or have failed to come.
extern "C" void tw_web_fonts_arrived() { tw::UiFont::later_faces_arrived(); }
