// shot_token.cpp: splitting shot tokens into screen part, language and frame, and naming their files.
#include "tools/shot/shot_token.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "runtime/platform/numbers.h"
#include "services/loc/languages.h"
#include "services/loc/loc.h"

namespace tw {

namespace {

struct MarkerSuffix {
    std::string_view text;
    ShotMarker marker;
};
// No text here is the end of another, so at most one matches a given ending and the order of the
// entries does not matter.
constexpr std::array<MarkerSuffix, 4> MARKERS = {{{"_played", ShotMarker::PLAYED},
                                                  {"_finished", ShotMarker::FINISHED},
                                                  {"_pressed", ShotMarker::PRESSED},
                                                  {"_resume", ShotMarker::RESUME}}};

// Plain ranges, not isalpha: the answer does not depend on the C locale, and negative char values
// are simply refused.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool ends_with(std::string_view s, std::string_view end) {
    // The size test must come first: for a shorter s the unsigned subtraction would wrap and
    // substr would throw.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The frame text as a whole number clamped to the allowed range; nullopt when it is not one. Digits
// beyond the 64-bit range still mean "very late" and clamp to the top.
std::optional<int> read_frame(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    // An empty text, a lone "-", "+5" and "12a" stop here. What gets past is digits with at most a
    // minus in front, so a failure of parse_int below can be read as out of range. "0" and "-5"
    // both end as 1, "99999" as 10000.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_ascii_digit)) return std::nullopt;
    int64_t value = 0;
    if (!rt::parse_int(text, value)) value = negative ? INT64_MIN : INT64_MAX;
    return (int)std::clamp<int64_t>(value, ShotLimits::MIN_FRAME, ShotLimits::MAX_FRAME);
}

// Reads one side of "WxH": digits only, clamped; huge values clamp like the frame does.
std::optional<int> read_side(std::string_view text) {
    // No sign is accepted, so "-100" is refused and not clamped. "50" becomes 64 and "9000"
    // becomes 8192.
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_ascii_digit)) return std::nullopt;
    int64_t value = 0;
    if (!rt::parse_int(text, value)) value = INT64_MAX;
    return (int)std::clamp<int64_t>(value, ShotLimits::MIN_SIDE, ShotLimits::MAX_SIDE);
}

// Returns the empty result itself, so the parser can report and leave in one statement. A caller
// that passes no `why` just gets nullopt.
std::optional<ShotSpec> refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

// Neither "/" nor "." gets through, so a name cannot lead out of the output folder. "@" is allowed
// because finished names may carry a frame; parse_shot_token refuses it separately in the screen
// part.
bool is_safe_shot_name(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == '@' || c == '-';
    });
}

std::optional<int> shot_language_index(std::string_view text) {
    // A code or a locale: letters with "_" or "-" between the parts, nothing else.
    if (text.empty() || !is_ascii_letter(text[0])) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_letter(c) || c == '_' || c == '-'; }))
        return std::nullopt;
    // The part before the first separator, in lower case: "pt_BR" gives "pt", "DE" gives "de". It
    // cannot be empty, as the first character is a letter.
    std::string prefix(text.substr(0, text.find_first_of("_-")));
    for (char& c : prefix)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    // The localisation service maps unknown codes to English, so the prefix is checked here first.
    bool known = std::any_of(LANGS.begin(), LANGS.end(), [&](const Language& l) { return l.code == prefix; }) ||
                 std::any_of(LANGUAGE_ALIASES.begin(), LANGUAGE_ALIASES.end(),
                             [&](const LanguageAlias& a) { return a.prefix == prefix; });
    if (!known) return std::nullopt;
    // The whole text is passed on, region included, and not just the prefix checked above.
    return Loc::index_from_locale(std::string(text));
}

bool parse_window_size(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    // The split is at the first "x", so in "1x2x3" the second side is "2x3" and fails. Width and
    // height are written only when both sides were read.
    auto w = read_side(text.substr(0, x));
    auto h = read_side(text.substr(x + 1));
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

std::optional<ShotSpec> parse_shot_token(const std::string& token, std::string* why) {
    ShotSpec spec;
    spec.token = token;
    std::string_view rest = token;
    // The token is taken apart from the right: "start_scene:de@30" first gives up frame 30, then
    // the language "de", and leaves "start_scene". The frame must go first, or "de@30" would be
    // read as the language.
    size_t at = rest.find('@');
    if (at != std::string_view::npos) {
        auto frame = read_frame(rest.substr(at + 1));
        if (!frame) return refuse(why, "capture frame is not a whole number");
        spec.frame = *frame;
        rest = rest.substr(0, at);
    }
    size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        auto index = shot_language_index(rest.substr(colon + 1));
        if (!index) return refuse(why, "not one of the game's languages");
        spec.language_index = *index;
        // The code comes from the table and not from the token, so ":DE" and ":de" lead to the
        // same file name.
        spec.language = std::string(LANGS[(size_t)*index].code);
        rest = rest.substr(0, colon);
    }
    // "@" belongs to the frame only; a screen part keeps to letters, digits, "_" and "-".
    if (!is_safe_shot_name(rest) || rest.find('@') != std::string_view::npos)
        return refuse(why, "screen part may hold only letters, digits, _ and -");
    spec.screen_part = std::string(rest);

    std::string_view base = rest;
    // Read from the uncut text, so the last marker decides the action: "paint_resume_played" is
    // PLAYED.
    for (const MarkerSuffix& m : MARKERS)
        if (ends_with(base, m.text)) spec.marker = m.marker;
    // Cuts markers until none is left at the end, so "paint_resume_played" comes down to "paint".
    // The strict size test keeps the base from becoming empty: "_played" alone stays whole.
    for (bool cut = true; cut;) {
        cut = false;
        for (const MarkerSuffix& m : MARKERS)
            if (base.size() > m.text.size() && ends_with(base, m.text)) {
                base = base.substr(0, base.size() - m.text.size());
                cut = true;
            }
    }
    spec.base = std::string(base);
    // Kept apart from the marker, since "paint_resume_played" needs its resume setup although its
    // marker is PLAYED.
    spec.resume = spec.screen_part.find("_resume") != std::string::npos;

    spec.name = spec.screen_part;
    if (!spec.language.empty()) spec.name += "_" + spec.language;
    // The default frame is left out, so "paint" and "paint@110" share the name "paint". The
    // clamped number is used: "paint@0" is named "paint@1".
    if (spec.frame != ShotLimits::WARMUP_FRAMES) spec.name += "@" + std::to_string(spec.frame);
    return spec;
}

const std::vector<std::string>& default_shot_tokens() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> list = {
        "start_scene",          "start_settings",         "start_languages",      "select_difficulty",
        "select_level",         "paint",                  "math_select_difficulty", "math_select_number",
        "math_game",            "math_game_played",       "math_statistic",       "math_three_select_number",
        "math_three_game",      "fraction_menu",          "fraction_game",        "fraction_game_played",
        "fraction_parts",       "fraction_equal",         "fraction_stats"};
    return list;
}

}  // namespace tw
