// fuzz_support.cpp: the memory resource tree, and a scratch user folder held in memory (its root lies
// under the temporary folder, made and removed with the process).
#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "runtime/platform/files.h"
#include "runtime/platform/files_disk.h"
#include "runtime/platform/log.h"

namespace twfuzz {
namespace {

std::string g_base;
rt::files::MemoryTree g_res;

// The scratch user folder held in memory: its files are a map of path to bytes, and the rest of the
// disk is the system's. Writing each input to a real file cost five times what decoding it did.
class MemoryUserDisk : public rt::files::Disk {
public:
    std::map<std::string, std::string> files;  // absolute path -> bytes

    rt::files::ReadResult read(const std::string& p) override {
        auto it = files.find(p);
        if (it != files.end()) return {rt::files::ReadStatus::ok, it->second, {}};
        return os().read(p);
    }
    bool exists(const std::string& p) override { return files.count(p) || os().exists(p); }
    bool is_folder(const std::string& p) override { return os().is_folder(p); }
    std::vector<std::string> list(const std::string& p, int& err) override { return os().list(p, err); }
    int make_folders(const std::string& p) override { return os().make_folders(p); }
    int write_new(const std::string& p, const std::string& d, bool) override {
        files[p] = d;
        return 0;
    }
    int append(const std::string& p, const std::string& d) override {
        files[p] += d;
        return 0;
    }
    int rename(const std::string& a, const std::string& b) override {
        auto it = files.find(a);
        if (it == files.end()) return os().rename(a, b);
        files[b] = std::move(it->second);
        files.erase(a);
        return 0;
    }
    int remove(const std::string& p) override { return files.erase(p) ? 0 : os().remove(p); }
    void sync_folder(const std::string&) override {}

private:
    static rt::files::Disk& os() { return rt::files::os_disk(); }
};

MemoryUserDisk g_user;

// Removes the scratch roots at exit; a crash leaves them, which helps to look at the last input.
void remove_base() {
    std::error_code ec;
    if (!g_base.empty()) std::filesystem::remove_all(g_base, ec);
}


}  // namespace

void start() {
    if (!g_base.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tintwise-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    g_base = pattern;
    std::filesystem::create_directories(g_base + "/user");
    rt::files::set_res_root(g_base + "/res");
    rt::files::set_res_memory(&g_res);
    rt::files::set_user_dir(g_base + "/user");
    rt::files::set_disk(&g_user);
    rt::set_log_sink([](bool, const std::string&) {});
    std::atexit(remove_base);
}

void put_res(const std::string& rel, const std::string& bytes) { g_res[rel] = bytes; }
void put_user(const std::string& rel, const std::string& bytes) { g_user.files[rt::files::user_dir() + "/" + rel] = bytes; }

}  // namespace twfuzz
