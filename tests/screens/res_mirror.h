// res_mirror.h: the game's baked resource tree seen through a temporary folder of links, with chosen
// files replaced, removed or put back while a test runs: a level file with odd content, or the paint
// pictures arriving after start as they do in the browser. The baked tree itself is never touched.
#pragma once
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace twtest {

class ResMirror {
public:
    ResMirror() { std::filesystem::create_directory_symlink(_source / "", _dir.path() + "/tree"); }
    const std::string root() const { return _dir.path() + "/tree"; }

    // Replaces (or adds) a file with the given bytes.
    void write(const std::string& rel, const std::string& data) {
        open_parent(rel);
        std::filesystem::remove(path(rel));
        _dir.write("tree/" + rel, data);
    }
    // Takes a file out of the tree.
    void remove(const std::string& rel) {
        open_parent(rel);
        std::filesystem::remove(path(rel));
    }
    // Puts a baked file back.
    void restore(const std::string& rel) {
        open_parent(rel);
        std::filesystem::remove(path(rel));
        std::filesystem::create_symlink(_source / rel, path(rel));
    }
    // Takes every file of a folder whose name ends in `suffix` out of the tree; their names.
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
    // Turns every linked folder on the way to `rel` into a real folder of links to its entries.
    void open_parent(const std::string& rel) {
        std::filesystem::path at = root();
        std::filesystem::path src = _source;
        std::filesystem::path parent = std::filesystem::path(rel).parent_path();
        auto open = [](const std::filesystem::path& link, const std::filesystem::path& from) {
            if (!std::filesystem::is_symlink(link)) return;
            std::filesystem::remove(link);
            std::filesystem::create_directory(link);
            for (const auto& e : std::filesystem::directory_iterator(from))
                std::filesystem::create_symlink(e.path(), link / e.path().filename());
        };
        open(at, src);
        for (const auto& part : parent) {
            at /= part;
            src /= part;
            open(at, src);
        }
    }
    TempDir _dir;
    std::filesystem::path _source = std::filesystem::path(res_dir());
};

}  // namespace twtest
