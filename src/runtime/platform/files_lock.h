// files_lock.h: one game per user folder. Two copies of the game on one folder overwrite each other's
// saves (the preferences are written whole), so the game holds a lock on the folder while it runs:
// a lock file in the folder on the desktop (flock, released by the system when the process ends,
// however it ends), a Web Lock in the browser, where the tabs of one site share one store (the page
// asks for it before the program starts: web/pre.js).
#pragma once
#include <string>

namespace rt::files {

enum class LockResult {
    taken,      // this process holds the folder
    held,       // another running copy holds it
    unlockable  // the folder cannot be locked here (read-only, no lock support): play on without one
};

inline constexpr const char* LOCK_FILE = "tintwise.lock";

// Takes the lock of the user data directory for the rest of the process; `why` gets the system's
// reason for unlockable. Taking it again in the same process answers taken.
LockResult lock_user_dir(std::string* why = nullptr);
// Gives the lock back (tests; the game keeps it to the end).
void unlock_user_dir();

}  // namespace rt::files
