// languages.h: the fixed list of interface languages (the index is what "LngI" stores and the order of
// the language panel) and the locale prefixes that stand for one of them.
#pragma once
#include <array>
#include <string_view>

namespace tw {

struct Language {
    std::string_view code;
    std::string_view name;  // in its own script
};

inline constexpr std::array<Language, 27> LANGS = {{
    {"en", "English"},    {"ru", "Русский"},    {"de", "Deutsch"},    {"fr", "Français"},  {"es", "Español"},
    {"pt", "Português"},  {"it", "Italiano"},   {"tr", "Türkçe"},     {"ja", "日本語"},    {"ko", "한국어"},
    {"zh", "简体中文"},   {"pl", "Polski"},     {"ar", "العربية"},    {"id", "Indonesia"}, {"th", "ไทย"},
    {"vi", "Tiếng Việt"}, {"kk", "Қазақша"},    {"uk", "Українська"}, {"be", "Беларуская"}, {"hy", "Հայերեն"},
    {"ka", "ქართული"},    {"az", "Azərbaycan"}, {"mn", "Монгол"},     {"lv", "Latviešu"},  {"et", "Eesti"},
    {"fi", "Suomi"},      {"no", "Norsk"},
}};

struct LanguageAlias {
    std::string_view prefix;
    std::string_view code;
};
// Norwegian Bokmål and Nynorsk share "no"; "in" is the old code of Indonesian.
inline constexpr std::array<LanguageAlias, 3> LANGUAGE_ALIASES = {{{"nb", "no"}, {"nn", "no"}, {"in", "id"}}};

}  // namespace tw
