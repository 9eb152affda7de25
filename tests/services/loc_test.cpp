// Localisation over small locale files of a temporary resource tree: merging, fallback to English,
// normalisation, lists, language choice from the system and from the preferences.
#include "services/loc/loc.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/text/text.h"
#include "services/game_data.h"
#include "services/prefs/prefs.h"
#include "service_env.h"

namespace {

using tw::Loc;

// Only the part before "_" or "-" counts, in upper or lower case and with spaces around it
// ignored: "  de-AT " gives 2 and "PT_br" gives 5. Both written forms of Norwegian, "nb" and "nn",
// share index 26, and the older code "in" for Indonesian gives 13. An unknown language, an empty
// text or a region alone such as "_DE" gives 0, English.
TEST(LocLanguages, IndexFromLocale) {
    struct Case { const char* locale; int index; };
    for (const Case& c : {Case{"ru_RU", 1}, Case{"en_US", 0}, Case{"de_DE", 2}, Case{"pt_BR", 5}, Case{"ja_JP", 8},
                          Case{"zh_CN", 10}, Case{"pl_PL", 11}, Case{"ar_SA", 12}, Case{"uk_UA", 17},
                          Case{"nb_NO", 26}, Case{"nn", 26}, Case{"in_ID", 13}, Case{"pt-BR", 5}, Case{"PT_br", 5},
                          Case{"  de-AT ", 2}, Case{"fr", 3}, Case{"", 0}, Case{"   ", 0}, Case{"xx_YY", 0},
                          Case{"_DE", 0}, Case{"C", 0}})
        EXPECT_EQ(Loc::index_from_locale(c.locale), c.index) << '"' << c.locale << '"';
}

// An entry's position in LANGS is the number stored under "LngI", so moving entries would change
// the language of existing preferences. Two positions are checked by content for that reason. The
// set drops duplicates, so a repeated code would leave fewer than 27.
TEST(LocLanguages, ListHas27DistinctCodes) {
    EXPECT_EQ(Loc::lang_count(), 27);
    std::set<std::string_view> codes;
    for (const auto& l : tw::LANGS) {
        codes.insert(l.code);
        EXPECT_FALSE(l.name.empty());
    }
    EXPECT_EQ(codes.size(), 27u);
    EXPECT_EQ(tw::LANGS[3].code, "fr");
    EXPECT_EQ(tw::LANGS[12].name, "العربية");
}

// Curly and low quotes become straight ones, "\r\n" and a lone "\r" become "\n", and line breaks
// at the end are dropped. Breaks inside the text and other typographic signs such as the long dash
// stay as they are.
TEST(LocLanguages, Normalisation) {
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"\xe2\x80\x9cHi\xe2\x80\x9d \xe2\x80\x9eso\xe2\x80\x9c it\xe2\x80\x99s \xe2\x80\x98x\xe2\x80\x99",
                               "\"Hi\" \"so\" it's 'x'"},
                          Case{"a\r\nb\rc\n\n", "a\nb\nc"}, Case{"\r\n\r\n", ""}, Case{"keep\n inner", "keep\n inner"},
                          Case{"\xe2\x80\x94 dash stays", "\xe2\x80\x94 dash stays"}})
        EXPECT_EQ(Loc::normalize(c.in), c.out);
}

class LocTest : public ::testing::Test {
protected:
    // Each language stands for one kind of file. English is complete, German has an empty text, an
    // empty list and a text where English has a list, French is valid JSON but not an object,
    // Japanese is cut off, and Russian has texts in its extra file only. Changing a value here can
    // alter several tests at once.
    void SetUp() override {
        env.res.write("assets/locale/en.json", R"({
            "hello": "Hello", "only_en": "English only", "empty_de": "From English",
            "quoted": "“One”\r\nit’s two\n\n", "count": 5, "arr": ["a", "b\r\n", 3], "arr_en_only": ["x"],
            "labelSettings": "Settings", "two_lines": "Top\nBottom"})");
        env.res.write("assets/locale/de.json", R"({"hello": "Hallo", "empty_de": "", "arr": [],
            "arr_en_only": "not a list", "labelSettings": "Einstellungen"})");
        env.res.write("assets/locale/extra_de.json", R"({"labelSettings": "Optionen", "extra_only": "Zusatz"})");
        env.res.write("assets/locale/fr.json", "[\"not\", \"an object\"]");
        env.res.write("assets/locale/extra_fr.json", "42");
        env.res.write("assets/locale/ja.json", "{\"hello\": \"broken");
        env.res.write("assets/locale/ru.json", "{}");
        env.res.write("assets/locale/extra_ru.json", R"({"hello": "Привет"})");
    }
    // The locale is read through the lambda when Loc asks for it, so a test has to set
    // env.system_locale before calling make(). Either pointer may be null.
    Loc make(tw::Prefs* prefs, tw::GameData* data) { return Loc(prefs, data, &log, {"assets/locale", [this] { return env.system_locale; }}); }

    twtest::ServiceEnv env;
    // Must stay below env, because members are built in the order of declaration and the log takes
    // its options from env.
    tw::GameLog log{env.log_options()};
};

TEST_F(LocTest, TextsMergeAndFallBackToEnglish) {
    tw::GameData data;
    data.language_index = 2;
    // The stored index agrees with data.language_index, so the system locale has no say in this
    // test.
    env.user.write("tintwise.cfg", "[prefs]\nLngI=2\n");
    tw::Prefs prefs(&log);
    Loc loc = make(&prefs, &data);
    EXPECT_EQ(loc.lang_code(), "de");
    EXPECT_EQ(loc.t("hello"), "Hallo");
    EXPECT_EQ(loc.t("labelSettings"), "Optionen");  // the extra file wins
    EXPECT_EQ(loc.t("extra_only"), "Zusatz");
    EXPECT_EQ(loc.t("empty_de"), "From English");  // empty text falls back
    EXPECT_EQ(loc.t("only_en"), "English only");
    EXPECT_EQ(loc.t("nowhere"), "");              // not the key itself
    // In en.json this is “One”, "\r\n", it’s two and two final breaks: the quotes are
    // straightened, the inner break becomes "\n" and the final ones go.
    EXPECT_EQ(loc.t("quoted"), "\"One\"\nit's two");
    EXPECT_EQ(loc.t("count"), "5");
    EXPECT_EQ(loc.t_flat("two_lines"), "Top Bottom");
}

TEST_F(LocTest, AreaFilesMergeOverTheMainFileInNameOrder) {
    env.res.write("assets/locale/math_de.json", R"({"hello": "Hallo Mathe", "math_title": "Rechnen",
        "labelSettings": "Mathe-Optionen", "both": "aus Mathe"})");
    env.res.write("assets/locale/paint_de.json", R"({"both": "aus Malen", "paint_title": "Malen"})");
    env.res.write("assets/locale/paint_ru.json", R"({"paint_title": "Рисование"})");
    // An area name holds no underscore: "old_math_de.json" has two, so it is passed over, as is
    // the name below that does not end in ".json".
    env.res.write("assets/locale/old_math_de.json", R"({"hello": "not an area file"})");
    env.res.write("assets/locale/math_de.json.bak", R"({"hello": "nor this"})");
    env.res.write("assets/locale/shot_de.json", "[\"not an object\"]");
    tw::GameData data;
    Loc loc = make(nullptr, &data);
    // Set after make(), since a Loc built without a stored language takes the system's. The index
    // is read from data at each lookup, which is why changing it here and again below is enough to
    // switch texts.
    data.language_index = 2;
    EXPECT_EQ(loc.t("hello"), "Hallo Mathe");             // over the main file
    EXPECT_EQ(loc.t("labelSettings"), "Mathe-Optionen");  // "extra" comes before "math"
    EXPECT_EQ(loc.t("both"), "aus Malen");                // "paint" after "math"
    EXPECT_EQ(loc.t("math_title"), "Rechnen");
    EXPECT_EQ(loc.t("paint_title"), "Malen");
    EXPECT_EQ(loc.t("extra_only"), "Zusatz");
    EXPECT_EQ(loc.t("arr_en_only"), "not a list");        // the main file's own keys stay
    data.language_index = 1;
    EXPECT_EQ(loc.t("paint_title"), "Рисование");         // each language its own files
    // Neither Russian nor English has this key; the German area file must not leak into another
    // language.
    EXPECT_EQ(loc.t("math_title"), "");
    EXPECT_EQ(loc.t("hello"), "Привет");
}

TEST_F(LocTest, Lists) {
    tw::GameData data;
    Loc loc = make(nullptr, &data);
    // Entries are normalised like single texts, so "b\r\n" becomes "b", and the number 3 becomes
    // the text "3".
    EXPECT_EQ(loc.list("arr"), (std::vector<std::string>{"a", "b", "3"}));
    EXPECT_EQ(loc.list("hello"), std::vector<std::string>{});  // a text is not a list
    EXPECT_EQ(loc.t("arr"), "[\"a\",\"b\\r\\n\",3]");         // other values as their JSON text
    data.language_index = 2;
    EXPECT_EQ(loc.list("arr"), std::vector<std::string>{});  // an empty list of the language stays empty
    // The German value is a text, which cannot serve as a list, so the English list is used. An
    // empty German list, by contrast, is a valid answer and does not fall back.
    EXPECT_EQ(loc.list("arr_en_only"), std::vector<std::string>{"x"});
    EXPECT_EQ(loc.list("missing"), std::vector<std::string>{});
}

TEST_F(LocTest, BrokenOrNonObjectFilesCountAsEmpty) {
    tw::GameData data;
    Loc loc = make(nullptr, &data);
    EXPECT_TRUE(loc.has_lang("en"));
    EXPECT_TRUE(loc.has_lang("de"));
    EXPECT_TRUE(loc.has_lang("ru"));   // only its extra file has texts
    EXPECT_FALSE(loc.has_lang("fr"));  // an array and a number
    EXPECT_FALSE(loc.has_lang("ja"));  // malformed
    EXPECT_FALSE(loc.has_lang("ko"));  // missing
    EXPECT_FALSE(loc.has_lang("xx"));
    data.language_index = 3;
    EXPECT_EQ(loc.t("hello"), "Hello");
    data.language_index = 1;
    EXPECT_EQ(loc.t("hello"), "Привет");
    // Each file that could not serve is named once in the log, with what was wrong with it.
    const std::pair<const char*, const char*> told[] = {
        {"locale file malformed", "assets/locale/ja.json"},
        {"locale file not an object", "assets/locale/fr.json"},
        {"locale file not an object", "assets/locale/extra_fr.json"},
        {"locale file missing or unreadable", "assets/locale/ko.json"},
    };
    for (const auto& [message, file] : told) {
        int n = 0;
        // Counts the log blocks that hold both the message and the file. French is asked for twice
        // above, by has_lang() and by t(), yet must give one warning per file, so a failed load
        // has to be remembered.
        for (const auto& block : log.ring())
            n += block.find(std::string("WRN [State] ") + message + "\n- file: `" + file + "`") != std::string::npos;
        EXPECT_EQ(n, 1) << message << " " << file;
    }
    EXPECT_FALSE(twtest::ring_has(log, "assets/locale/de.json`")) << "a good file is not reported";
}

TEST_F(LocTest, WithoutStoredLanguageTheSystemLocaleDecidesEveryStart) {
    env.system_locale = "de_DE";
    tw::Prefs prefs(&log);
    tw::GameData data(&prefs);
    Loc loc = make(&prefs, &data);
    EXPECT_EQ(data.language_index, 2);
    EXPECT_EQ(data.language_index, loc.detect_system_index());
    // The system's choice is not stored. If it were, the next start would find a stored language
    // and no longer follow a changed system locale.
    EXPECT_FALSE(prefs.has_key("LngI"));
    // The language line must be the last block logged; its first 14 characters are left out of the
    // comparison.
    EXPECT_EQ(log.ring().back().substr(14), "INF [State] language from system \u2014 de\n- locale: `de_DE`");
    EXPECT_EQ(rt::text_language(), "de");
}

TEST_F(LocTest, StoredLanguageIsClampedAndWinsOverTheSystem) {
    env.system_locale = "de_DE";
    struct Case { const char* stored; int index; };
    // 40 is above the last index and becomes 26, -3 becomes 0, and 8 is kept. All services are
    // built anew in each round, after the file is written, so that each value goes through a full
    // start.
    for (const Case& c : {Case{"40", 26}, Case{"-3", 0}, Case{"8", 8}}) {
        env.user.write("tintwise.cfg", std::string("[prefs]\nLngI=") + c.stored + "\n");
        tw::Prefs prefs(&log);
        tw::GameData data(&prefs);
        Loc loc = make(&prefs, &data);
        EXPECT_EQ(data.language_index, c.index) << c.stored;
        EXPECT_EQ(loc.lang_index(), c.index);
    }
}

TEST_F(LocTest, SetLanguageStoresSavesAndNotifies) {
    tw::Prefs prefs(&log);
    tw::GameData data(&prefs);
    Loc loc = make(&prefs, &data);
    int calls = 0;
    int id = loc.language_changed.connect([&] { ++calls; });
    loc.set_language(3);
    EXPECT_EQ(loc.lang_code(), "fr");
    EXPECT_EQ(data.language_index, 3);
    EXPECT_EQ(rt::text_language(), "fr");
    EXPECT_EQ(calls, 1);
    // Nothing is left to save, because set_language() has already written the file; the next line
    // checks its exact content.
    EXPECT_FALSE(prefs.is_changed());
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nLngI=3\n");

    struct Case { int asked, got; };
    for (const Case& c : {Case{40, 26}, Case{-1, 0}}) {
        loc.set_language(c.asked);
        EXPECT_EQ(data.language_index, c.got);
        EXPECT_EQ(prefs.get_int("LngI"), c.got);
    }
    // One call for French and one for each out-of-range request, which are clamped but still
    // notify: 1 + 2 = 3.
    EXPECT_EQ(calls, 3);
    loc.language_changed.disconnect(id);
    loc.set_language(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(LocTest, WorksWithoutOtherServices) {
    env.system_locale = "ja_JP";
    Loc loc(nullptr, nullptr, nullptr, {"assets/locale", [this] { return env.system_locale; }});
    EXPECT_EQ(loc.lang_code(), "ja");
    // With no GameData and no Prefs, Loc has to keep the chosen index itself.
    loc.set_language(2);
    EXPECT_EQ(loc.t("hello"), "Hallo");
}

TEST(Signal, ListenersMayDisconnectWhileBeingNotified) {
    tw::Signal s;
    std::vector<int> order;
    // Declared before the first listener because that lambda captures it by reference; the id is
    // known only once the second connect() returns.
    int second = 0;
    int first = s.connect([&] {
        order.push_back(1);
        s.disconnect(second);  // not called any more in this round
    });
    second = s.connect([&] { order.push_back(2); });
    int third = 0;
    third = s.connect([&] {
        order.push_back(3);
        s.disconnect(third);  // itself
    });
    s.emit();
    s.emit();
    // In the first round listener 1 removes 2 before its turn, then 3 runs and removes itself,
    // giving 1, 3. The second round reaches only 1, which disconnects the id of 2 again without
    // effect.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1}));
    s.disconnect(first);
    EXPECT_EQ(s.listener_count(), 0);
}

}  // namespace

namespace {

// The shipped locale files, read through the service as the game reads them.
TEST(LocShipped, EveryLanguageOfTheListHasTexts) {
    twtest::ServiceEnv env;
    twtest::RedirectedFiles files(twtest::res_dir());
    if (!rt::files::res_exists("assets/locale/en.json")) GTEST_SKIP() << "resource tree not baked";
    // The fixed locale keeps the result independent of the machine's own language.
    Loc loc(nullptr, nullptr, nullptr, {"assets/locale", [] { return std::string("en_US"); }});
    for (int i = 0; i < Loc::lang_count(); ++i) {
        std::string code(tw::LANGS[i].code);
        // This is the check that proves the language has texts of its own. The text lookup below
        // could also be satisfied by the English fallback.
        EXPECT_TRUE(loc.has_lang(code)) << code;
        loc.set_language(i);
        EXPECT_FALSE(loc.t("labelButtonBack").empty()) << code;
    }
}

}  // namespace
