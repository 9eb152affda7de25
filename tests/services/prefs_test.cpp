// Preferences store over a temporary user directory: types across a restart, conversions, the changed
// flag and its save points, the write log, damaged files and failing writes.
#include "services/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "services/log/game_log.h"
#include "service_env.h"

namespace {

using tw::Prefs;

class PrefsTest : public ::testing::Test {
protected:
    twtest::ServiceEnv env;
    tw::GameLog log{env.log_options()};
};

TEST_F(PrefsTest, NoFileGivesFallbacks) {
    Prefs prefs(&log);
    EXPECT_EQ(prefs.get_int("RandomCases", 1), 1);
    EXPECT_FALSE(prefs.has_key("LngI"));
    EXPECT_EQ(prefs.get_float("posSaveX"), 0.0);
    EXPECT_EQ(prefs.get_string("selectedOperation", "Add"), "Add");
    EXPECT_FALSE(prefs.is_changed());
}

TEST_F(PrefsTest, ValuesComeBackWithTheirTypesAfterARestart) {
    const std::string huge(3 << 20, 'x');
    const std::string mixed = "line one\nline \"two\"\r\nkey=value [prefs]\t\\ العربية 日本語";
    {
        Prefs prefs(&log);
        prefs.set_int("LngI", 12);
        prefs.set_int("big", -9000000000LL);
        prefs.set_float("MusicVolume", 0.35);
        prefs.set_float("posSaveX", 2.0);
        prefs.set_string("selectedOperation", "Fra");
        prefs.set_string("text", mixed);
        prefs.set_string("huge", huge + "\n");
        prefs.set_string("empty", "");
        EXPECT_TRUE(prefs.save());
    }
    Prefs prefs(&log);
    const auto& v = prefs.values();
    EXPECT_EQ(v.at("LngI"), tw::PrefValue(int64_t(12)));
    EXPECT_EQ(v.at("big"), tw::PrefValue(int64_t(-9000000000LL)));
    EXPECT_EQ(v.at("MusicVolume"), tw::PrefValue(0.35));
    EXPECT_EQ(v.at("posSaveX"), tw::PrefValue(2.0));  // a whole-valued real stays a real
    EXPECT_EQ(v.at("selectedOperation"), tw::PrefValue(std::string("Fra")));
    EXPECT_EQ(v.at("text"), tw::PrefValue(mixed));
    EXPECT_EQ(v.at("huge"), tw::PrefValue(huge + "\n"));
    EXPECT_EQ(v.at("empty"), tw::PrefValue(std::string()));
    EXPECT_EQ(v.size(), 8u);
}

TEST_F(PrefsTest, GetsConvertBetweenTypes) {
    Prefs prefs(&log);
    prefs.set_int("whole", 7);
    prefs.set_float("real", -2.7);
    prefs.set_float("nan", std::nan(""));
    prefs.set_float("big", 1e30);
    prefs.set_string("digits", " 42 ");
    prefs.set_string("decimal", "3.9");
    prefs.set_string("word", "abc");
    EXPECT_EQ(prefs.get_float("whole"), 7.0);
    EXPECT_EQ(prefs.get_string("whole"), "7");
    EXPECT_EQ(prefs.get_int("real"), -2);  // cut toward zero
    EXPECT_EQ(prefs.get_string("real"), "-2.7");
    EXPECT_EQ(prefs.get_int("nan", 5), 5);
    EXPECT_EQ(prefs.get_int("big"), INT64_MAX);
    EXPECT_EQ(prefs.get_int("digits"), 42);
    EXPECT_EQ(prefs.get_int("decimal"), 3);
    EXPECT_EQ(prefs.get_float("decimal"), 3.9);
    EXPECT_EQ(prefs.get_int("word", -1), -1);
    EXPECT_EQ(prefs.get_float("word", 0.5), 0.5);
}

TEST_F(PrefsTest, SaveWritesOnlyWhenChangedButAlwaysAfterASetter) {
    Prefs prefs(&log);
    prefs.set_int("a", 1);
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.is_changed());
    // A marker in the file shows whether a later save rewrote it.
    env.user.write("tintwise.cfg", "marker");
    prefs.save();
    EXPECT_EQ(env.user.read("tintwise.cfg"), "marker");
    prefs.set_int("a", 1);  // same value: still a write
    EXPECT_TRUE(prefs.is_changed());
    prefs.save();
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\na=1\n");
}

TEST_F(PrefsTest, EraseRemovesAndMarksOnlyWhenStored) {
    Prefs prefs(&log);
    int64_t before = log.event_count();
    prefs.erase("absent");
    EXPECT_FALSE(prefs.is_changed());
    EXPECT_EQ(log.event_count(), before);
    prefs.set_string("k", "v");
    prefs.save();
    prefs.erase("k");
    EXPECT_TRUE(prefs.is_changed());
    EXPECT_FALSE(prefs.has_key("k"));
    EXPECT_EQ(log.ring().back().substr(14), "DBG [Save] set\n- key: `k`\n- value: ``");
}

TEST_F(PrefsTest, IntStringAndEraseLogTheWriteButFloatDoesNot) {
    Prefs prefs(&log);
    int64_t before = log.event_count();
    prefs.set_float("SfxVolume", 0.5);
    EXPECT_EQ(log.event_count(), before);
    prefs.set_int("selectedNumber", 20);
    EXPECT_EQ(log.ring().back().substr(14), "DBG [Save] set\n- key: `selectedNumber`\n- value: `20`");
    prefs.set_string("selectedOperation", "Mul");
    EXPECT_EQ(log.ring().back().substr(14), "DBG [Save] set\n- key: `selectedOperation`\n- value: `Mul`");
    EXPECT_EQ(log.event_count(), before + 2);
}

TEST_F(PrefsTest, FailedWriteKeepsTheChangeForTheNextSave) {
    // A folder where the file should be makes the atomic rename fail (this works even as root).
    std::filesystem::create_directory(env.user.file("tintwise.cfg"));
    Prefs prefs(&log);
    prefs.set_string("PaintDataColors3", "1,2,3");
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.is_changed());
    std::filesystem::remove(env.user.file("tintwise.cfg"));
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.is_changed());
    EXPECT_EQ(Prefs(&log).get_string("PaintDataColors3"), "1,2,3");
}

TEST_F(PrefsTest, FileUnreadableAtStartIsReadAgainBeforeItIsReplaced) {
    // A folder stands for a file that cannot be read at start (another program holds it for a moment).
    std::filesystem::create_directory(env.user.file("tintwise.cfg"));
    Prefs prefs(&log);
    EXPECT_FALSE(prefs.has_key("LngI"));
    prefs.set_int("selectedNumber", 20);
    EXPECT_FALSE(prefs.save());
    // The file is readable again: its stored progress survives the save, this run's write wins.
    std::filesystem::remove(env.user.file("tintwise.cfg"));
    env.user.write("tintwise.cfg", "[prefs]\nLngI=4\nselectedNumber=10\nPaintDataColors3=\"1,2\"\n");
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nLngI=4\nPaintDataColors3=\"1,2\"\nselectedNumber=20\n");
    EXPECT_EQ(prefs.get_int("LngI"), 4);

    // Read once, the file is the store's own again: later saves replace it as a whole.
    env.user.write("tintwise.cfg", "[prefs]\nstray=1\n");
    prefs.set_int("selectedNumber", 15);
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(Prefs(&log).has_key("stray"));
}

TEST_F(PrefsTest, DamagedFileStartsWithWhatParsesAndSaveWritesItClean) {
    const char raw[] = "[prefs]\nLngI=3\n\xff\xfe\x00garbage\nSoundOn=\"unterminated\nMusicVolume=0.25\n";
    env.user.write("tintwise.cfg", std::string(raw, sizeof raw - 1));
    {
        Prefs prefs(&log);
        EXPECT_EQ(prefs.get_int("LngI"), 3);
        EXPECT_EQ(prefs.get_float("MusicVolume"), 0.25);
        EXPECT_FALSE(prefs.has_key("SoundOn"));
        prefs.set_int("SoundOn", 1);
    }  // the end of the run saves
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nLngI=3\nMusicVolume=0.25\nSoundOn=1\n");
}

TEST_F(PrefsTest, WorksWithoutASessionLog) {
    Prefs prefs(nullptr);
    prefs.set_int("a", 1);
    prefs.erase("a");
    EXPECT_TRUE(prefs.save());
}

}  // namespace
