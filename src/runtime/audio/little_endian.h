// little_endian.h: unsigned values read from little-endian bytes, as RIFF and Ogg store them. The caller
// has checked that the bytes are there.
#pragma once

#include <cstdint>

namespace rt {

// The 16-bit value at `p`.
inline uint16_t read_u16_le(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The 32-bit value at `p`.
inline uint32_t read_u32_le(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace rt
