// fuzz_support.h: what every fuzz target shares. Each target feeds its input to one of the game's own
// readers. Readers of the resource tree get it from a tree held in memory (the runtime's file calls
// answer from it), so an input costs what the reader does and not a file write and a path lookup; readers
// of the user data folder get a scratch folder held in memory as well. The runtime's warnings are
// swallowed: damaged input is expected here and printing every complaint would slow the run a hundredfold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace twfuzz {

// Makes the scratch user folder and the memory resource tree (once), points the file roots at them and
// silences the runtime's log.
void start();
// Puts bytes at a path of the memory resource tree, or of the scratch user data folder (in memory too).
void put_res(const std::string& rel, const std::string& bytes);
void put_user(const std::string& rel, const std::string& bytes);
// The input as a byte string.
inline std::string bytes_of(const uint8_t* data, size_t size) { return std::string((const char*)data, size); }

}  // namespace twfuzz
