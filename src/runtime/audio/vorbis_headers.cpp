// vorbis_headers.cpp: the Vorbis header checks run before stb_vorbis sees an Ogg file. The header
// packets are put together from the pages, their length fields are checked against the packets, and the
// setup header's codebooks are read far enough to refuse the ones stb_vorbis would mishandle.
#include "runtime/audio/vorbis_headers.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "runtime/audio/little_endian.h"

namespace rt {

namespace {

// Highest sample rate a stream may declare; the resampler's work grows with it.
constexpr uint64_t MAX_RATE = 384000;
// stb_vorbis's own channel limit (STB_VORBIS_MAX_CHANNELS, which only its implementation part defines).
constexpr int MAX_CHANNELS = 16;
// Longest codeword taken. stb_vorbis refuses 32 bits itself, and matches a codeword of a small codebook
// against `(1 << length) - 1` in int, which overflows at 31 (undefined in C). No encoder writes such
// codes: a 31-bit one stands for a symbol of probability near 2^-31.
constexpr int MAX_CODEWORD_BITS = 30;
constexpr uint64_t INT_LIMIT = 0x7FFFFFFF;

// The first three packets of the first logical stream (identification, comment and setup headers),
// put together from the lacing values of its pages; fewer when the file ends first.
std::vector<std::string> header_packets(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<std::string> packets;
    std::string current;
    uint32_t serial = 0;
    for (size_t pos = 0; pos + 27 <= bytes.size() && packets.size() < 3;) {
        const unsigned char* p = b + pos;
        const size_t segments = p[26];
        const uint32_t page_serial = read_u32_le(p + 14);
        if (pos == 0) serial = page_serial;
        size_t body = pos + 27 + segments;
        for (size_t i = 0; i < segments; ++i) {
            const size_t lace = p[27 + i];
            if (page_serial == serial && packets.size() < 3) {
                current.append(reinterpret_cast<const char*>(b + body), lace);
                if (lace < 255) {  // a lacing value under 255 ends the packet
                    packets.push_back(std::move(current));
                    current.clear();
                }
            }
            body += lace;
        }
        pos = body;
    }
    return packets;
}

// Whether every page belongs to the first page's logical stream. stb_vorbis does not tell streams
// apart, so the pages of a second one would be decoded as part of the first and play as noise.
bool one_stream(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t pos = 0; pos + 27 <= bytes.size();) {
        const unsigned char* p = b + pos;
        if (std::memcmp(p + 14, b + 14, 4) != 0) return false;
        size_t page = 27 + p[26];
        for (size_t i = 0; i < p[26]; ++i) page += p[27 + i];
        pos += page;
    }
    return true;
}

// Little-endian 32-bit value at `at`, as 64 bits so sums of sizes cannot wrap.
uint64_t packet_u32(const std::string& s, size_t at) {
    return read_u32_le(reinterpret_cast<const unsigned char*>(s.data()) + at);
}

// Checks the identification and comment headers: stb_vorbis trusts their length fields (a comment count
// past the packet makes it allocate gigabytes, and a failed allocation there crashes its clean-up), so
// every length must fit in the packet.
std::string check_id_and_comments(const std::string& id, const std::string& c) {
    if (id.size() < 30 || id.compare(0, 7, "\x01vorbis") != 0) return "bad identification header";
    const int channels = static_cast<unsigned char>(id[11]);
    const uint64_t rate = packet_u32(id, 12);
    if (channels < 1 || channels > MAX_CHANNELS) return std::to_string(channels) + " channels";
    if (rate < 1 || rate > MAX_RATE) return "sample rate " + std::to_string(rate);
    if (c.size() < 7 || c.compare(0, 7, "\x03vorbis") != 0) return "bad comment header";
    uint64_t at = 7;
    auto take_field = [&](uint64_t& len) {
        if (at + 4 > c.size()) return false;
        len = packet_u32(c, at);
        at += 4;
        return true;
    };
    uint64_t vendor = 0, count = 0;
    if (!take_field(vendor) || at + vendor > c.size()) return "bad comment header";
    at += vendor;
    if (!take_field(count) || count > (c.size() - at) / 4) return "bad comment header";
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t len = 0;
        if (!take_field(len) || at + len > c.size()) return "bad comment header";
        at += len;
    }
    return {};
}

// Vorbis's bit order: fields are packed from the lowest bit of each byte up.
class BitReader {
public:
    explicit BitReader(std::string_view data) : _data(data) {}
    // The next `n` bits (0..32) as a number; false once the packet ends first.
    bool read(int n, uint32_t& out) {
        if (n > 0 && static_cast<uint64_t>(n) > bits_left()) return false;
        out = 0;
        for (int i = 0; i < n; ++i, ++_bit) {
            const auto byte = static_cast<unsigned char>(_data[_bit >> 3]);
            out |= static_cast<uint32_t>((byte >> (_bit & 7)) & 1) << i;
        }
        return true;
    }
    // Skips `n` bits; false when fewer are left.
    bool skip(uint64_t n) {
        if (n > bits_left()) return false;
        _bit += n;
        return true;
    }
    uint64_t bits_left() const { return static_cast<uint64_t>(_data.size()) * 8 - _bit; }

private:
    std::string_view _data;
    uint64_t _bit = 0;
};

// Bits needed to write v (Vorbis's ilog): 0 for 0, 1 for 1, 2 for 2 and 3, ...
int bits_for(uint32_t v) {
    int n = 0;
    for (; v; v >>= 1) ++n;
    return n;
}

// base^exp, or INT_LIMIT + 1 once it passes INT_LIMIT.
uint64_t capped_power(uint64_t base, uint32_t exp) {
    if (exp == 0) return 1;
    if (base <= 1) return base;  // saves up to 65535 rounds of a hostile dimension count
    uint64_t out = 1;
    for (uint32_t i = 0; i < exp; ++i) {
        out *= base;
        if (out > INT_LIMIT) return INT_LIMIT + 1;
    }
    return out;
}

// The value count of a lookup-1 codebook: the largest r with r^dimensions <= entries (dimensions >= 1).
uint64_t lookup1_values(uint32_t entries, uint32_t dimensions) {
    uint64_t lo = 0, hi = static_cast<uint64_t>(entries) + 1;  // lo^d <= entries < hi^d throughout
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        (capped_power(mid, dimensions) <= entries ? lo : hi) = mid;
    }
    return lo;
}

// Reads one codebook; empty when stb_vorbis can take it, else why not (also when the packet ends in it).
std::string check_codebook(BitReader& in, int index) {
    const std::string which = "codebook " + std::to_string(index);
    const std::string cut = "setup header ends inside " + which;
    uint32_t sync = 0, dimensions = 0, entries = 0, ordered = 0, sparse = 0;
    if (!in.read(24, sync) || !in.read(16, dimensions) || !in.read(24, entries) || !in.read(1, ordered)) return cut;
    if (sync != 0x564342) return which + " has no sync pattern";
    if (ordered) {
        uint32_t length = 0;
        if (!in.read(5, length)) return cut;
        ++length;
        for (uint32_t entry = 0; entry < entries; ++length) {
            uint32_t run = 0;
            if (!in.read(bits_for(entries - entry), run)) return cut;
            if (length > MAX_CODEWORD_BITS) return which + " has codewords of " + std::to_string(length) + " bits";
            if (run > entries - entry) return which + " has more codeword lengths than entries";
            entry += run;
        }
    } else {
        if (!in.read(1, sparse)) return cut;
        for (uint32_t entry = 0; entry < entries; ++entry) {
            uint32_t present = 1, length = 0;
            if (sparse && !in.read(1, present)) return cut;
            if (!present) continue;
            if (!in.read(5, length)) return cut;
            if (length + 1 > MAX_CODEWORD_BITS)
                return which + " has a codeword of " + std::to_string(length + 1) + " bits";
        }
    }
    uint32_t lookup = 0;
    if (!in.read(4, lookup)) return cut;
    if (lookup == 0) return {};
    if (lookup > 2) return which + " has lookup type " + std::to_string(lookup);
    uint32_t minimum = 0, delta = 0, value_bits = 0, sequence = 0;
    if (!in.read(32, minimum) || !in.read(32, delta) || !in.read(4, value_bits) || !in.read(1, sequence)) return cut;
    uint64_t values = static_cast<uint64_t>(entries) * dimensions;
    if (lookup == 1) {
        if (dimensions == 0) return which + " has no dimensions";
        values = lookup1_values(entries, dimensions);
        // stb_vorbis estimates the count r with a float root, which can land one above, and then converts
        // pow(r + 1, dimensions) to int, undefined past INT_MAX (a codebook of 31 dimensions and one entry
        // got there): so (r + 2)^dimensions must fit too. Rejected: repeating stb's float arithmetic,
        // whose results depend on the maths library.
        if (capped_power(values + 2, dimensions) > INT_LIMIT)
            return which + " has " + std::to_string(dimensions) + " dimensions for " + std::to_string(entries) +
                   " entries";
    }
    // Lookup-2 counts are entries x dimensions, which stb multiplies in int: within the packet they fit.
    if (values > in.bits_left() / (value_bits + 1) || !in.skip(values * (value_bits + 1))) return cut;
    return {};
}

// Checks the codebooks of a setup header packet (packet type 5, "vorbis", then the codebook count); the
// floors, residues, mappings and modes after them are left to stb_vorbis, which checks them itself.
std::string check_vorbis_setup(std::string_view packet) {
    if (packet.size() < 7 || packet.substr(0, 7) != std::string_view("\x05vorbis", 7)) return "bad setup header";
    BitReader in(packet.substr(7));
    uint32_t count = 0;
    if (!in.read(8, count)) return "setup header ends before its codebooks";
    for (uint32_t i = 0; i <= count; ++i)
        if (std::string problem = check_codebook(in, static_cast<int>(i)); !problem.empty()) return problem;
    return {};
}

}  // namespace

std::string check_vorbis_headers(const std::string& bytes) {
    std::vector<std::string> packets = header_packets(bytes);
    if (packets.size() < 3) return "missing Vorbis headers";
    if (std::string problem = check_id_and_comments(packets[0], packets[1]); !problem.empty()) return problem;
    if (std::string problem = check_vorbis_setup(packets[2]); !problem.empty()) return problem;
    if (!one_stream(bytes)) return "more than one logical stream";
    return {};
}

}  // namespace rt
