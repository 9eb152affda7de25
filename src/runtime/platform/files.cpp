// files.cpp: the resource root and the user data directory. Every relative path goes through confine()
// (no absolute paths, no "..", no backslashes, no way out through a symlink) and every write goes through
// write_file_atomic() (temporary file beside the target, flush, fsync, rename), so a crash or a full disk
// never leaves half a preferences file behind. Errors are warnings; nothing throws.
#include "runtime/platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/platform/log.h"
#include "runtime/platform/numbers.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace rt::files {
namespace {

std::string& res_root_ref() {
    static std::string root;
    return root;
}

std::string& user_dir_ref() {
    static std::string dir;
    return dir;
}

const MemoryTree*& res_memory_ref() {
    static const MemoryTree* tree = nullptr;
    return tree;
}

// Splits a relative path into its segments, dropping "." and empty ones; false for a path that may
// not be used (".." anywhere, a drive letter). Refusing ".." outright, rather than resolving it, keeps
// the rule simple enough to state: a relative path only ever goes down.
bool split_segments(const std::string& rel, std::vector<std::string>& out) {
    size_t start = 0;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        std::string seg = rel.substr(start, end - start);
        if (seg == "..") return false;
        if (out.empty() && seg.size() >= 2 && seg[1] == ':') return false;
        if (!seg.empty() && seg != ".") out.push_back(std::move(seg));
        start = end + 1;
    }
    return true;
}

// True when `inner` equals `outer` or lies below it, compared segment by segment.
bool is_inside(const fs::path& outer, const fs::path& inner) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the trailing "" of "dir/"
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

// Reads a whole file; nullopt without a warning when it does not exist.
std::optional<std::string> read_whole(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    if (fs::is_directory(path, ec)) {
        warn("cannot read " + path + ": it is a folder");
        return std::nullopt;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        warn("cannot read " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string data;
    char buf[1 << 14];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        warn("cannot read " + path + ": read error");
        return std::nullopt;
    }
    return data;
}

// Sorted names of the entries of a folder; empty when it is missing or not a folder.
std::vector<std::string> list_dir(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return names;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) warn("cannot list " + path + ": " + ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes all bytes and empties the stdio buffer, so a full disk shows up here and not at fclose.
bool write_all(FILE* f, const std::string& data) {
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f) != data.size()) return false;
    return std::fflush(f) == 0;
}

// Pushes a file's bytes to the disk before the rename makes it visible.
bool sync_file(FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0 || errno == EINVAL;  // EINVAL: a file system that cannot sync
#endif
}

// Makes the rename itself durable; best effort, since not every platform can open a folder.
void sync_folder(const fs::path& dir) {
#ifdef __EMSCRIPTEN__
    // The browser keeps the user folder in memory over IndexedDB: the page's flush copies it out now,
    // not on a timer, so a tab closed right after a save keeps it.
    EM_ASM({ if (Module.twFlushUserData) Module.twFlushUserData(); });
#endif
#ifndef _WIN32
    int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#endif
}

int process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

// Whether the writer of a temporary may still be at work. Unsure answers count as yes: a temporary
// kept too long costs a little space, one removed under a living writer would fail its save. Our own
// process may have another thread writing the same target.
bool writer_may_run(int pid) {
#if defined(__EMSCRIPTEN__)
    (void)pid;
    return false;  // one page, one thread, and every visit has the same id: the temporary is from before
#elif defined(_WIN32)
    if (pid == process_id()) return true;
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, (DWORD)pid);
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    if (pid == process_id()) return true;
    return kill(pid, 0) == 0 || errno == EPERM;
#endif
}

// The writer's process id of a temporary file "<target name>.tmp-<pid>-<n>", or -1 for any other name.
int temp_owner(const std::string& name, const std::string& target_name) {
    const std::string prefix = target_name + ".tmp-";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    size_t dash = rest.find('-');
    int pid = 0;
    int64_t n = 0;
    if (dash == std::string_view::npos || !parse_int(rest.substr(0, dash), pid, 1) ||
        !parse_int(rest.substr(dash + 1), n, 0))
        return -1;
    return pid;
}

// Removes the temporaries of `target` that writers killed half way left behind (phones end apps in
// the background at any moment). A writer that may still run is left alone, and so is every name that
// is not exactly a temporary of this target; the target itself never matches.
void remove_stale_temps(const fs::path& target) {
    const std::string own = target.filename().string();
    const fs::path dir = target.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        int pid = temp_owner(name, own);
        if (pid < 0 || writer_may_run(pid)) continue;
        std::error_code type_ec, rm_ec;
        if (!it->is_regular_file(type_ec)) continue;
        if (fs::remove(it->path(), rm_ec)) continue;
        if (rm_ec) warn("cannot remove the stale temporary " + it->path().string() + ": " + rm_ec.message());
    }
}

// The user-directory path of a relative one, warning when it is refused.
std::optional<std::string> user_path(const std::string& rel) { return confine(user_dir_ref(), rel); }
std::optional<std::string> res_path(const std::string& rel) { return confine(res_root_ref(), rel); }

// Folder listings accept "" for the root itself, which confine() refuses for files.
std::optional<std::string> dir_path(const std::string& root, const std::string& rel) {
    return confine(root, rel.empty() ? "." : rel);
}

// The key of a relative path in the memory tree ("a/./b//c" -> "a/b/c", "." -> ""); nullopt, with the
// warning confine() gives, for a path that may not be used.
std::optional<std::string> memory_key(const std::string& rel, bool folder) {
    std::vector<std::string> segs;
    if ((rel.empty() && !folder) || rel.find('\0') != std::string::npos) {
        warn("path refused (empty or with a NUL byte)");
        return std::nullopt;
    }
    if ((!rel.empty() && rel.front() == '/') || rel.find('\\') != std::string::npos || !split_segments(rel, segs)) {
        warn("path refused (must stay inside its folder): " + rel);
        return std::nullopt;
    }
    std::string key;
    for (const std::string& s : segs) key += (key.empty() ? "" : "/") + s;
    return key;
}

// Names directly below a folder of the memory tree, files and folders alike, sorted and each once.
std::vector<std::string> list_memory(const MemoryTree& tree, const std::string& dir_key) {
    std::string prefix = dir_key.empty() ? "" : dir_key + "/";
    std::vector<std::string> names;
    for (auto it = tree.lower_bound(prefix); it != tree.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        std::string rest = it->first.substr(prefix.size());
        std::string name = rest.substr(0, rest.find('/'));
        if (!name.empty() && (names.empty() || names.back() != name)) names.push_back(name);
    }
    return names;
}

}  // namespace

void set_res_root(const std::string& dir) { res_root_ref() = dir; }
void set_user_dir(const std::string& dir) { user_dir_ref() = dir; }
const std::string& res_root() { return res_root_ref(); }
const std::string& user_dir() { return user_dir_ref(); }

std::optional<std::string> confine(const std::string& root, const std::string& rel) {
    if (root.empty()) {
        warn("path refused (no root folder set): " + rel);
        return std::nullopt;
    }
    if (rel.empty() || rel.find('\0') != std::string::npos) {
        warn("path refused (empty or with a NUL byte)");
        return std::nullopt;
    }
    std::vector<std::string> segs;
    if (rel.front() == '/' || rel.find('\\') != std::string::npos || !split_segments(rel, segs)) {
        warn("path refused (must stay inside its folder): " + rel);
        return std::nullopt;
    }
    std::string joined = root;
    for (const std::string& s : segs) {
        if (joined.empty() || joined.back() != '/') joined += '/';
        joined += s;
    }
    // A symlink inside the root may point anywhere; compare where the path really lands.
    std::error_code ec1, ec2;
    fs::path real_root = fs::weakly_canonical(root, ec1);
    fs::path real_path = fs::weakly_canonical(joined, ec2);
    if (ec1 || ec2 || !is_inside(real_root, real_path)) {
        warn("path refused (leads outside its folder): " + rel);
        return std::nullopt;
    }
    return joined;
}

void set_res_memory(const MemoryTree* tree) { res_memory_ref() = tree; }

std::optional<std::string> read_res(const std::string& rel) {
    if (const MemoryTree* tree = res_memory_ref()) {
        auto key = memory_key(rel, false);
        if (!key) return std::nullopt;
        auto it = tree->find(*key);
        if (it != tree->end()) return it->second;
        return std::nullopt;
    }
    auto p = res_path(rel);
    return p ? read_whole(*p) : std::nullopt;
}

bool res_exists(const std::string& rel) {
    if (const MemoryTree* tree = res_memory_ref()) {
        auto key = memory_key(rel, false);
        return key && (tree->count(*key) || !list_memory(*tree, *key).empty());
    }
    auto p = res_path(rel);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

std::vector<std::string> list_res(const std::string& rel_dir) {
    if (const MemoryTree* tree = res_memory_ref()) {
        auto key = memory_key(rel_dir, true);
        return key ? list_memory(*tree, *key) : std::vector<std::string>{};
    }
    auto p = dir_path(res_root_ref(), rel_dir);
    return p ? list_dir(*p) : std::vector<std::string>{};
}

std::optional<std::string> read_user(const std::string& rel) {
    auto p = user_path(rel);
    return p ? read_whole(*p) : std::nullopt;
}

bool user_exists(const std::string& rel) {
    auto p = user_path(rel);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool write_user(const std::string& rel, const std::string& data) {
    auto p = user_path(rel);
    return p && write_file_atomic(*p, data);
}

bool make_user_dir(const std::string& rel) {
    auto p = user_path(rel);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    if (fs::is_directory(*p, ec)) return true;
    warn("cannot create folder " + *p + (ec ? ": " + ec.message() : ""));
    return false;
}

bool rename_user(const std::string& from_rel, const std::string& to_rel) {
    auto from = user_path(from_rel), to = user_path(to_rel);
    if (!from || !to) return false;
    std::error_code ec;
    if (fs::symlink_status(*to, ec).type() != fs::file_type::not_found) return false;
    fs::rename(*from, *to, ec);
    if (ec) warn("cannot rename " + *from + ": " + ec.message());
    return !ec;
}

bool remove_user(const std::string& rel) {
    auto p = user_path(rel);
    if (!p) return false;
    std::error_code ec;
    bool removed = fs::remove(*p, ec);
    if (ec) warn("cannot remove " + *p + ": " + ec.message());
    if (removed) sync_folder(fs::path(*p).parent_path());
    return removed && !ec;
}

std::vector<std::string> list_user(const std::string& rel_dir) {
    auto p = dir_path(user_dir_ref(), rel_dir);
    return p ? list_dir(*p) : std::vector<std::string>{};
}

std::optional<std::string> read_file(const std::string& path) { return read_whole(path); }

bool write_file_atomic(const std::string& path, const std::string& data) {
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    fs::path dir = target.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    remove_stale_temps(target);
    std::string tmp = path + ".tmp-" + std::to_string(process_id()) + "-" + std::to_string(counter++);

    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        warn("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = write_all(f, data) && sync_file(f);
    int saved_errno = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        fs::rename(tmp, target, ec);
        if (ec) {
            ok = false;
            saved_errno = ec.value();
        }
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        warn("cannot write " + path + ": " + std::strerror(saved_errno) + " (the old file is kept)");
        return false;
    }
    sync_folder(dir);
    return true;
}

bool append_file(const std::string& path, const std::string& data) {
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        warn("cannot append to " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = write_all(f, data);
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) warn("cannot append to " + path + ": write error");
    return ok;
}

std::string default_res_root() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "res" : std::string("res");
    if (base) SDL_free(base);
    return dir;
}

}  // namespace rt::files
