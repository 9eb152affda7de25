// temp_dir.h: a fresh temporary folder per test, removed with everything in it when the test ends.
#pragma once
#include <string>

namespace twtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }
    // Absolute path of a file inside the folder.
    std::string file(const std::string& rel) const { return _path + "/" + rel; }
    // Writes (creating parent folders) and reads files inside the folder.
    void write(const std::string& rel, const std::string& data) const;
    std::string read(const std::string& rel) const;
    bool exists(const std::string& rel) const;
private:
    std::string _path;
};

// The baked resource tree the tests run against (build/res of the normal build).
inline std::string res_dir() { return TW_TEST_RES_DIR; }
// Small hand-made inputs for tests (tests/fixtures).
inline std::string fixture(const std::string& rel) { return std::string(TW_TEST_FIXTURES) + "/" + rel; }

}  // namespace twtest
