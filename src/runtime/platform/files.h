// files.h: the two roots the game touches. The resource tree is read-only (build/res, found next to the
// executable or given with --res). The user data directory (SDL's pref path, or --user-dir) is where the
// game writes; every write replaces the file atomically (temporary file, flush, sync, rename, folder
// sync), so neither a crash nor a power cut leaves half a file. Every relative path is confined to its root: absolute paths, "..", and backslashes
// are refused with a warning.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform/files_disk.h"

namespace rt::files {

// Sets the roots (the App calls it at start; tests call it with temporary folders).
void set_res_root(const std::string& dir);
void set_user_dir(const std::string& dir);
const std::string& res_root();
const std::string& user_dir();
// The resource tree shipped with the program: the folder "res" beside the executable.
std::string default_res_root();

// Joins root and a relative path when the path is confined to the root; nullopt (and a warning) otherwise.
// "./" and repeated slashes are dropped; "." alone names the root itself. Listings also take "" for it.
std::optional<std::string> confine(const std::string& root, const std::string& rel);

// A resource tree held in memory, relative path -> file bytes. While one is set, read_res, res_exists
// and list_res answer from it under the same path rules and never touch the disk; null returns to the
// folder. The fuzz targets feed their inputs this way: writing each input to a file and resolving its
// path cost a hundred times what the reader itself did. The caller keeps the map alive while it is set.
using MemoryTree = std::map<std::string, std::string>;
void set_res_memory(const MemoryTree* tree);

// Resource tree.
std::optional<std::string> read_res(const std::string& rel);
bool res_exists(const std::string& rel);
// Names of the entries of a folder, sorted; empty when missing.
std::vector<std::string> list_res(const std::string& rel_dir);

// User data directory.
std::optional<std::string> read_user(const std::string& rel);
// The same read, telling a missing file from one that is there but cannot be read (and why): a file
// the game may not read is not a damaged file, and must not be replaced as one.
ReadResult read_user_result(const std::string& rel);
bool user_exists(const std::string& rel);
// Atomic replace: writes a temporary file beside the target, flushes it, renames it over the target.
// Missing parent folders are created. On failure the old file stays as it was and no temporary is left.
// Temporaries of the same target that a process killed mid-write left behind are removed first.
bool write_user(const std::string& rel, const std::string& data);
bool make_user_dir(const std::string& rel);  // with missing parents; true when the folder exists after
// Moves a file or folder to a new name in the user directory; refuses (false) to replace what exists
// there, and warns when the move fails.
bool rename_user(const std::string& from_rel, const std::string& to_rel);
// Removes a file or an empty folder; false when there was nothing to remove or it could not be removed.
bool remove_user(const std::string& rel);
std::vector<std::string> list_user(const std::string& rel_dir);

// Problems with files are warned once per kind (what failed and why, e.g. "cannot write: No space left
// on device"), with the path of the first; later ones are counted. These are the kinds seen more than
// once, with their counts; report_repeated_warnings warns them (at exit, or when called) and starts
// counting afresh.
std::vector<std::string> repeated_warnings();
void report_repeated_warnings();

// Plain helpers on absolute paths (for tools and the development log outside the user directory).
std::optional<std::string> read_file(const std::string& path);
bool write_file_atomic(const std::string& path, const std::string& data);
bool append_file(const std::string& path, const std::string& data);

}  // namespace rt::files
