#!/usr/bin/env python3
"""collect_chars.py: lists the characters the game's texts use, for font subsetting and bitmap baking.

usage: collect_chars.py <locale_dir> <out_all.txt> <out_bitmap.txt>

out_all.txt    every character of every locale file and language name, plus printable ASCII and a few
               math and quotation symbols: the subset kept in each scalable font.
out_bitmap.txt printable ASCII, the symbols and every character of the Latin- and Cyrillic-script
               languages' texts and names: the glyph set of the bitmap fonts (other scripts always draw
               with the scalable fonts).
Both files hold each character once, sorted by code point, so the output never depends on file order.
"""
import json
import pathlib
import sys

# The language list as the language panel shows it (code, name in its own script).
LANGUAGES = [
    ("en", "English"), ("ru", "Русский"), ("de", "Deutsch"), ("fr", "Français"), ("es", "Español"),
    ("pt", "Português"), ("it", "Italiano"), ("tr", "Türkçe"), ("ja", "日本語"), ("ko", "한국어"),
    ("zh", "简体中文"), ("pl", "Polski"), ("ar", "العربية"), ("id", "Indonesia"), ("th", "ไทย"),
    ("vi", "Tiếng Việt"), ("kk", "Қазақша"), ("uk", "Українська"), ("be", "Беларуская"), ("hy", "Հայերեն"),
    ("ka", "ქართული"), ("az", "Azərbaycan"), ("mn", "Монгол"), ("lv", "Latviešu"), ("et", "Eesti"),
    ("fi", "Suomi"), ("no", "Norsk"),
]
# Languages written in Latin or Cyrillic letters, which the bitmap fonts draw themselves.
BITMAP_LANGUAGES = {"en", "ru", "de", "fr", "es", "pt", "it", "tr", "pl", "id", "vi", "kk", "uk", "be",
                    "az", "mn", "lv", "et", "fi", "no"}
# Shown by the math screens or typed into texts later without a new bake.
SYMBOLS = "×÷−=+:!?…«»“”„‘’–—·°%/"
PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
# Characters the shaper splits into others before it looks up glyphs: Thai and Lao SARA AM become
# NIKHAHIT (or NIGGAHITA) and SARA AA, so those must survive the subset or every "ำ" draws as a gap.
SHAPER_PARTS = {"\u0e33": "\u0e4d\u0e32", "\u0eb3": "\u0ecd\u0eb2"}


def texts_of(value):
    """Yields every text inside a locale value (a text or a list of texts)."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from texts_of(item)


def chars_of_file(path):
    """The characters of one locale file; a broken file counts as empty, as it does in the game."""
    try:
        doc = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as err:
        print(f"collect_chars: skipping {path.name}: {err}", file=sys.stderr)
        return set()
    chars = set()
    if isinstance(doc, dict):
        for value in doc.values():
            for text in texts_of(value):
                chars.update(text)
    return chars


def locale_files(locale_dir, code):
    """The files the game merges for a language: "<code>.json" and every "<area>_<code>.json" (one
    word before the code, as the loader takes them), so texts of every activity get their glyphs."""
    suffix = f"_{code}.json"
    files = [locale_dir / f"{code}.json"]
    for path in sorted(locale_dir.glob(f"*{suffix}")):
        area = path.name[: -len(suffix)]
        if area and "_" not in area:
            files.append(path)
    return [path for path in files if path.exists()]


def write_chars(path, chars):
    """Writes the characters sorted by code point, without control characters. An unchanged list is not
    rewritten, so an edit of a text that brings no new character re-bakes no font."""
    text = "".join(sorted(c for c in chars if ord(c) >= 0x20 and ord(c) != 0x7F))
    path = pathlib.Path(path)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    locale_dir = pathlib.Path(argv[1])
    all_chars = set(PRINTABLE_ASCII) | set(SYMBOLS)
    bitmap_chars = set(PRINTABLE_ASCII) | set(SYMBOLS)
    for code, name in LANGUAGES:
        lang_chars = set(name)
        for path in locale_files(locale_dir, code):
            lang_chars |= chars_of_file(path)
        all_chars |= lang_chars
        if code in BITMAP_LANGUAGES:
            bitmap_chars |= lang_chars
    for char, parts in SHAPER_PARTS.items():
        if char in all_chars:
            all_chars |= set(parts)
    write_chars(argv[2], all_chars)
    write_chars(argv[3], bitmap_chars)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
