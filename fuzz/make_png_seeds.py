#!/usr/bin/env python3
"""make_png_seeds.py: PNG seeds in every colour type, bit depth and both interlace modes, for the png and
paint_thumb fuzz targets. The game's own pictures are all 8-bit RGBA, so without these the fuzzer would
have to stumble on palettes, grey, 16-bit samples and Adam7 passes by flipping header bits.
    make_png_seeds.py OUT_DIR WIDTH HEIGHT"""
import struct
import sys
import zlib

# (colour type, bit depths, samples per pixel)
KINDS = [(0, (1, 2, 4, 8, 16), 1), (2, (8, 16), 3), (3, (1, 2, 4, 8), 1), (4, (8, 16), 2), (6, (8, 16), 4)]
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def sample(x, y, c, depth):
    return ((x * 7 + y * 13 + c * 29) * 2654435761 >> 7) % (1 << depth)


def row_bytes(xs, y, depth, samples, filter_type):
    bits = []
    for x in xs:
        for c in range(samples):
            bits.append(sample(x, y, c, depth))
    if depth >= 8:
        out = b"".join(v.to_bytes(depth // 8, "big") for v in bits)
    else:
        out, acc, n = bytearray(), 0, 0
        for v in bits:
            acc, n = (acc << depth) | v, n + depth
            if n == 8:
                out.append(acc)
                acc, n = 0, 0
        if n:
            out.append(acc << (8 - n))
        out = bytes(out)
    return bytes([filter_type]) + out  # filters other than "none" are left for the fuzzer to set


def image_data(w, h, depth, samples, interlaced):
    raw = b""
    passes = ADAM7 if interlaced else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, w, dx))
        if not xs:
            continue
        for i, y in enumerate(range(y0, h, dy)):
            raw += row_bytes(xs, y, depth, samples, 0)
    return raw


def png(w, h, ctype, depth, samples, interlaced):
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, interlaced))
    if ctype == 3:
        n = 1 << depth
        out += chunk(b"PLTE", bytes((i * 37 + c * 91) % 256 for i in range(n) for c in range(3)))
        out += chunk(b"tRNS", bytes((i * 53) % 256 for i in range(n)))
    if ctype in (0, 2) and depth == 8:
        out += chunk(b"tRNS", b"\x00\x10" * (1 if ctype == 0 else 3))
    out += chunk(b"IDAT", zlib.compress(image_data(w, h, depth, samples, interlaced), 9))
    return out + chunk(b"IEND", b"")


def main():
    out_dir, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    for ctype, depths, samples in KINDS:
        for depth in depths:
            for interlaced in (0, 1):
                name = "%s/seed_%dx%d_c%d_d%d_i%d.png" % (out_dir, w, h, ctype, depth, interlaced)
                with open(name, "wb") as f:
                    f.write(png(w, h, ctype, depth, samples, interlaced))


main()
