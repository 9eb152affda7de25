// files_disk.cpp: the operating system's disk under rt::files: stdio for file bytes, std::filesystem for
// folders, fsync for durability. Errors come back as error numbers; the warnings are rt::files' job.
#include "runtime/platform/files_disk.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace rt::files {
namespace {

// Writes all bytes and empties the stdio buffer, so a full disk shows up here and not at fclose.
bool write_all(FILE* f, const std::string& data) {
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f) != data.size()) return false;
    return std::fflush(f) == 0;
}

// Pushes a file's bytes to the disk before a rename makes it visible.
bool sync_file(FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0 || errno == EINVAL;  // EINVAL: a file system that cannot sync
#endif
}

// An error number that is never 0, for calls that failed without setting one.
int error_or(int err, int fallback) { return err != 0 ? err : fallback; }

// Opens with the stdio mode ("wb" replaces, "ab" appends), writes every byte, syncs when asked, closes;
// 0 or the first error number.
int write_file(const std::string& path, const char* mode, const std::string& data, bool sync) {
    errno = 0;
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f) return error_or(errno, EIO);
    bool ok = write_all(f, data) && (!sync || sync_file(f));
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    return ok ? 0 : error_or(err, EIO);
}

class OsDisk final : public Disk {
public:
    ReadResult read(const std::string& path) override {
        ReadResult r;
        std::error_code ec;
        fs::file_status st = fs::status(path, ec);
        if (st.type() == fs::file_type::not_found) return r;
        if (st.type() == fs::file_type::directory) {
            r.status = ReadStatus::folder;
            r.why = "it is a folder";
            return r;
        }
        errno = 0;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            int err = errno;
            r.status = err == ENOENT ? ReadStatus::missing
                       : (err == EACCES || err == EPERM) ? ReadStatus::denied
                                                         : ReadStatus::failed;
            if (r.status != ReadStatus::missing) r.why = std::generic_category().message(error_or(err, EIO));
            return r;
        }
        char buf[1 << 14];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.data.append(buf, n);
        bool failed = std::ferror(f) != 0;
        int err = errno;
        std::fclose(f);
        if (failed) {
            r.status = ReadStatus::failed;
            r.data.clear();
            r.why = std::generic_category().message(error_or(err, EIO));
            return r;
        }
        r.status = ReadStatus::ok;
        return r;
    }

    bool exists(const std::string& path) override {
        std::error_code ec;
        return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
    }

    bool is_folder(const std::string& path) override {
        std::error_code ec;
        return fs::is_directory(path, ec);
    }

    std::vector<std::string> list(const std::string& path, int& err) override {
        std::vector<std::string> names;
        std::error_code ec;
        err = 0;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        if (ec) err = ec.value();
        return names;
    }

    int make_folders(const std::string& path) override {
        std::error_code ec;
        fs::create_directories(path, ec);
        if (fs::is_directory(path)) return 0;
        return error_or(ec.value(), ENOTDIR);
    }

    int write_new(const std::string& path, const std::string& data, bool sync) override {
        return write_file(path, "wb", data, sync);
    }

    int append(const std::string& path, const std::string& data) override { return write_file(path, "ab", data, false); }

    int rename(const std::string& from, const std::string& to) override {
        std::error_code ec;
        fs::rename(from, to, ec);
        return ec ? error_or(ec.value(), EIO) : 0;
    }

    int remove(const std::string& path) override {
        std::error_code ec;
        bool removed = fs::remove(path, ec);
        if (ec) return error_or(ec.value(), EIO);
        return removed ? 0 : ENOENT;
    }

    void sync_folder(const std::string& path) override {
#ifdef __EMSCRIPTEN__
        // The browser keeps the user folder in memory over IndexedDB: the page's flush copies it out
        // now, not on a timer, so a tab closed right after a save keeps it.
        EM_ASM({ if (Module.twFlushUserData) Module.twFlushUserData(); });
#endif
#ifndef _WIN32
        int fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
#else
        (void)path;  // NTFS journals its folder entries itself
#endif
    }
};

Disk*& installed_disk() {
    static Disk* d = nullptr;
    return d;
}

}  // namespace

Disk& os_disk() {
    static OsDisk d;
    return d;
}

void set_disk(Disk* d) { installed_disk() = d; }

Disk& disk() { return installed_disk() ? *installed_disk() : os_disk(); }

}  // namespace rt::files
