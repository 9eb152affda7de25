// fuzz_support.h: what every fuzz target shares. Each target feeds its input to one of the game's own
// readers; most of them read through the file roots, so the input is written to a scratch resource tree
// (or user data folder) made once per process. The runtime's warnings are swallowed: damaged input is
// expected here and printing every complaint would slow the run a hundredfold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace twfuzz {

// Makes the scratch roots (once), points the file roots at them and silences the runtime's log.
void start();
// Writes bytes to a path inside the scratch resource tree or user data folder (folders made as needed).
void put_res(const std::string& rel, const std::string& bytes);
void put_user(const std::string& rel, const std::string& bytes);
// The input as a byte string.
inline std::string bytes_of(const uint8_t* data, size_t size) { return std::string((const char*)data, size); }

}  // namespace twfuzz
