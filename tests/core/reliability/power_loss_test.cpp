// power_loss_test.cpp: the game's save paths (the preferences, a saved math exercise, a painting's colours,
// its thumbnail, a second level's thumbnail in an existing folder, starting a picture over) run on a disk
// that loses power at one write point, then again at the next, until every write point of the run has
// had its cut. After each cut the disk comes back as a restart would find it (power_loss_disk.h), and
// every stored file must be the whole version of before or after the save that was cut, with every
// earlier save kept: a kill keeps the system's cache, a power cut does not, so this is what shows a
// missing sync of a file or of its folder. Then the game's readers must start from it unharmed.
// TW_POWER_SEEDS=<n> restarts each cut n ways (3 by default; the long form runs 200).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/math/math_session.h"
#include "core/paint/paint_save.h"
#include "power_loss_disk.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "services/prefs/prefs.h"
#include "services/prefs/prefs_format.h"
#include "services/services.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace {

// A root no real disk has, so nothing below it can be reached but through the model.
const std::string ROOT = "/nonexistent-tintwise-power-loss/user";

std::vector<int> colors_of(int gen) {
    std::vector<int> colors;
    for (int i = 0; i < 12; ++i) colors.push_back((gen + i * 3) % 7 + 1);
    return colors;
}

tw::ServiceOptions save_options() {
    tw::ServiceOptions o;
    o.log = o.loc = o.audio = o.screens = o.viewport = false;
    return o;
}

// The saves of a run, one step per save point, in the order a child meets them. Every value is fixed,
// so each run writes the same bytes up to its cut.
const std::vector<std::function<void()>>& steps() {
    static const std::vector<std::function<void()>> list = {
        [] {
            tw::svc::prefs()->set_int("PowerGen", 2);
            tw::svc::prefs()->set_string("PowerPayload", std::string(3000, 'p'));
            tw::svc::prefs()->save();
        },
        [] {
            std::vector<tw::MathExample> examples = {{1, 2, 3, "+"}, {2, 2, 4, "+"}, {4, 1, 5, "+"}};
            tw::MathSession::store("Add", 5, examples, {2, 0, 1}, 1, 1.5, 2);
        },
        [] {
            tw::PaintSave::store_colors(1, colors_of(2));
            tw::svc::prefs()->save();
        },
        [] { tw::PaintSave::write_thumb(1, colors_of(2)); },  // the thumbnail folder is new
        [] { tw::PaintSave::write_thumb(2, colors_of(3)); },  // a new file in that folder
        [] { tw::PaintSave::write_thumb(1, colors_of(4)); },  // replacing a file
        [] {
            tw::PaintSave::store_colors(2, colors_of(3));
            tw::svc::prefs()->set_int("PowerGen", 3);
            tw::svc::prefs()->save();
        },
        [] { tw::PaintSave::clear(1); },  // the preferences, then the thumbnail goes
        [] {
            tw::svc::prefs()->erase("PowerPayload");
            tw::svc::prefs()->save();
        },
    };
    return list;
}

// What a first run left: a store and a thumbnail of level 3, all synced.
void set_up_before(twtest::PowerLossDisk& disk) {
    rt::files::set_disk(&disk);
    {
        tw::ServiceHost host(save_options());
        tw::svc::prefs()->set_int("PowerGen", 1);
        tw::svc::prefs()->set_string("PowerPayload", std::string(2000, 'o'));
        tw::PaintSave::store_colors(3, colors_of(1));
        tw::svc::prefs()->save();
        tw::PaintSave::write_thumb(3, colors_of(1));
    }
    rt::files::set_disk(nullptr);
    disk.sync_everything();
}

bool is_temporary(const std::string& path) { return path.find(".tmp-") != std::string::npos; }

// Stored files without the temporaries an interrupted write leaves (the next write of the file
// removes them); "absent" stands for a file that is not there.
std::map<std::string, std::string> stored_files(const twtest::PowerLossDisk& disk) {
    std::map<std::string, std::string> out;
    for (const auto& [path, bytes] : disk.live_files())
        if (!is_temporary(path)) out[path] = bytes;
    return out;
}

class PowerLoss : public ::testing::Test {
protected:
    void SetUp() override { rt::set_log_sink([](bool, const std::string&) {}); }
    void TearDown() override {
        rt::files::set_disk(nullptr);
        rt::set_log_sink(nullptr);
    }

private:
    twtest::RedirectedFiles _files{twtest::res_dir(), ROOT};
};

// Runs the steps on the disk; a step's write points are counted in `ends` (events after each step).
void run_steps(twtest::PowerLossDisk& disk, std::vector<int64_t>* ends = nullptr,
               std::vector<std::map<std::string, std::string>>* versions = nullptr) {
    rt::files::set_disk(&disk);
    {
        tw::ServiceHost host(save_options());
        for (const auto& step : steps()) {
            step();
            if (ends) ends->push_back(disk.events());
            if (versions) versions->push_back(stored_files(disk));
        }
    }
    rt::files::set_disk(nullptr);
}

// What a restart must find of one file: its version before or after the step that was cut.
void expect_old_or_new(const std::map<std::string, std::string>& found, const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after, const std::string& where) {
    std::vector<std::string> paths;
    for (const auto* m : {&found, &before, &after})
        for (const auto& [path, bytes] : *m) paths.push_back(path);
    auto version = [](const std::map<std::string, std::string>& m, const std::string& p) {
        auto it = m.find(p);
        return it == m.end() ? std::string("absent") : "(" + std::to_string(it->second.size()) + ") " + it->second;
    };
    for (const std::string& p : paths) {
        std::string got = version(found, p), old_one = version(before, p), new_one = version(after, p);
        EXPECT_TRUE(got == old_one || got == new_one)
            << where << ": " << p << " is neither the version before nor after the cut save (" << got.substr(0, 60)
            << "...)";
    }
}

// The game's readers start from the disk unharmed: the store is the file a save wrote and nothing is
// set aside, the painting's colours are whole, every thumbnail decodes whole.
void expect_readers_start(twtest::PowerLossDisk& disk, const std::string& where) {
    rt::files::set_disk(&disk);
    {
        tw::ServiceHost host(save_options());
        tw::Prefs* prefs = tw::svc::prefs();
        EXPECT_TRUE(prefs->damage().empty() && prefs->unreadable().empty()) << where;
        auto file = rt::files::read_user(tw::Prefs::FILE_NAME);
        ASSERT_TRUE(file.has_value()) << where << ": the store is gone";
        EXPECT_EQ(tw::encode_prefs(tw::decode_prefs(*file)), *file) << where << ": the store is not a file a save wrote";
        for (int level = 1; level <= 3; ++level) {
            std::string colors = prefs->get_string(tw::PaintSave::colors_key(level));
            EXPECT_TRUE(colors.empty() || !tw::PaintSave::load_colors(level).empty()) << where << " level " << level;
            if (rt::files::user_exists(tw::PaintSave::thumb_path(level))) {
                EXPECT_TRUE(tw::PaintSave::read_thumb(level).has_value()) << where << ": thumbnail " << level;
            }
        }
        if (prefs->has_key(tw::MathSession::key("Add", 5))) {
            EXPECT_TRUE(tw::MathSession::load_session("Add", 5).has_value()) << where;
        }
        prefs->hold_saves(true);  // looking changes nothing
    }
    rt::files::set_disk(nullptr);
}

TEST_F(PowerLoss, EveryFileIsTheWholeOldOrNewVersionAfterACutAtEveryWritePoint) {
    int seeds = 3;
    if (const char* env = std::getenv("TW_POWER_SEEDS")) seeds = std::max(1, std::atoi(env));

    // A run without a cut: the write points of each step and the files after it.
    twtest::PowerLossDisk clean(ROOT);
    set_up_before(clean);
    const int64_t start = clean.events();
    std::vector<int64_t> ends;
    std::vector<std::map<std::string, std::string>> versions{stored_files(clean)};
    run_steps(clean, &ends, &versions);
    const int64_t points = ends.back() - start;
    ASSERT_GT(points, 20) << "the steps reach the disk";
    ASSERT_EQ(versions.size(), steps().size() + 1);
    // The run did what it says: the thumbnail of level 1 came and went, level 2's stayed.
    EXPECT_TRUE(versions[4].count("paint_thumbs/l01.png"));
    EXPECT_FALSE(versions.back().count("paint_thumbs/l01.png"));
    EXPECT_TRUE(versions.back().count("paint_thumbs/l02.png"));

    for (int64_t cut = 1; cut <= points; ++cut) {
        twtest::PowerLossDisk disk(ROOT);
        set_up_before(disk);
        disk.cut_power_at(cut);
        run_steps(disk);
        ASSERT_TRUE(disk.power_lost());
        // The step that was cut: the first whose write points reach past the cut.
        size_t step = 0;
        while (ends[step] - start < cut) ++step;
        for (int seed = 0; seed < seeds; ++seed) {
            std::string where = "cut at write point " + std::to_string(cut) + " (step " + std::to_string(step + 1) +
                                "), restart " + std::to_string(seed);
            twtest::PowerLossDisk restart = disk.crash_image((uint32_t)(cut * 1000 + seed));
            expect_old_or_new(stored_files(restart), versions[step], versions[step + 1], where);
            expect_readers_start(restart, where);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
