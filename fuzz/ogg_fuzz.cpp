// ogg_fuzz.cpp: OGG bytes through the game's decoder, then played a little. The reader refuses a page
// whose checksum is wrong, which almost every mutation makes it, and a file cut inside a page; so the
// checksum of each page the input lays out is set right and a cut page dropped first, and the mutations
// reach the Vorbis decoder behind those checks.
#include <cstring>

#include "audio_fuzz.h"
#include "fuzz_support.h"

namespace {

// Ogg's CRC-32 (polynomial 0x04C11DB7, not reflected, from 0), bit by bit.
uint32_t page_crc(const unsigned char* data, size_t len) {
    uint32_t crc = 0;
    for (size_t i = 0; i < len; ++i) {
        crc ^= (uint32_t)data[i] << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Rewrites the checksum field of every whole page at the start of the bytes and drops what follows
// them (the reader refuses a file cut off inside a page, and inputs are cut at the length limit).
void set_page_checksums(std::string& bytes) {
    auto* b = reinterpret_cast<unsigned char*>(bytes.data());
    size_t pos = 0;
    while (pos + 27 <= bytes.size() && std::memcmp(b + pos, "OggS", 4) == 0) {
        size_t segments = b[pos + 26], body = 0;
        if (pos + 27 + segments > bytes.size()) break;
        for (size_t i = 0; i < segments; ++i) body += b[pos + 27 + i];
        size_t page = 27 + segments + body;
        if (pos + page > bytes.size()) break;
        std::memset(b + pos + 22, 0, 4);
        uint32_t crc = page_crc(b + pos, page);
        for (int i = 0; i < 4; ++i) b[pos + 22 + i] = (unsigned char)(crc >> (8 * i));
        pos += page;
    }
    if (pos > 0) bytes.resize(pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    std::string bytes = twfuzz::bytes_of(data, size);
    set_page_checksums(bytes);
    twfuzz::play_stream(rt::load_ogg(bytes, "fuzz.ogg"));
    return 0;
}
