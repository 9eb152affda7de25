// save_kill_test.cpp: the game's own save paths (the preferences, a saved math exercise, a result
// record, a painting's colours and its thumbnail) run in a child process that is killed with SIGKILL
// at random moments. After every kill each file must be a whole earlier or later version, never
// missing, empty or cut short, and the game's readers must start from it with nothing lost.
// TW_KILLS=<n> sets the number of kills (50 by default; the long form runs 1000).
// Also a user data folder that cannot be written to (read-only, or full): the game goes on, the
// session log says so once, and the files already there stay as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "core/paint/paint_save.h"
#include "runtime/draw/image.h"
#include "runtime/platform/files.h"
#include "runtime/platform/files_disk.h"
#include "runtime/platform/log.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"
#include "services/prefs/prefs_format.h"
#include "services/services.h"
#include "support/forwarding_disk.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace {

constexpr int LEVEL = 1;
const char* const OPERATION = "Add";
constexpr int NUMBER = 5;

// The payload of a generation: long enough that writing the store takes a while, and checkable.
std::string payload(int64_t gen) {
    std::string text;
    std::mt19937 rng((uint32_t)gen);
    for (int i = 0; i < 6000; ++i) text += (char)('a' + rng() % 26);
    return text;
}

// The colours of a painting of level 1 at a generation (1..7 each).
std::vector<int> colors_of(int64_t gen) {
    std::vector<int> colors;
    for (int i = 0; i < 12; ++i) colors.push_back((int)((gen + i * 3) % 7) + 1);
    return colors;
}

// Services as the game makes them for saving, without sound, screens or a language service.
tw::ServiceOptions save_options() {
    tw::ServiceOptions o;
    o.log = o.loc = o.audio = o.screens = o.viewport = false;
    return o;
}

// The system's disk, telling the parent (one byte on a pipe) before each step of a thumbnail write: the
// temporary's bytes, the rename, the folder sync. The parent kills on one of them, so kills land inside
// thumbnail writes and not only in the longer work around them.
class TellingDisk : public twtest::ForwardingDisk {
public:
    explicit TellingDisk(int fd) : _fd(fd) {}
    int write_new(const std::string& p, const std::string& d, bool sync) override {
        tell(p);
        return ForwardingDisk::write_new(p, d, sync);
    }
    int rename(const std::string& a, const std::string& b) override {
        tell(b);
        return ForwardingDisk::rename(a, b);
    }
    void sync_folder(const std::string& p) override {
        tell(p + "/");
        ForwardingDisk::sync_folder(p);
    }

private:
    void tell(const std::string& path) {
        if (_fd < 0 || path.find(tw::PaintSave::THUMB_DIR) == std::string::npos) return;
        char c = 't';
        (void)!write(_fd, &c, 1);
    }
    int _fd;
};

// The child: saves generation after generation until it is killed. With `thumb_fd` it tells of each
// step of its thumbnail writes there.
[[noreturn]] void save_forever(int ready_fd, int thumb_fd) {
    TellingDisk telling(thumb_fd);
    rt::files::set_disk(&telling);
    tw::ServiceHost host(save_options());
    tw::Prefs* prefs = tw::svc::prefs();
    int64_t gen = prefs->get_int("KillGen", 0);
    bool told = false;
    while (true) {
        ++gen;
        prefs->set_int("KillGen", gen);
        prefs->set_string("KillPayload", payload(gen));
        // The saved exercise carries its generation as its error count; storing it saves the store.
        std::vector<tw::MathExample> examples = {{1, 2, 3, "+"}, {2, 2, 4, "+"}, {4, 1, 5, "+"}};
        tw::MathSession::store(OPERATION, NUMBER, examples, {2, 0, 1}, (int)(gen % 3), 1.5, (int)gen);
        if (!tw::MathResults::append(OPERATION, NUMBER, (double)gen, (int)gen)) {
            // All record slots taken: start the series again (an erase the next start must see).
            for (int i = 0; i < tw::MathResults::MAX_RECORDS; ++i)
                prefs->erase(tw::svc::data()->math_key(OPERATION, NUMBER, i));
            prefs->save();
        }
        tw::PaintSave::store_colors(LEVEL, colors_of(gen));
        prefs->set_int("KillPaintGen", gen);
        prefs->save();
        tw::PaintSave::write_thumb(LEVEL, colors_of(gen));
        if (!told) {
            told = true;
            char c = 'r';
            (void)!write(ready_fd, &c, 1);
        }
    }
}

// The records the child's rounds leave, from `records` as they stood after generation `from` up to
// generation `to`: each generation appends itself, or erases the series when it is full. A kill between
// a generation's first save and its record's save skips that generation's record for good (the next
// child goes on with the generation after it), which is why the check runs from what it saw last.
std::vector<int64_t> run_series(std::vector<int64_t> records, int64_t from, int64_t to) {
    for (int64_t g = from + 1; g <= to; ++g) {
        if ((int)records.size() < tw::MathResults::MAX_RECORDS) records.push_back(g);
        else records.clear();
    }
    return records;
}

// The thumbnail of a generation's colours, built once per colour set (they repeat every 7 generations).
const std::vector<uint8_t>& thumb_of(int64_t gen) {
    static std::map<int64_t, std::vector<uint8_t>> built;
    int64_t key = ((gen % 7) + 7) % 7;
    auto it = built.find(key);
    if (it == built.end()) it = built.emplace(key, tw::PaintSave::build_thumb(LEVEL, colors_of(gen))->rgba).first;
    return it->second;
}

// What the previous check saw, so the next one can tell that nothing went backwards.
struct Seen {
    int64_t gen = 0;
    std::vector<int64_t> records;  // the generation of each result record, in index order
    bool thumb = false;
};

// Reads the folder the way the next start does and checks every file; failures name the kill.
void check_folder(const twtest::TempDir& user, int kill, Seen& seen) {
    SCOPED_TRACE("after kill " + std::to_string(kill));
    // The store is whole: it reads back to exactly what a save wrote, payload and all.
    std::string file = user.read(tw::Prefs::FILE_NAME);
    ASSERT_FALSE(file.empty()) << "the store is missing or empty";
    tw::PrefMap values = tw::decode_prefs(file);
    ASSERT_EQ(tw::encode_prefs(values), file) << "the store is not a file a save wrote";
    ASSERT_TRUE(values.count("KillGen"));
    int64_t gen = std::get<int64_t>(values.at("KillGen"));
    EXPECT_GE(gen, seen.gen);
    ASSERT_TRUE(values.count("KillPayload"));
    EXPECT_EQ(std::get<std::string>(values.at("KillPayload")), payload(gen));

    tw::ServiceHost host(save_options());
    // The saved exercise is the one of this generation or the one before it.
    auto session = tw::MathSession::load_session(OPERATION, NUMBER);
    ASSERT_TRUE(session.has_value()) << "the saved exercise is unusable";
    EXPECT_TRUE(session->errors == gen || session->errors == gen - 1) << session->errors << " at " << gen;
    EXPECT_EQ(session->examples.size(), 3u);
    // The records are exactly those the rounds since the last check leave: none lost, none changed,
    // this generation's there or (the kill fell between its two saves) not yet.
    auto records = tw::MathResults::read(OPERATION, NUMBER);
    std::vector<int64_t> got;
    for (const auto& r : records) {
        EXPECT_EQ((int64_t)r.seconds, (int64_t)r.errors);
        got.push_back(r.errors);
    }
    EXPECT_TRUE(got == run_series(seen.records, seen.gen, gen) || got == run_series(seen.records, seen.gen, gen - 1))
        << got.size() << " records at generation " << gen << ", first " << (got.empty() ? -1 : got.front())
        << ", last " << (got.empty() ? -1 : got.back()) << "; " << seen.records.size() << " at generation "
        << seen.gen;
    // The painting: the colours of a generation that was saved, and a thumbnail that decodes whole.
    auto colors = tw::PaintSave::load_colors(LEVEL);
    if (values.count("KillPaintGen")) {
        int64_t paint_gen = std::get<int64_t>(values.at("KillPaintGen"));
        EXPECT_EQ(colors, colors_of(paint_gen));
    }
    bool thumb_exists = user.exists(tw::PaintSave::thumb_path(LEVEL));
    if (seen.thumb) {
        EXPECT_TRUE(thumb_exists) << "the thumbnail went missing";
    }
    if (thumb_exists) {
        auto thumb = tw::PaintSave::read_thumb(LEVEL);
        ASSERT_TRUE(thumb.has_value()) << "the thumbnail is not a whole 200 x 150 picture";
        // The thumbnail is written after the colours are saved: it shows them, or the ones before.
        ASSERT_TRUE(values.count("KillPaintGen"));
        int64_t paint_gen = std::get<int64_t>(values.at("KillPaintGen"));
        EXPECT_TRUE(thumb->rgba == thumb_of(paint_gen) || thumb->rgba == thumb_of(paint_gen - 1))
            << "the thumbnail shows neither the saved colours nor the ones before them";
    }
    // Nothing was set aside as damaged: the next start found every file whole.
    for (const auto& entry : std::filesystem::directory_iterator(user.path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
    seen = {gen, got, thumb_exists};
}

class SaveKill : public ::testing::Test {
protected:
    void SetUp() override { rt::set_log_sink([](bool, const std::string&) {}); }
    void TearDown() override { rt::set_log_sink(nullptr); }
    twtest::TempDir user;

private:
    twtest::RedirectedFiles _files{twtest::res_dir(), user.path()};
};

TEST_F(SaveKill, EveryFileIsWholeAfterEachKillAndTheNextStartReadsIt) {
    int kills = 50;
    if (const char* env = std::getenv("TW_KILLS")) kills = std::max(1, std::atoi(env));
    std::mt19937 rng(20261230);
    Seen seen;
    for (int kill = 1; kill <= kills; ++kill) {
        // Even kills fall inside a thumbnail write, odd ones anywhere in a round.
        const bool in_thumbnail = kill % 2 == 0;
        int fds[2], thumb_fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(pipe(thumb_fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            close(thumb_fds[0]);
            save_forever(fds[1], in_thumbnail ? thumb_fds[1] : -1);
        }
        close(fds[1]);
        close(thumb_fds[1]);
        // Once the child has saved one whole round, the kill falls in one of the following rounds.
        char c = 0;
        ASSERT_EQ(read(fds[0], &c, 1), 1) << "the saving child ended before it saved";
        close(fds[0]);
        if (in_thumbnail) {
            // Steps told so far belong to the first round; skip them, then kill on a later step, at
            // once or a little into it.
            int skip = 3 + (int)(rng() % 9);
            for (int i = 0; i < skip; ++i) ASSERT_EQ(read(thumb_fds[0], &c, 1), 1);
            if (rng() % 2) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        close(thumb_fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        check_folder(user, kill, seen);
        if (HasFatalFailure() || HasFailure()) return;
    }
    EXPECT_GE(seen.gen, kills) << "each child saves at least one round before its kill";
}

}  // namespace

namespace {

// One save round of the game's own paths, as the child of the kill test does it.
void save_round(int64_t gen) {
    tw::Prefs* prefs = tw::svc::prefs();
    prefs->set_int("KillGen", gen);
    prefs->set_string("KillPayload", payload(gen));
    std::vector<tw::MathExample> examples = {{1, 2, 3, "+"}, {2, 2, 4, "+"}, {4, 1, 5, "+"}};
    tw::MathSession::store(OPERATION, NUMBER, examples, {2, 0, 1}, 1, 1.5, (int)gen);
    (void)tw::MathResults::append(OPERATION, NUMBER, (double)gen, (int)gen);
    tw::PaintSave::store_colors(LEVEL, colors_of(gen));
    prefs->save();
    tw::PaintSave::write_thumb(LEVEL, colors_of(gen));
}

// Every file below a folder, by relative path, with its bytes.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), dir).string()] = *rt::files::read_file(entry.path().string());
    return files;
}

struct Blocked {
    const char* name;
    bool read_only;  // else full: no file may grow past a few bytes
};

// Instantiated as SaveKill/... so that the long form (--gtest_filter='SaveKill*') runs these too.
class BlockedFolder : public SaveKill, public ::testing::WithParamInterface<Blocked> {};

TEST_P(BlockedFolder, TheGameGoesOnTellsTheLogOnceAndKeepsTheFiles) {
    {
        tw::ServiceHost host(save_options());
        save_round(7);
    }
    auto before = snapshot(user.path());
    ASSERT_TRUE(before.count(tw::Prefs::FILE_NAME));
    ASSERT_TRUE(before.count(tw::PaintSave::thumb_path(LEVEL)));

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child is the game on a blocked folder; its exit status tells what it saw.
        if (GetParam().read_only) {
            std::filesystem::permissions(user.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                          std::filesystem::perms::group_read | std::filesystem::perms::others_read |
                                                          std::filesystem::perms::group_exec | std::filesystem::perms::others_exec);
            std::filesystem::permissions(user.file("paint_thumbs"), std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_exec | std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
            // Root writes anywhere; as nobody the folder is read-only for real.
            if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(20);
        } else {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{512, 512};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(21);
        }
        std::string console;
        {
            tw::ServiceOptions o = save_options();
            o.log = true;
            o.log_options = tw::GameLogOptions{};
            tw::ServiceHost host(o);
            for (int gen = 8; gen < 12; ++gen) save_round(gen);
            int told = 0;
            for (const auto& block : host.log()->ring())
                if (block.find("user data not written") != std::string::npos) ++told;
            if (told != 1) _exit(30 + std::min(told, 9));
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the game on a " << GetParam().name << " folder crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "20, 21: the folder could not be blocked; 30 + n: the log told n times";
    std::filesystem::permissions(user.path(), std::filesystem::perms::owner_all);
    std::filesystem::permissions(user.file("paint_thumbs"), std::filesystem::perms::owner_all);
    EXPECT_EQ(snapshot(user.path()), before) << "a file of the blocked folder changed or went missing";
}

INSTANTIATE_TEST_SUITE_P(SaveKill, BlockedFolder,
                         ::testing::Values(Blocked{"read-only", true}, Blocked{"full", false}),
                         [](const auto& info) { return std::string(info.param.read_only ? "ReadOnly" : "Full"); });

}  // namespace
