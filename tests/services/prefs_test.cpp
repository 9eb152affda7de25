// Preferences store over a temporary user directory: types across a restart, conversions, the changed
// flag and its save points, the write log, damaged files and failing writes.
#include "services/prefs/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "runtime/platform/files_disk.h"
#include "support/forwarding_disk.h"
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
    // A folder where the file should be makes the atomic rename fail (this works even as root); it
    // appears after the start, so the store never saw it as its file.
    Prefs prefs(&log);
    std::filesystem::create_directory(env.user.file("tintwise.cfg"));
    prefs.set_string("PaintDataColors3", "1,2,3");
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.is_changed());
    std::filesystem::remove(env.user.file("tintwise.cfg"));
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.is_changed());
    EXPECT_EQ(Prefs(&log).get_string("PaintDataColors3"), "1,2,3");
}

// Names of the copies kept beside the store, sorted.
std::vector<std::string> damaged_copies(const twtest::TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("tintwise.cfg.damaged-", 0) == 0) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

int blocks_with(const tw::GameLog& log, const std::string& text) {
    int n = 0;
    for (const auto& b : log.ring()) n += b.find(text) != std::string::npos;
    return n;
}

// A store file read only in part at start holds progress this run never saw: records appended by
// index, keys this run erases. The old file is kept whole beside the store and the store holds exactly
// what this run wrote.
TEST_F(PrefsTest, AFileDamagedAtStartIsKeptAsideBeforeTheFirstSave) {
    const std::string garbage = "[prefs]\nDataResultNumberAdd10Index0=\"old 0\"\n\xff\xfe\x01 line noise\n"
                                "DataResultNumberAdd10Index1=\"old 1\"\nLngI=3\n[editor]\nzoom=2\n";
    struct Case {
        const char* what;
        std::function<void()> before_start, before_save;
        std::string index_free;  // the key this run appends its record under
        std::string kept;         // content of the copy kept aside
    } cases[] = {
        {"garbage lines", [&] { env.user.write("tintwise.cfg", garbage); }, [] {},
         "DataResultNumberAdd10Index2", garbage},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(env.user.path());
        std::filesystem::create_directories(env.user.path());
        c.before_start();
        tw::GameLog run_log{env.log_options()};
        {
            Prefs prefs(&run_log);
            EXPECT_FALSE(prefs.damage().empty()) << c.what;
            // As the math screen does: the first free index takes the new record.
            int index = 0;
            while (prefs.has_key("DataResultNumberAdd10Index" + std::to_string(index))) ++index;
            EXPECT_EQ("DataResultNumberAdd10Index" + std::to_string(index), c.index_free) << c.what;
            prefs.set_string(c.index_free, "30.12.2026 08:00 1");
            prefs.set_string("MathSession_Add_10_1", "{\"step\":5}");
            prefs.erase("MathSession_Add_10_1");  // the exercise was finished
            prefs.erase("LngI");
            c.before_save();
            EXPECT_TRUE(prefs.save()) << c.what;
            prefs.set_int("selectedNumber", 10);
            EXPECT_TRUE(prefs.save()) << c.what;
        }
        auto copies = damaged_copies(env.user);
        ASSERT_EQ(copies.size(), 1u) << c.what;
        EXPECT_TRUE(std::regex_match(copies[0], std::regex("tintwise\\.cfg\\.damaged-\\d{8}-\\d{6}"))) << copies[0];
        EXPECT_EQ(env.user.read(copies[0]), c.kept) << c.what;
        EXPECT_EQ(blocks_with(run_log, "WRN [Save] damaged preferences kept aside\n- file: `" + copies[0] + "`"), 1)
            << c.what;

        // The next start reads what this run wrote, and nothing it erased comes back.
        Prefs next(&log);
        EXPECT_TRUE(next.damage().empty()) << c.what;
        EXPECT_EQ(next.get_string(c.index_free), "30.12.2026 08:00 1") << c.what;
        EXPECT_FALSE(next.has_key("MathSession_Add_10_1")) << c.what;
        EXPECT_FALSE(next.has_key("LngI")) << c.what;
        EXPECT_EQ(next.get_int("selectedNumber"), 10) << c.what;
    }
    // What parsed of the damaged file stays in the store: its two records sit before the new one.
    Prefs last(&log);
    EXPECT_EQ(last.get_string("DataResultNumberAdd10Index0"), "old 0");
    EXPECT_EQ(last.get_string("DataResultNumberAdd10Index1"), "old 1");
}

TEST_F(PrefsTest, AStoreOfItsOwnIsReplacedInPlaceWithNoCopy) {
    env.user.write("tintwise.cfg", "[prefs]\n; a note\nLngI=4\n\n");
    Prefs prefs(&log);
    EXPECT_TRUE(prefs.damage().empty());
    prefs.set_int("selectedNumber", 20);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nLngI=4\nselectedNumber=20\n");
    EXPECT_TRUE(damaged_copies(env.user).empty());
    EXPECT_EQ(blocks_with(log, "damaged"), 0);
}

TEST_F(PrefsTest, OnlyTheNewestFewDamagedCopiesAreKept) {
    const char* older[] = {"tintwise.cfg.damaged-20240101-090000", "tintwise.cfg.damaged-20250101-090000",
                           "tintwise.cfg.damaged-20250101-090000-2", "tintwise.cfg.damaged-20260101-090000"};
    for (const char* name : older) env.user.write(name, "old copy");
    env.user.write("tintwise.cfg", "[prefs]\nLngI=2\nnot a line\n");
    {
        Prefs prefs(&log);
        prefs.set_int("LngI", 5);
    }
    auto copies = damaged_copies(env.user);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0], "tintwise.cfg.damaged-20250101-090000-2");
    EXPECT_EQ(copies[1], "tintwise.cfg.damaged-20260101-090000");
    EXPECT_EQ(env.user.read(copies[2]), "[prefs]\nLngI=2\nnot a line\n");
    EXPECT_EQ(Prefs(&log).get_int("LngI"), 5);
}

TEST_F(PrefsTest, ADamagedFileIsLeftAloneByARunThatChangesNothing) {
    env.user.write("tintwise.cfg", "[prefs]\nLngI=2\n\x01\x02\n");
    {
        Prefs prefs(&log);
        EXPECT_EQ(prefs.damage(), "damaged");
        EXPECT_TRUE(prefs.save());
    }
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nLngI=2\n\x01\x02\n");
    EXPECT_TRUE(damaged_copies(env.user).empty());
}

// Every file of the user folder with its bytes, by relative path (folders as "<name>/").
std::map<std::string, std::string> folder_contents(const twtest::TempDir& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
        std::string rel = std::filesystem::relative(e.path(), dir.path()).string();
        if (e.is_directory()) out[rel + "/"] = "";
        else out[rel] = "(" + std::to_string(e.file_size()) + " bytes)";
    }
    return out;
}

// Runs `body` in a child process as the user nobody (root reads everything) and answers its exit
// status; -1 when the child died.
int run_as_nobody(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(90);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Answers every read of one file with a failure, as a disk with a bad sector would.
class FailingRead : public twtest::ForwardingDisk {
public:
    explicit FailingRead(std::string path) : _path(std::move(path)) {}
    rt::files::ReadResult read(const std::string& p) override {
        if (p == _path) return {rt::files::ReadStatus::failed, {}, "Input/output error"};
        return ForwardingDisk::read(p);
    }

private:
    std::string _path;
};

// A store that exists but cannot be read is a child's progress behind a wrong permission, not a
// damaged file: the run plays with defaults, logs why once, and neither moves, replaces nor copies it,
// however often it saves.
TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftUntouchedAndNothingIsSavedOverIt) {
    const std::string progress = "[prefs]\nDataResultNumberAdd10Index0=\"05.03.2026 10:00 0\"\nLngI=4\n";
    // Plays one run as the game would; 0 when it saw what it should.
    auto play = [](tw::GameLog& run_log, const std::string& why) {
        Prefs prefs(&run_log);
        if (prefs.unreadable().find(why) == std::string::npos || !prefs.damage().empty()) return 1;
        if (prefs.get_int("LngI", -1) != -1 || prefs.has_key("DataResultNumberAdd10Index0")) return 2;
        prefs.set_string("DataResultNumberAdd10Index0", "30.12.2026 08:00 1");
        prefs.set_int("LngI", 7);
        if (prefs.save() || prefs.save()) return 3;
        int told = blocks_with(run_log, "WRN [Save] preferences cannot be read: kept as they are, nothing is saved\n"
                                        "- file: `tintwise.cfg`\n- why: `" + why);
        return told == 1 ? 0 : 10 + told;
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string why;
        bool as_nobody;  // mode 000 stops only a user who is not root
        bool failing_disk;
    } cases[] = {
        {"mode 000", [&] {
             env.user.write("tintwise.cfg", progress);
             std::filesystem::permissions(env.user.file("tintwise.cfg"), std::filesystem::perms::none);
         }, "Permission denied", true, false},
        {"a folder in its place", [&] { env.user.write("tintwise.cfg/inside", progress); }, "it is a folder", false, false},
        {"a read error", [&] { env.user.write("tintwise.cfg", progress); }, "Input/output error", false, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(env.user.path());
        std::filesystem::create_directories(env.user.path());
        // Anyone may write the folder, so a rename aside or a replacement would succeed if tried.
        std::filesystem::permissions(env.user.path(), std::filesystem::perms::all);
        c.make();
        auto before = folder_contents(env.user);
        FailingRead failing(env.user.file("tintwise.cfg"));
        if (c.failing_disk) rt::files::set_disk(&failing);
        int status = 0;
        if (c.as_nobody) {
            status = run_as_nobody([&] {
                tw::GameLog run_log{env.log_options()};
                return play(run_log, c.why);
            });
        } else {
            tw::GameLog run_log{env.log_options()};
            status = play(run_log, c.why);
        }
        rt::files::set_disk(nullptr);
        EXPECT_EQ(status, 0) << c.what << ": 1 not seen as unreadable, 2 values from it, 3 saved, 10 + n told n times";
        EXPECT_EQ(folder_contents(env.user), before) << c.what;
        std::filesystem::permissions(env.user.file("tintwise.cfg"), std::filesystem::perms::owner_all);
        EXPECT_EQ(env.user.read(c.failing_disk || c.as_nobody ? "tintwise.cfg" : "tintwise.cfg/inside"), progress)
            << c.what;
    }
}

TEST_F(PrefsTest, WorksWithoutASessionLog) {
    Prefs prefs(nullptr);
    prefs.set_int("a", 1);
    prefs.erase("a");
    EXPECT_TRUE(prefs.save());
}

}  // namespace
