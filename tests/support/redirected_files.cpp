// redirected_files.cpp: moving the file roots for a test and putting them back.
#include "support/redirected_files.h"

#include "runtime/platform/files.h"

namespace twtest {

RedirectedFiles::RedirectedFiles(const std::string& res, const std::string& user)
    : _old_res(rt::files::res_root()), _old_user(rt::files::user_dir()) {
    if (!res.empty()) rt::files::set_res_root(res);
    if (!user.empty()) rt::files::set_user_dir(user);
}

RedirectedFiles::~RedirectedFiles() {
    rt::files::set_res_root(_old_res);
    rt::files::set_user_dir(_old_user);
}

}  // namespace twtest
