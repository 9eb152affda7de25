// files_lock.cpp: the user folder's lock on each platform.
#include "runtime/platform/files_lock.h"

#include <cerrno>
#include <system_error>

#include "runtime/platform/files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#elif defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace rt::files {
namespace {

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
int g_fd = -1;
#elif defined(_WIN32)
HANDLE g_handle = INVALID_HANDLE_VALUE;
#else
bool g_taken = false;
#endif

}  // namespace

LockResult lock_user_dir(std::string* why) {
#if defined(__EMSCRIPTEN__)
    // The page asked for the Web Lock before main() and noted whether another tab holds it.
    if (g_taken) return LockResult::taken;
    if (EM_ASM_INT({ return Module.twSecondCopy ? 1 : 0; })) return LockResult::held;
    g_taken = true;
    return LockResult::taken;
#else
    if (!make_user_dir(".")) {
        if (why) *why = "the user folder cannot be created";
        return LockResult::unlockable;
    }
    auto path = confine(user_dir(), LOCK_FILE);
    if (!path) {
        if (why) *why = "the lock file's path is refused";
        return LockResult::unlockable;
    }
#if defined(_WIN32)
    if (g_handle != INVALID_HANDLE_VALUE) return LockResult::taken;
    // No sharing: a second open fails while this handle lives, and the system closes it at exit.
    HANDLE h = CreateFileA(path->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        if (err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION) return LockResult::held;
        if (why) *why = "error " + std::to_string(err);
        return LockResult::unlockable;
    }
    g_handle = h;
    return LockResult::taken;
#else
    if (g_fd >= 0) return LockResult::taken;
    // flock, not fcntl: an fcntl lock is the process's and goes with the first close of any descriptor
    // of the file, which a later read of the folder could do by accident.
    int fd = open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder with the file in it
    if (fd < 0) {
        if (why) *why = std::generic_category().message(errno);
        return LockResult::unlockable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) return LockResult::held;
        if (why) *why = std::generic_category().message(err);
        return LockResult::unlockable;
    }
    g_fd = fd;
    return LockResult::taken;
#endif
#endif
}

void unlock_user_dir() {
#if defined(__EMSCRIPTEN__)
    g_taken = false;
#elif defined(_WIN32)
    if (g_handle != INVALID_HANDLE_VALUE) CloseHandle(g_handle);
    g_handle = INVALID_HANDLE_VALUE;
#else
    if (g_fd >= 0) close(g_fd);  // closing the descriptor drops its flock
    g_fd = -1;
#endif
}

}  // namespace rt::files
