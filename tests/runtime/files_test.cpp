// files_test.cpp: path confinement, atomic replacement of user files, listings and folders, the memory tree.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "support/forwarding_disk.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
namespace files = rt::files;

namespace {

// Points both roots at fresh folders and collects the warnings of one test.
class FilesTest : public testing::Test {
protected:
    // Runs before each test once the fixture's members exist, so both roots already point at this
    // test's own folders.
    void SetUp() override {
        // Each kind of file problem is told once per process; each test starts with none told.
        rt::set_log_sink([](bool, const std::string&) {});
        // Telling the counted repeats also clears them. The silent sink set above swallows these
        // lines, and the collecting sink goes in only afterwards, so nothing from an earlier test
        // reaches the list in this one.
        files::report_repeated_warnings();
        rt::set_log_sink([this](bool, const std::string& m) { warnings.push_back(m); });
    }
    // The sink captures this fixture and a memory tree may be a local of the test body, so both
    // are unhooked before those objects die, also when an ASSERT ended the test early.
    void TearDown() override {
        files::set_res_memory(nullptr);
        rt::set_log_sink(nullptr);
    }

    // Entries of the user folder whose name marks them as an unfinished write.
    std::vector<std::string> temp_files(const std::string& dir = "") {
        // Looks at one folder only, without descending: a test that writes into a subfolder has to
        // ask for that folder as well.
        std::vector<std::string> out;
        for (const std::string& n : files::list_user(dir))
            if (n.find(".tmp-") != std::string::npos) out.push_back(n);
        return out;
    }

    // The order of declaration matters: the redirection below is built from the paths of these two
    // folders, and it is destroyed before they are.
    twtest::TempDir user, res;
    twtest::RedirectedFiles roots{res.path(), user.path()};
    std::vector<std::string> warnings;
};

}  // namespace

// Empty parts and "." are dropped while joining, but ".." is refused wherever it stands: even
// "a/..", which would only lead back to the root. "." names the root itself, while an empty path
// is refused.
TEST_F(FilesTest, ConfineRefusesPathsThatLeaveTheRoot) {
    const std::string root = user.path();
    struct Case {
        // Held as a string and not a C pointer, so that the case with a zero byte keeps all three
        // of its characters.
        std::string rel;
        std::optional<std::string> joined;  // nullopt: refused
    } cases[] = {
        {"a/b.json", root + "/a/b.json"},
        {"./a//b/", root + "/a/b"},
        {".", root},
        {"a/./b", root + "/a/b"},
        {"", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"..", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../b", std::nullopt},
        {"a/..", std::nullopt},
        {"a\\b", std::nullopt},
        {"C:/Windows", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below belongs to one path: a refusal gives exactly
        // one warning, an accepted path none.
        warnings.clear();
        EXPECT_EQ(files::confine(root, c.rel), c.joined) << "path: " << c.rel;
        EXPECT_EQ(warnings.size(), c.joined ? 0u : 1u) << "path: " << c.rel;
    }
}

// Text checks alone cannot see these links, since "escape/secret.txt" has no ".." in it. The
// decision has to depend on where the link really leads, not on its being a link.
TEST_F(FilesTest, SymlinkLeadingOutsideIsRefusedAndOneInsideIsFollowed) {
    twtest::TempDir outside;
    outside.write("secret.txt", "outside");
    user.write("inner/real.txt", "inside");
    fs::create_directory_symlink(outside.path(), user.file("escape"));
    fs::create_directory_symlink(user.file("inner"), user.file("alias"));

    EXPECT_EQ(files::read_user("escape/secret.txt"), std::nullopt);
    EXPECT_FALSE(files::write_user("escape/planted.txt", "x"));
    // The refusal must come before anything is written: a false result alone would not show that
    // the outer folder stayed untouched.
    EXPECT_FALSE(outside.exists("planted.txt"));
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(files::read_user("alias/real.txt"), std::optional<std::string>("inside"));
}

TEST_F(FilesTest, WriteReplacesTheFileAndLeavesNoTemporary) {
    ASSERT_TRUE(files::write_user("tintwise.cfg", "first"));
    ASSERT_TRUE(files::write_user("tintwise.cfg", "second, longer"));
    // The explicit length of 6 keeps the zero byte and what follows it. The size read back below
    // shows that contents are treated as bytes and not as text ending at a zero.
    ASSERT_TRUE(files::write_user("thumbs/l01.png", std::string("\x89PNG\0\1", 6)));  // creates the folder
    EXPECT_EQ(files::read_user("tintwise.cfg"), std::optional<std::string>("second, longer"));
    EXPECT_EQ(files::read_user("thumbs/l01.png")->size(), 6u);
    EXPECT_TRUE(temp_files().empty());
    EXPECT_TRUE(temp_files("thumbs").empty());
    EXPECT_TRUE(warnings.empty());
}

// Here the bytes can be written and only the last step, putting them under the target name, fails.
// The temporary must then be removed and the folder left with its contents.
TEST_F(FilesTest, FailedRenameKeepsWhatWasThere) {
    user.write("taken/keep.txt", "kept");  // the target name is a folder: the rename must fail
    EXPECT_FALSE(files::write_user("taken", "data"));
    EXPECT_EQ(user.read("taken/keep.txt"), "kept");
    EXPECT_TRUE(temp_files().empty());
    EXPECT_EQ(warnings.size(), 1u);
}

#ifndef _WIN32
TEST_F(FilesTest, FullDiskDuringWriteKeepsTheOldFile) {
    ASSERT_TRUE(files::write_user("prefs.cfg", "old contents"));
    // A file size limit makes write() fail part way, as a full disk would (root is not exempt).
    struct rlimit saved {};
    // The limit counts for the whole process, so the old one is saved here and put back right
    // after the one write under test.
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a file passes the limit. Ignored, it lets write()
    // return an error instead, which is the path to be tested.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again without special rights.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = files::write_user("prefs.cfg", std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(files::read_user("prefs.cfg"), std::optional<std::string>("old contents"));
    EXPECT_TRUE(temp_files().empty());
    EXPECT_EQ(warnings.size(), 1u);
}
#endif

#ifndef _WIN32
// A writer killed while its temporary is open leaves that temporary behind; the next write of the same
// target removes it, but only once its writer is gone, and never anything else.
TEST_F(FilesTest, TemporariesOfAWriterKilledMidWriteGoWithTheNextWrite) {
    ASSERT_TRUE(files::write_user("tintwise.cfg", "stored"));
    // 8 MiB, so that a save takes long enough for the parent to find its temporary in the listing.
    const std::string big(8 << 20, 'x');
    pid_t child = -1;
    std::vector<std::string> left;
    // Catching the child in the middle of a write is a matter of timing, so up to 20 children are
    // tried. The loop ends with the last child stopped but alive, which the steps below rely on.
    for (int attempt = 0; attempt < 20 && left.empty(); ++attempt) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            for (;;) files::write_user("tintwise.cfg", big);  // saves until it is killed
        // Waits at most 4000 x 500 microseconds, about 2 seconds of sleep, for a temporary to show
        // up.
        for (int poll = 0; poll < 4000 && temp_files().empty(); ++poll) usleep(500);
        // Frozen, the writer keeps whatever it had open; killed now, that file stays as it was.
        kill(child, SIGSTOP);
        int status = 0;
        // WUNTRACED makes the wait return once the child is stopped; without it the call would
        // block, since a stopped child does not end.
        waitpid(child, &status, WUNTRACED);
        // Listed again after the stop: the temporary seen while polling may have been renamed to
        // its target in the meantime. If so, this child is killed and another one tried.
        left = temp_files();
        if (left.empty()) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    ASSERT_EQ(left.size(), 1u);
    // The name holds the target, the writer's process id and a further part after a dash. The id
    // is what lets a later write tell whose temporary it is.
    EXPECT_EQ(left[0].rfind("tintwise.cfg.tmp-" + std::to_string(child) + "-", 0), 0u) << left[0];
    auto stored = files::read_user("tintwise.cfg");
    ASSERT_TRUE(stored);
    // The child may have finished some saves before it was stopped, so either content is right; a
    // mixture or a part of one is not.
    EXPECT_TRUE(*stored == "stored" || *stored == big) << "the store is whole";

    // While its writer lives (stopped, not dead), the temporary is not ours to remove.
    ASSERT_TRUE(files::write_user("tintwise.cfg", "while it sleeps"));
    EXPECT_TRUE(user.exists(left[0]));

    kill(child, SIGKILL);
    // A killed child keeps its process id until it is waited for, so without this wait the writer
    // could still count as living in the next write.
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    // To be removed, a name needs the same target, a dead writer's id and a number after the last
    // dash. The others miss one of these: no last part, "x" for a number, no id, or no marker.
    struct Case { std::string name; bool removed; } cases[] = {
        {left[0], true},
        {"tintwise.cfg.tmp-" + dead + "-77", true},
        {"other.cfg.tmp-" + dead + "-0", false},  // another target's: its own next write takes it
        {"tintwise.cfg.tmp-" + dead, false},
        {"tintwise.cfg.tmp-" + dead + "-x", false},
        {"tintwise.cfg.tmp-notes", false},
        {"tintwise.cfg.old", false},
    };
    // The temporary the child really left is still there and is kept as it is; only the made-up
    // names are created.
    for (const Case& c : cases)
        if (!user.exists(c.name)) user.write(c.name, "leftover");
    ASSERT_TRUE(files::write_user("tintwise.cfg", "after"));
    for (const Case& c : cases) EXPECT_EQ(user.exists(c.name), !c.removed) << c.name;
    EXPECT_EQ(files::read_user("tintwise.cfg"), std::optional<std::string>("after"));
    ASSERT_TRUE(files::write_user("other.cfg", "x"));
    EXPECT_FALSE(user.exists("other.cfg.tmp-" + dead + "-0"));
}
#endif

// The order is by character code, so "C.json" comes before "a.json". Folders are listed by name
// among the files, and their contents are not: "dir" appears, "dir/x" does not.
TEST_F(FilesTest, ListingsAreSortedAndMissingFoldersAreEmpty) {
    for (const char* name : {"b.json", "a.json", "C.json", "dir/x"}) res.write(std::string("music/") + name, "");
    EXPECT_EQ(files::list_res("music"), (std::vector<std::string>{"C.json", "a.json", "b.json", "dir"}));
    EXPECT_EQ(files::list_res(""), (std::vector<std::string>{"music"}));
    EXPECT_TRUE(files::list_res("nothing").empty());
    EXPECT_TRUE(files::list_user("nothing").empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FilesTest, ReadingMissingFilesGivesNothingQuietly) {
    res.write("assets/data/t.json", "{}");
    EXPECT_EQ(files::read_res("assets/data/t.json"), std::optional<std::string>("{}"));
    EXPECT_TRUE(files::res_exists("assets/data/t.json"));
    EXPECT_EQ(files::read_res("assets/data/none.json"), std::nullopt);
    EXPECT_FALSE(files::res_exists("assets/data/none.json"));
    EXPECT_EQ(files::read_user("none.cfg"), std::nullopt);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(files::read_res("assets"), std::nullopt);  // a folder is not a file
    // The missing files above stay quiet; the one warning comes from reading a folder as a file.
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(FilesTest, MakeDirCreatesParentsAndRemoveDeletes) {
    EXPECT_TRUE(files::make_user_dir("game_logs/2024/may"));
    EXPECT_TRUE(fs::is_directory(user.file("game_logs/2024/may")));
    EXPECT_TRUE(files::make_user_dir("game_logs"));  // already there

    ASSERT_TRUE(files::write_user("game_logs/game.md", "log"));
    EXPECT_TRUE(files::user_exists("game_logs/game.md"));
    EXPECT_TRUE(files::remove_user("game_logs/game.md"));
    EXPECT_FALSE(files::user_exists("game_logs/game.md"));
    // Removing what is no longer there returns false but is not reported, as the check on the
    // warnings below shows.
    EXPECT_FALSE(files::remove_user("game_logs/game.md"));
    EXPECT_TRUE(warnings.empty());

    // A plain file stands where a parent folder is needed, so the folder cannot be made, and this
    // failure is reported.
    user.write("blocker", "a file");
    EXPECT_FALSE(files::make_user_dir("blocker/sub"));
    EXPECT_FALSE(warnings.empty());
}

TEST_F(FilesTest, AbsoluteHelpersAppendAndReplace) {
    // Nothing has made "dev" yet: the first append has to create both the folder and the file.
    const std::string path = user.file("dev/game.md");
    EXPECT_TRUE(files::append_file(path, "one\n"));
    EXPECT_TRUE(files::append_file(path, "two\n"));
    EXPECT_EQ(files::read_file(path), std::optional<std::string>("one\ntwo\n"));
    EXPECT_TRUE(files::write_file_atomic(path, "fresh"));
    EXPECT_EQ(files::read_file(path), std::optional<std::string>("fresh"));
    EXPECT_EQ(files::read_file(user.file("missing")), std::nullopt);
}

TEST_F(FilesTest, NoRootSetRefusesEverything) {
    files::set_user_dir("");
    EXPECT_FALSE(files::write_user("x.cfg", "x"));
    EXPECT_EQ(files::read_user("x.cfg"), std::nullopt);
    // One warning for the write and one for the read: both are refused, and neither passes as a
    // mere missing file.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(FilesTest, AMemoryTreeStandsInForTheResourceFolderUnderTheSamePathRules) {
    res.write("on_disk.txt", "disk");
    // The tree has entries for files only. Folders follow from whole parts of their paths, so
    // "assets/layout" exists while "assets/lay", a mere beginning of the text, does not.
    files::MemoryTree tree = {{"assets/layout/a.json", "[1]"},
                              {"assets/layout/b.json", "[2]"},
                              {"assets/locale/en.json", "{}"},
                              {"top.txt", "top"}};
    // The tree is handed over by address, so it has to stay alive until the pointer is reset.
    files::set_res_memory(&tree);
    EXPECT_EQ(files::read_res("assets/layout/a.json"), "[1]");
    EXPECT_EQ(files::read_res("./assets//layout/b.json"), "[2]");
    EXPECT_EQ(files::read_res("on_disk.txt"), std::nullopt) << "the folder is not read while a tree is set";
    EXPECT_EQ(files::read_res("assets/layout"), std::nullopt) << "a folder has no bytes";
    EXPECT_TRUE(files::res_exists("assets/layout"));
    EXPECT_TRUE(files::res_exists("top.txt"));
    EXPECT_FALSE(files::res_exists("assets/lay"));
    EXPECT_EQ(files::list_res("assets/layout"), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(files::list_res("assets"), (std::vector<std::string>{"layout", "locale"}));
    EXPECT_EQ(files::list_res(""), (std::vector<std::string>{"assets", "top.txt"}));
    EXPECT_TRUE(files::list_res("missing").empty());
    // Drops whatever the reads above reported, so that the count below covers the five bad paths
    // alone.
    warnings.clear();
    for (const char* bad : {"../top.txt", "/top.txt", "assets\\layout\\a.json", "assets/../top.txt", ""})
        EXPECT_EQ(files::read_res(bad), std::nullopt) << bad;
    EXPECT_EQ(warnings.size(), 5u) << "each refused path is reported as the folder would report it";
    files::set_res_memory(nullptr);
    EXPECT_EQ(files::read_res("on_disk.txt"), "disk");
    EXPECT_EQ(files::read_res("top.txt"), std::nullopt);
}

namespace {

// The system's disk, but every file write fails as on a full disk.
class FullDisk : public twtest::ForwardingDisk {
public:
    // Failures are returned as errno values, and these become the "No space left on device" in the
    // messages. What is not overridden here is inherited from the forwarding disk.
    int write_new(const std::string&, const std::string&, bool) override { return ENOSPC; }
    int append(const std::string&, const std::string&) override { return ENOSPC; }
};

}  // namespace

// A full disk failed every save and every log line, and each failure printed the same line: the first
// is told with its path, the rest are counted and told as one line at the end.
TEST_F(FilesTest, AProblemSeenManyTimesIsToldOnceAndCountedAtTheEnd) {
    FullDisk full;
    files::set_disk(&full);
    // Only the message is held back after the first failure; each call still returns false to its
    // caller.
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(files::write_user("tintwise.cfg", "x"));
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(files::append_file(user.file("game_logs/game.md"), "line"));
    // The system's disk is put back before the checks, and before the local one goes out of scope.
    files::set_disk(nullptr);
    // Fifty failures give two lines because repeats are counted by operation and cause. Of 40
    // writes one is told and 39 counted; of 10 appends one is told and 9 counted.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "cannot write " + user.file("tintwise.cfg") + ": No space left on device (the old file is kept)");
    EXPECT_EQ(warnings[1], "cannot append to " + user.file("game_logs/game.md") + ": No space left on device");
    // Asking for the counts does not clear them. Reporting does: it sends these two lines to the
    // sink, making four in all, and leaves the list empty.
    EXPECT_EQ(files::repeated_warnings(),
              (std::vector<std::string>{"cannot write: No space left on device (39 more times after the first)",
                                        "cannot append: No space left on device (9 more times after the first)"}));
    files::report_repeated_warnings();
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_EQ(warnings[2], "cannot write: No space left on device (39 more times after the first)");
    EXPECT_TRUE(files::repeated_warnings().empty());
}

TEST_F(FilesTest, AReadTellsAMissingFileFromOneThatCannotBeRead) {
    user.write("kept.cfg", "bytes");
    user.write("folder.cfg/inside", "x");
    EXPECT_EQ(files::read_user_result("kept.cfg").status, files::ReadStatus::ok);
    EXPECT_EQ(files::read_user_result("kept.cfg").data, "bytes");
    EXPECT_EQ(files::read_user_result("none.cfg").status, files::ReadStatus::missing);
    EXPECT_TRUE(warnings.empty()) << "a missing file is no problem";
    // A folder under the asked name is a status of its own, and its reason is the same text that
    // ends the warning.
    auto folder = files::read_user_result("folder.cfg");
    EXPECT_EQ(folder.status, files::ReadStatus::folder);
    EXPECT_EQ(folder.why, "it is a folder");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "cannot read " + user.file("folder.cfg") + ": it is a folder");
}

#ifndef _WIN32
// A folder the player may not open used to be reported as "path refused (leads outside its folder)";
// the real cause is named. Root opens every folder, so the reads run as nobody in a child.
TEST_F(FilesTest, AFolderThatCannotBeOpenedIsReportedAsSuchNotAsAPathLeadingOutside) {
    user.write("locked/l01.png", "png");
    user.write("open/denied.cfg", "cfg");
    // Opened to all so that the child, once it runs as another user, can get through to the two
    // entries below. One is then closed at the folder and the other at the file itself, which
    // gives the two different messages checked at the end.
    fs::permissions(user.path(), fs::perms::all);
    fs::permissions(user.file("open"), fs::perms::all);
    fs::permissions(user.file("locked"), fs::perms::none);
    fs::permissions(user.file("open/denied.cfg"), fs::perms::none);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because without root's user id the process may no longer
        // change it. Exit code 90 keeps a failed switch apart from a wrong answer, which is 1.
        // When the test does not run as root, the closed permissions already stop its own user.
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(90);
        std::string told;
        // The child works on its own copy of memory, so warnings collected there would not reach
        // the parent. They are gathered as text and sent through the pipe.
        rt::set_log_sink([&](bool, const std::string& m) { told += m + "\n"; });
        bool nothing = !files::read_user("locked/l01.png") && !files::read_user("open/denied.cfg");
        auto denied = files::read_user_result("open/denied.cfg");
        (void)!write(pipe_fds[1], told.data(), told.size());
        // _exit skips the destructors and the test framework's shutdown, which would otherwise run
        // in the child too and could delete the folder the parent still uses.
        _exit(nothing && denied.status == files::ReadStatus::denied ? 0 : 1);
    }
    // The read loop ends only when no write end is open, so the parent has to close its own or it
    // would wait forever.
    close(pipe_fds[1]);
    std::string told;
    char buf[512];
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) told.append(buf, (size_t)n);
    close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Permissions are given back before the checks that can end the test early, so that the
    // temporary folder can be cleaned up in either case.
    fs::permissions(user.file("locked"), fs::perms::owner_all);
    fs::permissions(user.file("open/denied.cfg"), fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << told;
    EXPECT_EQ(told.find("leads outside"), std::string::npos) << told;
    // "cannot reach" stands for a folder on the way that is closed, "cannot read" for a file that
    // was found but may not be opened.
    EXPECT_NE(told.find("cannot reach " + user.file("locked/l01.png") + ": Permission denied"), std::string::npos) << told;
    EXPECT_NE(told.find("cannot read " + user.file("open/denied.cfg") + ": Permission denied"), std::string::npos) << told;
}
#endif
