// font_shaping.cpp: UTF-8 conversion, the shaping language, and line shaping over a face chain.
// The bidi pass is deliberately small (no embeddings, no mirroring): strong letters, numbers and
// neutrals get levels, runs are reordered by the usual "reverse from the highest level" rule. That is
// what one-line captions in Arabic with a number or a Latin word need.
#include "runtime/text/font_shaping.h"

#include <algorithm>

#include "runtime/text/font_face_impl.h"

namespace rt {

// --- UTF-8 ------------------------------------------------------------------------------------------

std::u32string utf8_to_u32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        char32_t cp;
        int len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = (unsigned char)s[i + k];
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid: one replacement per bad lead byte.
        static const char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string u32_to_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back((char)cp);
        } else if (cp < 0x800) {
            out.push_back((char)(0xC0 | (cp >> 6)));
            out.push_back((char)(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back((char)(0xE0 | (cp >> 12)));
            out.push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (cp & 0x3F)));
        } else {
            out.push_back((char)(0xF0 | (cp >> 18)));
            out.push_back((char)(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// --- language ---------------------------------------------------------------------------------------

namespace {

struct LanguageState {
    std::string code;
    hb_language_t hb = HB_LANGUAGE_INVALID;
    uint32_t generation = 1;
};

LanguageState& language_state() {
    static LanguageState s;
    return s;
}

}  // namespace

void set_text_language(const std::string& code) {
    LanguageState& s = language_state();
    if (s.code == code) return;
    s.code = code;
    s.hb = code.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(code.c_str(), (int)code.size());
    ++s.generation;
}

const std::string& text_language() { return language_state().code; }

uint32_t text_language_generation() { return language_state().generation; }

// --- character classes ------------------------------------------------------------------------------

namespace {

hb_unicode_funcs_t* ufuncs() {
    static hb_unicode_funcs_t* f = hb_unicode_funcs_get_default();
    return f;
}

// Characters that belong to the character before them: combining marks, joiners, variation selectors.
bool attaches_to_previous(char32_t cp) {
    if (cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF))
        return true;
    switch (hb_unicode_general_category(ufuncs(), cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

enum class Bidi : uint8_t { L, R, EN, N, NSM };

bool in_rtl_block(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF) ||
           (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF);
}

Bidi bidi_class(char32_t cp) {
    if (attaches_to_previous(cp)) return Bidi::NSM;
    auto cat = hb_unicode_general_category(ufuncs(), cp);
    if (cat == HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER) return Bidi::EN;  // Arabic-Indic digits too: they read left to right
    if (in_rtl_block(cp) && cat != HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR) return Bidi::R;
    switch (cat) {
        case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
            return Bidi::L;
        default:
            return Bidi::N;
    }
}

bool weak_script(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Per-character embedding levels: 0 or 2 read left to right, 1 right to left.
void resolve_levels(std::u32string_view text, std::vector<uint8_t>& levels, bool& rtl_line) {
    const size_t n = text.size();
    std::vector<Bidi> t(n);
    int strong_l = 0, strong_r = 0;
    for (size_t i = 0; i < n; ++i) {
        t[i] = bidi_class(text[i]);
        if (t[i] == Bidi::NSM) t[i] = i > 0 ? t[i - 1] : Bidi::N;
        strong_l += t[i] == Bidi::L;
        strong_r += t[i] == Bidi::R;
    }
    // A line that is mostly right-to-left letters is laid out from the right.
    rtl_line = strong_r > strong_l;
    const Bidi para = rtl_line ? Bidi::R : Bidi::L;
    // Numbers after left-to-right letters are plain left-to-right text.
    Bidi last_strong = para;
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == Bidi::L || t[i] == Bidi::R) last_strong = t[i];
        else if (t[i] == Bidi::EN && last_strong == Bidi::L) t[i] = Bidi::L;
    }
    // Neutrals between two sides of one direction take it (numbers count as right-to-left); else the line's.
    auto side = [](Bidi b) { return b == Bidi::L ? Bidi::L : Bidi::R; };
    for (size_t i = 0; i < n;) {
        if (t[i] != Bidi::N) { ++i; continue; }
        size_t j = i;
        while (j < n && t[j] == Bidi::N) ++j;
        Bidi before = i > 0 ? side(t[i - 1]) : para;
        Bidi after = j < n ? side(t[j]) : para;
        Bidi d = before == after ? before : para;
        for (size_t k = i; k < j; ++k) t[k] = d;
        i = j;
    }
    levels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (!rtl_line) levels[i] = t[i] == Bidi::L ? 0 : t[i] == Bidi::R ? 1 : 2;
        else levels[i] = t[i] == Bidi::R ? 1 : 2;
    }
}

// Spaces, controls and the format characters no font needs a glyph for (zero-width spaces and joiners,
// marks of direction, the soft hyphen, the byte order mark).
bool invisible(char32_t cp) {
    return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
}

struct Run {
    size_t start, len;
    uint16_t face;
    uint8_t level;
};

}  // namespace

bool choose_faces(const std::vector<const FontFace*>& chain, std::u32string_view text, std::vector<uint16_t>& out) {
    out.resize(text.size());
    bool all_found = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (i > 0 && attaches_to_previous(cp)) {
            out[i] = out[i - 1];
            continue;
        }
        int found = -1;
        for (size_t f = 0; f < chain.size() && found < 0; ++f)
            if (chain[f]->has_char(cp)) found = (int)f;
        // No face has it: stay in the current run (one missing-glyph box, no extra run break).
        out[i] = found >= 0 ? (uint16_t)found : (i > 0 ? out[i - 1] : 0);
        if (found < 0 && !invisible(cp)) all_found = false;
    }
    return all_found;
}

void shape_text(const std::vector<const FontFace*>& chain, std::u32string_view text, EmLine& out,
                std::string_view language) {
    out.glyphs.clear();
    out.advance = 0;
    out.missing = false;
    const size_t n = text.size();
    if (n == 0 || chain.empty()) return;

    std::vector<uint16_t> faces;
    out.missing = !choose_faces(chain, text, faces);
    std::vector<uint8_t> levels;
    bool rtl_line = false;
    resolve_levels(text, levels, rtl_line);
    std::vector<hb_script_t> scripts(n);
    hb_script_t cur = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < n; ++i) {
        hb_script_t s = hb_unicode_script(ufuncs(), text[i]);
        if (!weak_script(s)) cur = s;
        scripts[i] = weak_script(s) ? cur : s;
    }
    // Leading common characters take the first real script of the line.
    {
        hb_script_t first = HB_SCRIPT_COMMON;
        for (size_t i = 0; i < n; ++i)
            if (!weak_script(scripts[i])) { first = scripts[i]; break; }
        for (size_t i = 0; i < n && weak_script(scripts[i]); ++i) scripts[i] = first;
    }

    // Runs of one face, one level and one script, in logical order.
    std::vector<Run> runs;
    for (size_t i = 0; i < n; ++i) {
        if (!runs.empty() && runs.back().face == faces[i] && runs.back().level == levels[i] &&
            scripts[runs.back().start] == scripts[i]) {
            ++runs.back().len;
        } else {
            runs.push_back({i, 1, faces[i], levels[i]});
        }
    }
    // Visual order: from the highest level down to 1, reverse every stretch of runs at that level or above.
    uint8_t max_level = 0;
    for (const Run& r : runs) max_level = std::max(max_level, r.level);
    for (int lv = max_level; lv >= 1; --lv) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < lv) { ++i; continue; }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lv) ++j;
            std::reverse(runs.begin() + (long)i, runs.begin() + (long)j);
            i = j;
        }
    }

    static hb_buffer_t* buf = hb_buffer_create();
    const hb_language_t lang = language.empty()
                                   ? language_state().hb
                                   : hb_language_from_string(language.data(), (int)language.size());
    float pen = 0;
    for (const Run& r : runs) {
        const FontFace::Impl* face = chain[r.face]->impl();
        hb_buffer_clear_contents(buf);
        // The whole line goes in as context so joining and contextual forms see their neighbours.
        hb_buffer_add_codepoints(buf, reinterpret_cast<const uint32_t*>(text.data()), (int)n, (unsigned)r.start,
                                 (int)r.len);
        hb_buffer_set_direction(buf, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        if (lang != HB_LANGUAGE_INVALID) hb_buffer_set_language(buf, lang);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(face->hb, buf, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        const float k = 1.0f / (float)face->upem;
        for (unsigned g = 0; g < count; ++g) {
            EmGlyph eg;
            eg.face = r.face;
            eg.glyph = info[g].codepoint;
            eg.cluster = info[g].cluster;
            eg.x = pen + pos[g].x_offset * k;
            eg.y = -pos[g].y_offset * k;
            eg.advance = pos[g].x_advance * k;
            pen += eg.advance;
            out.glyphs.push_back(eg);
        }
    }
    out.advance = pen;
}

}  // namespace rt
