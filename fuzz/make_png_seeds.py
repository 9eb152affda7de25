#!/usr/bin/env python3
"""make_png_seeds.py: PNG seeds for the png and paint_thumb fuzz targets. The game's own pictures are all
8-bit RGBA with one data chunk, so without these the fuzzer would have to stumble on palettes, grey,
16-bit samples, transparency chunks, Adam7 passes, row filters, stored and fixed-code deflate blocks,
split data chunks and Apple's CgBI variant by flipping bits.
    make_png_seeds.py OUT_DIR WIDTHxHEIGHT [OTHER_SIZE...]
The first size gets every kind; each other size gets a few pictures (for the thumbnail target: sizes its
reader must refuse from the header alone)."""
import struct
import sys
import zlib

# (colour type, bit depths, samples per pixel)
KINDS = [(0, (1, 2, 4, 8, 16), 1), (2, (8, 16), 3), (3, (1, 2, 4, 8), 1), (4, (8, 16), 2), (6, (8, 16), 4)]
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
# Pictures larger than this get the data of their first row only: only their header matters.
WHOLE_DATA_PIXELS = 1 << 20


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def sample(x, y, c, depth):
    # Soft bands that deflate packs well (a 16-bit RGBA thumbnail must stay under the fuzzer's input limit)
    # and that still differ from pixel to pixel and channel to channel.
    v = (x // 3) * 5 + (y // 2) * 11 + c * 23
    return (v * 2053) % (1 << depth) if depth == 16 else v % (1 << depth)


def row_bytes(xs, y, depth, samples):
    vals = [sample(x, y, c, depth) for x in xs for c in range(samples)]
    if depth >= 8:
        return b"".join(v.to_bytes(depth // 8, "big") for v in vals)
    out, acc, n = bytearray(), 0, 0
    for v in vals:
        acc, n = (acc << depth) | v, n + depth
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def image_data(w, h, depth, samples, interlaced, rows=None):
    """The filtered rows, before deflate. Each row takes the next of the five filter types in turn; its
    bytes are the samples as they are, which under a filter decode to other colours (no decoder cares)."""
    raw = bytearray()
    passes = ADAM7 if interlaced else [(0, 0, 1, 1)]
    row = 0
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, w, dx))
        if not xs:
            continue
        for y in range(y0, h, dy):
            if rows is not None and row >= rows:
                return bytes(raw)
            raw += bytes([row % 5]) + row_bytes(xs, y, depth, samples)
            row += 1
    return bytes(raw)


def deflate(raw, how):
    """zlib streams of each block kind stb_image decodes: dynamic codes, fixed codes, stored blocks;
    "raw" is a bare deflate stream (CgBI files carry no zlib header), followed by its Adler-32 as in a
    zlib stream: stb_image's inflater wants 16 bits of lookahead and calls a stream ending sooner bad."""
    if how == "stored":
        return zlib.compress(raw, 0)
    if how == "fixed":
        z = zlib.compressobj(9, zlib.DEFLATED, 15, 9, zlib.Z_FIXED)
        return z.compress(raw) + z.flush()
    if how == "raw":
        z = zlib.compressobj(9, zlib.DEFLATED, -15)
        return z.compress(raw) + z.flush() + struct.pack(">I", zlib.adler32(raw))
    if how == "fast":
        return zlib.compress(raw, 1)
    return zlib.compress(raw, 9)


def palette_chunks(depth, entries=None, alphas=None):
    n = entries if entries is not None else 1 << depth
    a = alphas if alphas is not None else n
    return chunk(b"PLTE", bytes((i * 37 + c * 91) % 256 for i in range(n) for c in range(3))) + (
        chunk(b"tRNS", bytes((i * 53) % 256 for i in range(a))) if a else b"")


def trns_key(ctype, depth):
    """A tRNS chunk naming one colour (grey or RGB) as transparent, as 16-bit values whatever the depth."""
    top = (1 << depth) - 1
    return chunk(b"tRNS", b"".join(struct.pack(">H", (k * 5) & top) for k in range(1 if ctype == 0 else 3)))


ANCILLARY = (chunk(b"gAMA", struct.pack(">I", 45455)) + chunk(b"sRGB", b"\x00") +
             chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)) +
             chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1)) + chunk(b"tEXt", b"Title\x00Seed") +
             chunk(b"zTXt", b"Comment\x00\x00" + zlib.compress(b"made by our seed script")) +
             chunk(b"iTXt", b"Author\x00\x00\x00en\x00\x00Tintwise") + chunk(b"tIME", b"\x07\xea\x0c\x1e\x15\x00\x00") +
             chunk(b"sBIT", b"\x08\x08\x08\x08") + chunk(b"bKGD", b"\x00\x00\x00\x00\x00\x00") + chunk(b"prVt", b""))


def png(w, h, ctype, depth, samples, interlaced, extra=b"", how="best", pieces=1, trns=None, plte=None,
        lead=b""):
    """One PNG. `extra` goes between the header and the data, `pieces` splits the data over that many
    chunks (with an empty one in the middle), `lead` comes before the header (CgBI)."""
    rows = None if w * h <= WHOLE_DATA_PIXELS else 1
    out = b"\x89PNG\r\n\x1a\n" + lead + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, interlaced))
    out += extra
    if ctype == 3:
        out += plte if plte is not None else palette_chunks(depth)
    if trns:
        out += trns
    data = deflate(image_data(w, h, depth, samples, interlaced, rows), how)
    if pieces > 1:
        step = max(1, len(data) // pieces)
        parts = [data[i:i + step] for i in range(0, len(data), step)]
        parts.insert(1, b"")
        out += b"".join(chunk(b"IDAT", p) for p in parts)
    else:
        out += chunk(b"IDAT", data)
    return out + chunk(b"IEND", b"")


def every_kind(w, h):
    """Every colour type, depth and interlace mode, with and without a transparent colour, then the
    variants of chunk layout and compression on a few of them. Yields (name, bytes)."""
    for ctype, depths, samples in KINDS:
        for depth in depths:
            for interlaced in (0, 1):
                yield "c%d_d%d_i%d" % (ctype, depth, interlaced), png(w, h, ctype, depth, samples, interlaced)
                if ctype in (0, 2):
                    yield ("c%d_d%d_i%d_trns" % (ctype, depth, interlaced),
                           png(w, h, ctype, depth, samples, interlaced, trns=trns_key(ctype, depth)))
    for how in ("stored", "fixed", "fast"):
        yield "c0_d8_%s" % how, png(w, h, 0, 8, 1, 0, how=how)
        yield "c3_d4_i1_%s" % how, png(w, h, 3, 4, 1, 1, how=how)
    yield "c6_d8_split", png(w, h, 6, 8, 4, 0, pieces=5)
    yield "c0_d16_i1_split", png(w, h, 0, 16, 1, 1, pieces=3)
    yield "c6_d8_ancillary", png(w, h, 6, 8, 4, 0, extra=ANCILLARY)
    # A truecolour picture may carry a suggested palette, which decoders ignore.
    yield "c2_d8_plte", png(w, h, 2, 8, 3, 0, extra=palette_chunks(8, 200, 0))
    yield "c3_d8_short_palette", png(w, h, 3, 8, 1, 0, plte=palette_chunks(8, 40, 7))
    yield "c3_d2_no_trns", png(w, h, 3, 2, 1, 0, plte=palette_chunks(2, 4, 0))
    # Apple's variant: a CgBI chunk first, BGR samples and a bare deflate stream.
    yield "cgbi_c6_d8", png(w, h, 6, 8, 4, 0, how="raw", lead=chunk(b"CgBI", b"\x50\x00\x20\x06"))
    yield "cgbi_c2_d8", png(w, h, 2, 8, 3, 1, how="raw", lead=chunk(b"CgBI", b"\x50\x00\x20\x06"))


def main():
    out_dir, sizes = sys.argv[1], [tuple(int(v) for v in s.split("x")) for s in sys.argv[2:]]
    for i, (w, h) in enumerate(sizes):
        pictures = every_kind(w, h) if i == 0 else [("c6_d8", png(w, h, 6, 8, 4, 0)), ("c3_d8", png(w, h, 3, 8, 1, 1))]
        for name, data in pictures:
            with open("%s/seed_%dx%d_%s.png" % (out_dir, w, h, name), "wb") as f:
                f.write(data)


main()
