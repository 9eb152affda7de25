// paint_level.h: reading a paint level file (levels/levelNN.json): the outline image and the elements
// with their images (and their copies at the thumbnail's size), colour variants, centres, label offsets
// and neighbours. Image paths are relative to "assets" of the resource tree. Every reader of level files
// goes through here, so the paint screen and the thumbnail builder agree on defaults and on what counts
// as a broken file.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/types.h"

namespace tw {

struct PaintLevelEntry {
    int index = 0;
    std::string image;               // relative to "assets"; empty: no layer
    // The layer shrunk to the thumbnail's size by the bake, so a thumbnail never decodes the full
    // picture; empty in files made before the bake wrote them (the full layer is shrunk instead).
    std::string thumb;
    std::vector<int> color_variant;  // colours counted from 0
    rt::Vec2 center;                 // image pixels from the image centre, y down
    rt::Vec2 label_offset;           // layout units, dx right, dy up
    // Indices of the elements whose regions touch this one (written by the bake); empty in files made
    // before the bake wrote them, which then simply get no neighbour rule.
    std::vector<int> neighbors;
};

struct PaintLevelFile {
    std::string base_image;  // outline layer, relative to "assets"; empty: none
    std::string base_thumb;  // the outline at the thumbnail's size (as PaintLevelEntry::thumb)
    std::vector<PaintLevelEntry> elements;
    // The file's own "element_count" (the number of elements when absent). The game counts the elements
    // that exist; a file whose count differs is logged when read.
    int file_element_count = 0;
    int element_count() const { return (int)elements.size(); }
};

class PaintLevel {
public:
    static constexpr int MIN_LEVEL = 1;
    static constexpr int MAX_LEVEL = 20;

    // "levels/level%02d.json".
    static std::string file_path(int level);
    // "assets/" + the image path, the resource-tree path of a layer image.
    static std::string asset_path(const std::string& image);
    static bool is_valid_level(int level) { return level >= MIN_LEVEL && level <= MAX_LEVEL; }
    // Reads and parses the level file. Nullopt (with a log line) for a level outside 1..20, a missing
    // file, or content that is not a JSON object. Values of the wrong type take their defaults.
    static std::optional<PaintLevelFile> load(int level);
    // Whether the pictures the file names have arrived in the resource tree. The browser build loads the
    // level files before the first frame and all pictures after it, in one package; so the pictures
    // have arrived when any of them is there (or the file names none), and a single missing one is a
    // broken file, not a late one.
    static bool pictures_ready(const PaintLevelFile& file);
    // The same for a level by number; a level without a readable file has nothing to wait for (true).
    static bool pictures_ready(int level);
    // Parses level-file text; `what` names it in log lines.
    static std::optional<PaintLevelFile> parse(const std::string& text, const std::string& what);
};

}  // namespace tw
