// power_loss_disk.h: a disk held in memory that can lose power at any write. It keeps two states of
// every file and folder: what the program sees (live) and what has reached the platter (durable): a
// file's bytes become durable when it is synced, a folder's entries (creations, renames, removals)
// when the folder is synced. After the cut every later call fails, as on a dead machine, and
// crash_image() gives the disk as a restart finds it: each file or folder changed since its last sync
// comes back, by the throw of a seeded die, as it was synced, as the program last saw it, or (a file)
// with only a part of its newer bytes. That covers both what a cache may lose and what it may already
// have written in any order. Paths outside the root are read from the real disk (the resource tree).
#pragma once
#include <cerrno>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/platform/files_disk.h"

namespace twtest {

class PowerLossDisk : public rt::files::Disk {
public:
    explicit PowerLossDisk(std::string root) : _root(std::move(root)) {
        _live[_root];
        _durable[_root];
    }

    // The cut falls just before write point `n` (1 = the first write after this call); 0: never.
    void cut_power_at(int64_t n) {
        _cut_at = n > 0 ? _events + n : 0;
    }
    bool power_lost() const { return _dead; }
    // Write points so far (every write, sync, rename, removal and folder creation).
    int64_t events() const { return _events; }
    // Makes everything durable, as a clean shutdown would.
    void sync_everything() {
        _durable = _live;
        for (auto& inode : _inodes) inode.durable = inode.live;
    }

    // Every file as the program sees it now, by path below the root ("a/b.png" -> bytes).
    std::map<std::string, std::string> live_files() const {
        std::map<std::string, std::string> out;
        collect(_live, _root, "", [&](int inode) { return _inodes[inode].live; }, out);
        return out;
    }

    // The disk a restart after the cut finds, with the choices of `seed`; fully synced.
    PowerLossDisk crash_image(uint32_t seed) const {
        std::mt19937 rng(seed);
        PowerLossDisk image(_root);
        std::map<int, int> inode_map;  // inode here -> inode there, so hard links stay one file
        std::function<void(const std::string&)> copy_folder = [&](const std::string& folder) {
            const auto& live = live_entries(folder);
            const auto& durable = durable_entries(folder);
            // A folder whose entries changed since its sync comes back as synced or as seen, whole.
            const auto& chosen = (live == durable || rng() % 2 == 0) ? durable : live;
            auto& out = image._live[folder];
            for (const auto& [name, entry] : chosen) {
                std::string path = folder + "/" + name;
                if (entry.folder) {
                    out[name] = entry;
                    copy_folder(path);
                    continue;
                }
                auto known = inode_map.find(entry.inode);
                if (known == inode_map.end()) {
                    const Inode& inode = _inodes[entry.inode];
                    std::string data = inode.durable;
                    if (inode.live != inode.durable) {
                        switch (rng() % 3) {
                            case 0: break;  // nothing newer arrived
                            case 1: data = inode.live; break;
                            default:        // a part of it did
                                data = inode.live.substr(0, inode.live.empty() ? 0 : rng() % inode.live.size());
                        }
                    }
                    image._inodes.push_back({data, data});
                    known = inode_map.emplace(entry.inode, (int)image._inodes.size() - 1).first;
                }
                out[name] = {false, known->second};
            }
        };
        copy_folder(_root);
        image._durable = image._live;
        return image;
    }

    // --- Disk ------------------------------------------------------------------------------------
    rt::files::ReadResult read(const std::string& path) override {
        if (!inside(path)) return rt::files::os_disk().read(path);
        const Entry* e = find(path);
        if (!e) return {};
        if (e->folder) return {rt::files::ReadStatus::folder, {}, "it is a folder"};
        return {rt::files::ReadStatus::ok, _inodes[e->inode].live, {}};
    }
    bool exists(const std::string& path) override {
        if (!inside(path)) return rt::files::os_disk().exists(path);
        return path == _root || find(path) != nullptr;
    }
    bool is_folder(const std::string& path) override {
        if (!inside(path)) return rt::files::os_disk().is_folder(path);
        return _live.count(path) != 0;
    }
    std::vector<std::string> list(const std::string& path, int& err) override {
        if (!inside(path)) return rt::files::os_disk().list(path, err);
        err = 0;
        std::vector<std::string> names;
        auto it = _live.find(path);
        if (it == _live.end()) {
            err = ENOENT;
            return names;
        }
        for (const auto& [name, entry] : it->second) names.push_back(name);
        return names;
    }
    int make_folders(const std::string& path) override {
        if (!inside(path)) return EACCES;
        if (_live.count(path)) return 0;
        std::string parent = parent_of(path);
        if (parent != _root) {
            if (int err = make_folders(parent)) return err;
        }
        if (find(path)) return EEXIST;  // a file in the way
        if (!step()) return EIO;
        _live[parent][name_of(path)] = {true, -1};
        _live[path];
        return 0;
    }
    int write_new(const std::string& path, const std::string& data, bool sync) override {
        if (!inside(path)) return EACCES;
        auto folder = _live.find(parent_of(path));
        if (folder == _live.end()) return ENOENT;
        if (!step()) return EIO;
        Entry* e = find(path);
        if (e && e->folder) return EISDIR;
        if (!e) {
            _inodes.push_back({});
            folder->second[name_of(path)] = {false, (int)_inodes.size() - 1};
            e = &folder->second[name_of(path)];
        }
        _inodes[e->inode].live = data;
        if (!sync) return 0;
        if (!step()) return EIO;
        _inodes[e->inode].durable = data;
        return 0;
    }
    int append(const std::string& path, const std::string& data) override {
        if (!inside(path)) return EACCES;
        Entry* e = find(path);
        if (!e) return write_new(path, data, false);
        if (e->folder) return EISDIR;
        if (!step()) return EIO;
        _inodes[e->inode].live += data;
        return 0;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (!inside(from) || !inside(to)) return EACCES;
        Entry* e = find(from);
        if (!e) return ENOENT;
        if (e->folder) return EISDIR;  // the game renames files only
        auto target = _live.find(parent_of(to));
        if (target == _live.end()) return ENOENT;
        if (!step()) return EIO;
        Entry moved = *e;
        _live[parent_of(from)].erase(name_of(from));
        target->second[name_of(to)] = moved;
        return 0;
    }
    int remove(const std::string& path) override {
        if (!inside(path)) return EACCES;
        Entry* e = find(path);
        if (!e) return ENOENT;
        if (e->folder && !_live[path].empty()) return ENOTEMPTY;
        if (!step()) return EIO;
        if (e->folder) _live.erase(path);
        _live[parent_of(path)].erase(name_of(path));
        return 0;
    }
    void sync_folder(const std::string& path) override {
        if (!inside(path) || !_live.count(path)) return;
        if (!step()) return;
        _durable[path] = _live[path];
    }

private:
    struct Entry {
        bool folder = false;
        int inode = -1;
        bool operator==(const Entry& o) const { return folder == o.folder && inode == o.inode; }
    };
    using Entries = std::map<std::string, Entry>;
    struct Inode {
        std::string live, durable;
    };

    // One write point: false once the power is gone.
    bool step() {
        if (_dead) return false;
        ++_events;
        if (_cut_at > 0 && _events >= _cut_at) _dead = true;
        return !_dead;
    }
    bool inside(const std::string& path) const {
        return path == _root || path.compare(0, _root.size() + 1, _root + "/") == 0;
    }
    static std::string parent_of(const std::string& path) { return path.substr(0, path.rfind('/')); }
    static std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    Entry* find(const std::string& path) {
        if (path == _root) return nullptr;
        auto folder = _live.find(parent_of(path));
        if (folder == _live.end()) return nullptr;
        auto it = folder->second.find(name_of(path));
        return it == folder->second.end() ? nullptr : &it->second;
    }
    const Entries& live_entries(const std::string& folder) const { return entries_of(_live, folder); }
    const Entries& durable_entries(const std::string& folder) const { return entries_of(_durable, folder); }
    static const Entries& entries_of(const std::map<std::string, Entries>& m, const std::string& folder) {
        static const Entries none;
        auto it = m.find(folder);
        return it == m.end() ? none : it->second;
    }
    void collect(const std::map<std::string, Entries>& folders, const std::string& folder, const std::string& rel,
                 const std::function<std::string(int)>& bytes, std::map<std::string, std::string>& out) const {
        for (const auto& [name, entry] : entries_of(folders, folder)) {
            std::string child = rel.empty() ? name : rel + "/" + name;
            if (entry.folder) collect(folders, folder + "/" + name, child, bytes, out);
            else out[child] = bytes(entry.inode);
        }
    }

    std::string _root;
    std::map<std::string, Entries> _live, _durable;  // folder path -> its entries
    std::vector<Inode> _inodes;
    int64_t _events = 0;
    int64_t _cut_at = 0;
    bool _dead = false;
};

}  // namespace twtest
