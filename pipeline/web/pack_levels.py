#!/usr/bin/python3
"""pack_levels.py: re-encodes the paint pictures smaller for the browser build.

Usage: pack_levels.py SRC_LEVELS_DIR OUT_LEVELS_DIR

The element layers are white with grey shading, so grey + alpha holds them exactly in half the channels.
The outline layers are quantised to a 256-colour palette with alpha: their few browns and shading steps
survive, at about a third of the bytes. The desktop build keeps the full pictures the bake wrote.
"""
import os
import sys

from PIL import Image


def pack(src, out):
    im = Image.open(src).convert("RGBA")
    name = os.path.basename(src)
    if "_base" in name:
        packed = im.quantize(colors=256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    else:
        r, g, b, a = im.split()
        if r.tobytes() == g.tobytes() == b.tobytes():
            packed = Image.merge("LA", (r, a))
        else:
            packed = im  # a coloured element layer keeps its colours
    packed.save(out, "PNG", optimize=True)


def main():
    src_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for name in sorted(os.listdir(src_dir)):
        if name.endswith(".png"):
            pack(os.path.join(src_dir, name), os.path.join(out_dir, name))


if __name__ == "__main__":
    main()
