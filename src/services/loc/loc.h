// loc.h: the localisation service. Loads the texts of each of the 27 languages when first asked for
// (assets/locale/<code>.json with <area>_<code>.json merged over it), serves them by text key in the
// current language with English as the fallback, and tells listeners when the language changes. The current language is
// GameData.language_index; on first start it follows the system locale, later the stored "LngI".
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/loc/languages.h"
#include "services/signal.h"

namespace tw {

class GameData;
class GameLog;
class Prefs;

struct LocOptions {
    std::string locale_dir = "assets/locale";  // inside the resource tree
    // The system locale text (default: rt::sys::locale).
    std::function<std::string()> system_locale;
};

class Loc {
public:
    // Services may be null: without GameData the index lives here, without Prefs nothing is stored.
    Loc(Prefs* prefs, GameData* data, GameLog* log, LocOptions options = {});

    // The text of a key in the current language, normalised; an absent or empty text falls back to
    // English, and a key missing there too gives the empty text.
    std::string t(const std::string& key) const;
    // t() with line breaks turned into spaces, for one-line titles.
    std::string t_flat(const std::string& key) const;
    // An array of texts; a value that is not an array falls back to English's, else an empty list.
    std::vector<std::string> list(const std::string& key) const;

    static constexpr int lang_count() { return (int)LANGS.size(); }
    std::string lang_code() const;
    int lang_index() const;
    bool has_lang(const std::string& code) const;
    // Clamps, makes the language current, stores "LngI", saves the preferences, sends language_changed.
    void set_language(int index);
    int detect_system_index() const;
    // "pt_BR", "pt-br", " PT " all give Portuguese; unknown or empty gives 0 (English).
    static int index_from_locale(const std::string& locale);
    // Line breaks to "\n", typographic quotes to plain ones, no line break at the end.
    static std::string normalize(std::string_view text);

    Signal language_changed;

private:
    struct Entry {
        enum Kind { TEXT, ARRAY, OTHER } kind = TEXT;
        std::string text;                // normalised for TEXT; the JSON text for the others
        std::vector<std::string> items;  // ARRAY only, each normalised
    };
    using Table = std::unordered_map<std::string, Entry>;

    // Reads a language's files into its table (once; lookups call it on first use).
    void load_table(int index) const;
    const Entry* find(int index, const std::string& key) const;

    Prefs* _prefs;
    GameData* _data;
    GameLog* _log;
    LocOptions _options;
    int _own_index = 0;
    // Filled as languages are first used: the tables hold resource texts, the same whenever read.
    mutable std::vector<Table> _tables;
    mutable std::vector<bool> _loaded;
    mutable std::vector<std::string> _locale_files;  // the locale folder, listed once
    mutable bool _listed = false;
};

// The current language's text of `key` through the global localisation service, or the key itself
// when there is none (a test or tool running without it still shows which text belongs where).
std::string text_or_key(const std::string& key);
// text_or_key with line breaks turned into spaces.
std::string flat_text_or_key(const std::string& key);
// One entry of the current language's list `key` (the words of praise, the messages after an answer),
// drawn with the shared generator; empty without the service or without entries.
std::string random_list_entry(const std::string& key);

}  // namespace tw
