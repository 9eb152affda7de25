// paint_save.h: finished paintings. For each level it keeps the colour of every element (a preference
// text "PaintDataColors<level>"), the thumbnail of the finished painting (paint_thumbs/lNN.png in the user
// data directory, 200 x 150 RGBA), builds such a thumbnail from the level's images, and can wipe a level's
// painting and its results at the current difficulty (the paint screen no longer does at "Paint Again":
// finishing the new painting replaces all of it).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/draw/image.h"

namespace rt { class Texture; }

namespace tw {

class PaintElement;
struct PaintLevelFile;

class PaintSave {
public:
    static constexpr int THUMB_W = 200;
    static constexpr int THUMB_H = 150;
    static constexpr const char* THUMB_DIR = "paint_thumbs";

    // Switches of the screenshot tool; the game leaves them off.
    static std::map<int, std::vector<int>> preview_colors;  // level -> colours answered by load_colors
    static bool ignore_prefs;                               // load_colors answers empty for other levels
    static bool suppress_persist;                           // store_colors and write_thumb do nothing

    // "PaintDataColors%d".
    static std::string colors_key(int level);
    // "paint_thumbs/l%02d.png", relative to the user data directory.
    static std::string thumb_path(int level);
    // Writes the colours joined by "," under the level's key (the caller saves the preferences).
    static void store_colors(int level, const std::vector<int>& colors);
    // The stored painting; empty when there is none or any stored value is not a colour 1..7.
    static std::vector<int> load_colors(int level);
    static bool has_painting(int level) { return !load_colors(level).empty(); }
    // Forgets the painting, the current difficulty's results and the thumbnail; saves the preferences.
    static void clear(int level);
    // Builds the thumbnail and writes it to the user data directory.
    static void write_thumb(int level, const std::vector<int>& colors);
    // The picture for a level tile: the stored thumbnail when it decodes to 200 x 150, else one built
    // from the colours; null when neither exists. Decoded afresh on every call (the file is rewritten
    // during a run, so no path cache).
    static std::shared_ptr<rt::Texture> thumb_texture(int level, const std::vector<int>& colors);
    // The stored thumbnail, decoded; nullopt when missing, corrupt or not 200 x 150.
    static std::optional<rt::Image> read_thumb(int level);
    // Outline untinted, then each element tinted with its colour, stretched to 200 x 150.
    static std::optional<rt::Image> build_thumb(int level, const std::vector<int>& colors);
    // The same from a level file already read.
    static rt::Image build_thumb(const PaintLevelFile& file, const std::vector<int>& colors);
    // The color_index of each element, in order.
    static std::vector<int> collect_colors(const std::vector<PaintElement>& elements);
};

}  // namespace tw
