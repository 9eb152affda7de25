// files_disk.h: the operations every file function of rt::files ends in, on absolute paths. By default
// they are the operating system's; a test installs its own Disk to fail any step on purpose, e.g. to
// lose power at a write and see what a restart would find (tests/core/reliability). Nothing above
// rt::files calls a Disk directly.
#pragma once
#include <string>
#include <vector>

namespace rt::files {

enum class ReadStatus {
    ok,
    missing,  // nothing at the path
    folder,   // a folder stands where the file should be
    denied,   // there, but this user may not read it
    failed,   // there, but reading it failed (an input/output error, a file that changed while read)
};

struct ReadResult {
    ReadStatus status = ReadStatus::missing;
    std::string data;  // the whole file when ok
    std::string why;   // the system's reason for anything but ok and missing
};

class Disk {
public:
    virtual ~Disk() = default;
    virtual ReadResult read(const std::string& path) = 0;
    // Whether anything (file, folder, even a dangling link) stands at the path.
    virtual bool exists(const std::string& path) = 0;
    virtual bool is_folder(const std::string& path) = 0;
    // Names in a folder, unsorted; `err` gets 0 or the system's error number.
    virtual std::vector<std::string> list(const std::string& path, int& err) = 0;
    // Creates a folder and its missing parents; 0 or an error number.
    virtual int make_folders(const std::string& path) = 0;
    // Creates or empties a file and writes every byte; with `sync`, waits until they are on the disk.
    virtual int write_new(const std::string& path, const std::string& data, bool sync) = 0;
    virtual int append(const std::string& path, const std::string& data) = 0;
    // Renames, replacing a file at `to`.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Removes a file or an empty folder; ENOENT when there is nothing.
    virtual int remove(const std::string& path) = 0;
    // Makes the folder's entries (creations, renames, removals) durable; best effort.
    virtual void sync_folder(const std::string& path) = 0;
};

// The operating system's disk.
Disk& os_disk();
// Puts a disk in place of the system's for every rt::files call; nullptr returns to the system's.
// The caller keeps it alive while it is set.
void set_disk(Disk* disk);
Disk& disk();

}  // namespace rt::files
