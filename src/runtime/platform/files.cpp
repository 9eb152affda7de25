// files.cpp: the resource root and the user data directory. Every relative path goes through confine()
// (no absolute paths, no "..", no backslashes, no way out through a symlink) and every write goes through
// write_file_atomic() (temporary file beside the target, flush, fsync, rename, folder sync), so a crash,
// a power cut or a full disk never leaves half a preferences file behind. The bytes themselves go
// through the Disk of files_disk.h. Errors are warnings, each kind told once; nothing throws.
#include "runtime/platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "runtime/platform/files_disk.h"
#include "runtime/platform/log.h"
#include "runtime/platform/numbers.h"

#include <SDL.h>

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

// The file problems already told. A full disk fails every save and every log line; the first failure
// of a kind (what was done and why it failed) is told in full with its path, later ones are counted and
// told as one line at exit (report_repeated_warnings).
struct Repeats {
    std::vector<std::pair<std::string, int64_t>> kinds;  // kind -> times seen, in order of the first
    bool report_at_exit = false;
};
Repeats& repeats() {
    static Repeats r;
    return r;
}
std::mutex& repeats_mutex() {
    static std::mutex m;
    return m;
}

// Warns `message` the first time a problem of this kind comes up; counts it afterwards.
void warn_kind(const std::string& kind, const std::string& message) {
    bool register_report = false;
    {
        std::lock_guard<std::mutex> guard(repeats_mutex());
        Repeats& r = repeats();
        for (auto& [k, n] : r.kinds)
            if (k == kind) {
                ++n;
                return;
            }
        r.kinds.emplace_back(kind, 1);
        register_report = !r.report_at_exit;
        r.report_at_exit = true;
    }
    warn(message);
    // Registered after the warning, so the log's own statics (made by it) are still alive when the
    // report runs at exit: handlers and destructors run in the reverse order of their making.
    if (register_report) std::atexit([] { report_repeated_warnings(); });
}

std::string error_text(int err) { return std::generic_category().message(err); }

// Tells why a file could not be read: once per kind of failure, with the path of the first.
void warn_unreadable(const std::string& path, const ReadResult& r) {
    warn_kind("cannot read: " + r.why, "cannot read " + path + ": " + r.why);
}

// Reads a whole file; nullopt without a warning when it does not exist.
std::optional<std::string> read_whole(const std::string& path) {
    ReadResult r = disk().read(path);
    if (r.status == ReadStatus::ok) return std::move(r.data);
    if (r.status != ReadStatus::missing) warn_unreadable(path, r);
    return std::nullopt;
}

// Sorted names of the entries of a folder; empty when it is missing or not a folder.
std::vector<std::string> list_dir(const std::string& path) {
    if (!disk().is_folder(path)) return {};
    int err = 0;
    std::vector<std::string> names = disk().list(path, err);
    if (err) warn_kind("cannot list: " + error_text(err), "cannot list " + path + ": " + error_text(err));
    std::sort(names.begin(), names.end());
    return names;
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
    const std::string dir = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    int err = 0;
    for (const std::string& name : disk().list(dir, err)) {
        int pid = temp_owner(name, own);
        if (pid < 0 || writer_may_run(pid)) continue;
        std::string path = (fs::path(dir) / name).string();
        if (disk().is_folder(path)) continue;
        int rm = disk().remove(path);
        if (rm != 0 && rm != ENOENT) warn("cannot remove the stale temporary " + path + ": " + error_text(rm));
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
    if (ec1 || ec2) {
        // Usually a folder on the way that this user may not open: say so, not that the path is bad.
        std::string why = (ec1 ? ec1 : ec2).message();
        warn_kind("cannot reach: " + why, "cannot reach " + joined + ": " + why);
        return std::nullopt;
    }
    if (!is_inside(real_root, real_path)) {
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
    return p && disk().exists(*p);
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

ReadResult read_user_result(const std::string& rel) {
    auto p = user_path(rel);
    if (!p) return {ReadStatus::denied, {}, "the path is refused"};
    ReadResult r = disk().read(*p);
    if (r.status != ReadStatus::ok && r.status != ReadStatus::missing) warn_unreadable(*p, r);
    return r;
}

bool user_exists(const std::string& rel) {
    auto p = user_path(rel);
    return p && disk().exists(*p);
}

bool write_user(const std::string& rel, const std::string& data) {
    auto p = user_path(rel);
    return p && write_file_atomic(*p, data);
}

bool make_user_dir(const std::string& rel) {
    auto p = user_path(rel);
    if (!p) return false;
    bool existed = disk().is_folder(*p);
    if (int err = disk().make_folders(*p)) {
        warn_kind("cannot create folder: " + error_text(err), "cannot create folder " + *p + ": " + error_text(err));
        return false;
    }
    // A new folder is an entry of its parent: without this a power cut could take it, and what a
    // later write put inside, away again.
    if (!existed) disk().sync_folder(fs::path(*p).parent_path().string());
    return true;
}

bool rename_user(const std::string& from_rel, const std::string& to_rel) {
    auto from = user_path(from_rel), to = user_path(to_rel);
    if (!from || !to) return false;
    if (disk().exists(*to)) return false;
    if (int err = disk().rename(*from, *to)) {
        warn("cannot rename " + *from + ": " + error_text(err));
        return false;
    }
    disk().sync_folder(fs::path(*to).parent_path().string());
    return true;
}

bool remove_user(const std::string& rel) {
    auto p = user_path(rel);
    if (!p) return false;
    int err = disk().remove(*p);
    if (err == ENOENT) return false;
    if (err) {
        warn_kind("cannot remove: " + error_text(err), "cannot remove " + *p + ": " + error_text(err));
        return false;
    }
    disk().sync_folder(fs::path(*p).parent_path().string());
    return true;
}

std::vector<std::string> list_user(const std::string& rel_dir) {
    auto p = dir_path(user_dir_ref(), rel_dir);
    return p ? list_dir(*p) : std::vector<std::string>{};
}

std::optional<std::string> read_file(const std::string& path) { return read_whole(path); }

bool write_file_atomic(const std::string& path, const std::string& data) {
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    std::string dir = target.parent_path().string();
    // A folder made here is an entry of its parent, durable only once the parent is synced.
    if (!dir.empty() && !disk().is_folder(dir) && disk().make_folders(dir) == 0)
        disk().sync_folder(fs::path(dir).parent_path().string());
    remove_stale_temps(target);
    std::string tmp = path + ".tmp-" + std::to_string(process_id()) + "-" + std::to_string(counter++);
    int err = disk().write_new(tmp, data, true);
    if (err == 0) err = disk().rename(tmp, path);
    if (err != 0) {
        disk().remove(tmp);
        warn_kind("cannot write: " + error_text(err),
                  "cannot write " + path + ": " + error_text(err) + " (the old file is kept)");
        return false;
    }
    // The rename is an entry of the folder: until the folder is synced a power cut may undo it.
    disk().sync_folder(dir);
    return true;
}

bool append_file(const std::string& path, const std::string& data) {
    std::string dir = fs::path(path).parent_path().string();
    if (!dir.empty() && !disk().is_folder(dir)) disk().make_folders(dir);
    if (int err = disk().append(path, data)) {
        warn_kind("cannot append: " + error_text(err), "cannot append to " + path + ": " + error_text(err));
        return false;
    }
    return true;
}

std::vector<std::string> repeated_warnings() {
    std::lock_guard<std::mutex> guard(repeats_mutex());
    std::vector<std::string> lines;
    for (const auto& [kind, n] : repeats().kinds)
        if (n > 1) lines.push_back(kind + " (" + std::to_string(n - 1) + " more times after the first)");
    return lines;
}

void report_repeated_warnings() {
    for (const std::string& line : repeated_warnings()) warn(line);
    std::lock_guard<std::mutex> guard(repeats_mutex());
    repeats().kinds.clear();
}

std::string default_res_root() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "res" : std::string("res");
    if (base) SDL_free(base);
    return dir;
}

}  // namespace rt::files
