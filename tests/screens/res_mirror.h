// res_mirror.h: a copy of the game's baked resource tree in a temporary folder (hard links where the
// file system allows, else copies), whose files a test may replace, remove or put back while the game
// runs: a level file with odd content, or the paint pictures arriving after start as they do in the
// browser. The baked tree itself is never touched (a replaced file is unlinked first, never written
// through). Links, not symbolic links: the game refuses paths that lead outside its folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace twtest {

class ResMirror {
public:
    ResMirror() {
        namespace fs = std::filesystem;
        for (const auto& e : fs::recursive_directory_iterator(_source)) {
            fs::path to = fs::path(root()) / fs::relative(e.path(), _source);
            if (e.is_directory()) fs::create_directories(to);
            else place(e.path(), to);
        }
    }
    std::string root() const { return _dir.path(); }

    // Replaces (or adds) a file with the given bytes.
    void write(const std::string& rel, const std::string& data) {
        std::filesystem::remove(path(rel));
        _dir.write(rel, data);
    }
    // Takes a file out of the tree.
    void remove(const std::string& rel) { std::filesystem::remove(path(rel)); }
    // Puts a baked file back.
    void restore(const std::string& rel) {
        std::filesystem::remove(path(rel));
        place(_source / rel, path(rel));
    }
    // Takes every file of a folder whose name ends in `suffix` out of the tree; their paths.
    std::vector<std::string> remove_all(const std::string& rel_dir, const std::string& suffix) {
        std::vector<std::string> gone;
        for (const auto& e : std::filesystem::directory_iterator(_source / rel_dir)) {
            std::string name = e.path().filename().string();
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            remove(rel_dir + "/" + name);
            gone.push_back(rel_dir + "/" + name);
        }
        return gone;
    }

private:
    std::filesystem::path path(const std::string& rel) const { return std::filesystem::path(root()) / rel; }
    static void place(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code ec;
        std::filesystem::create_hard_link(from, to, ec);
        if (ec) std::filesystem::copy_file(from, to);
    }
    TempDir _dir;
    std::filesystem::path _source = std::filesystem::path(res_dir());
};

}  // namespace twtest
