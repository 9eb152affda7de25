// files_lock_test.cpp: one process at a time holds a user folder; another process is told it is held,
// and gets it once the first lets go or ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "runtime/platform/files.h"
#include "runtime/platform/files_lock.h"
#include "runtime/platform/log.h"
#include "support/redirected_files.h"
#include "support/temp_dir.h"

namespace files = rt::files;

namespace {

// What lock_user_dir answers in another process (a child that locks and ends), as a number. The child
// first drops the descriptor it inherited (the parent's lock stays: it lives while any copy is open), so
// it asks as a freshly started copy of the game would.
int lock_in_child() {
    pid_t child = fork();
    if (child == 0) {
        files::unlock_user_dir();
        _exit((int)files::lock_user_dir());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class FilesLock : public testing::Test {
protected:
    void SetUp() override { rt::set_log_sink([](bool, const std::string&) {}); }
    void TearDown() override {
        files::unlock_user_dir();
        rt::set_log_sink(nullptr);
    }
    twtest::TempDir user;
    twtest::RedirectedFiles roots{"", user.path() + "/not/yet/made"};
};

}  // namespace

TEST_F(FilesLock, ASecondProcessIsToldTheFolderIsHeldUntilTheFirstLetsGo) {
    ASSERT_EQ(files::lock_user_dir(), files::LockResult::taken);  // the folder is made for it
    EXPECT_TRUE(files::user_exists(files::LOCK_FILE));
    EXPECT_EQ(files::lock_user_dir(), files::LockResult::taken) << "asking again in the same process";
    EXPECT_EQ(lock_in_child(), (int)files::LockResult::held);
    files::unlock_user_dir();
    EXPECT_EQ(lock_in_child(), (int)files::LockResult::taken);
}

TEST_F(FilesLock, ALockEndsWithItsProcessHoweverItEnds) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        files::lock_user_dir();
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        pause();  // killed below
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(files::lock_user_dir(), files::LockResult::held);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(files::lock_user_dir(), files::LockResult::taken);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(FilesLock, AFolderThatCannotHoldALockLetsTheGamePlayOn) {
    user.write("blocker", "a file where the folder should be");
    files::set_user_dir(user.file("blocker"));
    std::string why;
    EXPECT_EQ(files::lock_user_dir(&why), files::LockResult::unlockable);
    EXPECT_FALSE(why.empty());
}
