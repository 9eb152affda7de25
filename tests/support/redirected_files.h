// redirected_files.h: the one way a test points the runtime's file roots elsewhere, so the roots are
// always put back and no test reads or writes another's folders (or a player's).
#pragma once
#include <string>

#include "support/temp_dir.h"
#include "support/warning_log.h"

namespace twtest {

// Points rt::files at the resource tree `res` and the user folder `user` until destroyed, then puts both
// back; an empty path leaves that root where it is.
class RedirectedFiles {
public:
    explicit RedirectedFiles(const std::string& res, const std::string& user = {});
    ~RedirectedFiles();
    RedirectedFiles(const RedirectedFiles&) = delete;
    RedirectedFiles& operator=(const RedirectedFiles&) = delete;

private:
    std::string _old_res, _old_user;
};

// A fresh resource tree and user folder with the file roots on them, and the runtime's warnings caught
// (a refused write is expected in some tests; it stays out of the test output but can be checked).
struct ScratchFiles {
    TempDir user;
    TempDir res;
    RedirectedFiles files{res.path(), user.path()};
    WarningLog log;
};

}  // namespace twtest
