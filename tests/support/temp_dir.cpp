/*
 * Makes a uniquely named folder under the system's temporary directory, resolves the relative
 * paths of its file helpers beneath it, and deletes the whole tree on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace twtest {

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "tintwise-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    _path = made ? std::string(made) : tmpl;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
}

void TempDir::write(const std::string& rel, const std::string& data) const {
    fs::path p = fs::path(_path) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << data;
}

std::string TempDir::read(const std::string& rel) const {
    std::ifstream in(fs::path(_path) / rel, std::ios::binary);
    std::stringstream ss;
    // A file that can't be opened adds nothing, so it reads as an empty string.
    ss << in.rdbuf();
    return ss.str();
}

bool TempDir::exists(const std::string& rel) const { return fs::exists(fs::path(_path) / rel); }

}  // namespace twtest
