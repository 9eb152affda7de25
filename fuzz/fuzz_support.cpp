// fuzz_support.cpp: the memory resource tree, and a scratch user folder under the temporary folder that
// is removed when the process ends.
#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"

namespace twfuzz {
namespace {

std::string g_base;
rt::files::MemoryTree g_res;

// Removes the scratch roots at exit; a crash leaves them, which helps to look at the last input.
void remove_base() {
    std::error_code ec;
    if (!g_base.empty()) std::filesystem::remove_all(g_base, ec);
}

void put(const std::string& root, const std::string& rel, const std::string& bytes) {
    std::filesystem::path path = std::filesystem::path(root) / rel;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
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
    rt::set_log_sink([](bool, const std::string&) {});
    std::atexit(remove_base);
}

void put_res(const std::string& rel, const std::string& bytes) { g_res[rel] = bytes; }
void put_user(const std::string& rel, const std::string& bytes) { put(rt::files::user_dir(), rel, bytes); }

}  // namespace twfuzz
