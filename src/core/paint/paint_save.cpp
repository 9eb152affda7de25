// paint_save.cpp: stored colours, results wipe, thumbnail building, writing and reading.
#include "core/paint/paint_save.h"

#include <cstdio>

#include "core/paint/paint_element.h"
#include "core/paint/paint_level.h"
#include "core/paint/paint_palette.h"
#include "runtime/draw/texture.h"
#include "runtime/platform/files.h"
#include "runtime/platform/numbers.h"
#include "services/services.h"

namespace tw {

std::map<int, std::vector<int>> PaintSave::preview_colors;
bool PaintSave::ignore_prefs = false;
bool PaintSave::suppress_persist = false;

namespace {

// The bake's copy of a layer at the thumbnail's size: a few kilobytes to decode where the full layer
// is megabytes. Nullopt when the file names none, or it is missing or not 200 x 150 (the full layer is
// shrunk then, as for a level file from before the bake wrote copies).
std::optional<rt::Image> read_thumb_layer(const std::string& thumb) {
    if (thumb.empty()) return std::nullopt;
    std::string path = PaintLevel::asset_path(thumb);
    auto bytes = rt::files::read_res(path);
    if (!bytes) return std::nullopt;
    return rt::decode_png_sized(*bytes, PaintSave::THUMB_W, PaintSave::THUMB_H, path);
}

// The full layer shrunk to the thumbnail's size. A layer the paint screen has on show is taken from
// the texture cache; otherwise the file is decoded for this thumbnail alone and not cached (the level
// strip may build thumbnails of many levels, and their full-size layers must not stay in memory).
std::optional<rt::Image> shrink_layer(const std::string& image) {
    std::string path = PaintLevel::asset_path(image);
    if (auto tex = rt::cached_texture(path)) return rt::shrink_image(tex->image(), PaintSave::THUMB_W, PaintSave::THUMB_H);
    auto bytes = rt::files::read_res(path);
    if (!bytes) {
        if (GameLog* log = svc::log()) log->warning("Paint", "thumbnail layer missing", {{"file", path}});
        return std::nullopt;
    }
    auto decoded = rt::decode_png(*bytes, path);
    if (!decoded || decoded->empty()) return std::nullopt;
    return rt::shrink_image(*decoded, PaintSave::THUMB_W, PaintSave::THUMB_H);
}

// Draws one layer of the level over the thumbnail: its small copy when there is one, else the full
// layer shrunk (the bake makes the copy with the same shrinking, so both draw the same pixels). An
// empty path or an unloadable image draws nothing.
void draw_layer(rt::Image& thumb, const std::string& image, const std::string& small, rt::Color tint) {
    if (image.empty()) return;
    std::optional<rt::Image> layer = read_thumb_layer(small);
    if (!layer) layer = shrink_layer(image);
    if (!layer) return;
    if (!(tint == rt::Color::white())) rt::tint_image(*layer, tint);
    rt::blend_over(thumb, *layer, 0, 0);
}

}  // namespace

std::string PaintSave::colors_key(int level) {
    return "PaintDataColors" + std::to_string(level);
}

std::string PaintSave::thumb_path(int level) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s/l%02d.png", THUMB_DIR, level);
    return buf;
}

void PaintSave::store_colors(int level, const std::vector<int>& colors) {
    if (suppress_persist) return;
    Prefs* prefs = svc::prefs();
    if (!prefs) return;
    std::string text;
    for (size_t i = 0; i < colors.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(colors[i]);
    }
    prefs->set_string(colors_key(level), text);
}

std::vector<int> PaintSave::load_colors(int level) {
    auto preview = preview_colors.find(level);
    if (preview != preview_colors.end()) return preview->second;
    if (ignore_prefs) return {};
    Prefs* prefs = svc::prefs();
    if (!prefs) return {};
    std::string text = prefs->get_string(colors_key(level), "");
    if (text.empty()) return {};
    std::vector<int> colors;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        int value = 0;
        if (!rt::parse_int(piece, value, 1, GameData::MAX_COLOR_NUMBER)) {
            // The painting is refused whole (its tile shows the picture unpainted); say which key, once.
            if (GameLog* log = svc::log())
                log->warning_once(colors_key(level), "Paint", "stored painting refused (a colour outside 1 to 7)",
                                  {{"key", colors_key(level)}, {"value", text.substr(0, 200)}});
            return {};
        }
        colors.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return colors;
}

void PaintSave::clear(int level) {
    preview_colors.erase(level);
    if (Prefs* prefs = svc::prefs()) {
        prefs->set_string(colors_key(level), "");
        GameData fallback;
        const GameData* data = svc::data() ? svc::data() : &fallback;
        prefs->set_int(data->paint_key("GOOD", level), -1);
        prefs->set_int(data->paint_key("BAD", level), -1);
        prefs->set_int(data->paint_key("ALL", level), -1);
        prefs->set_string(data->paint_key("DATE_TIME", level), "");
        prefs->save();
    }
    if (rt::files::user_exists(thumb_path(level))) rt::files::remove_user(thumb_path(level));
}

std::optional<rt::Image> PaintSave::build_thumb(int level, const std::vector<int>& colors) {
    auto file = PaintLevel::load(level);
    if (!file) return std::nullopt;
    return build_thumb(*file, colors);
}

rt::Image PaintSave::build_thumb(const PaintLevelFile& file, const std::vector<int>& colors) {
    rt::Image thumb(THUMB_W, THUMB_H, rt::Color(0, 0, 0, 0));
    draw_layer(thumb, file.base_image, file.base_thumb, rt::Color::white());
    for (size_t i = 0; i < file.elements.size() && i < colors.size(); ++i)
        draw_layer(thumb, file.elements[i].image, file.elements[i].thumb, paint_color_or_white(colors[i]));
    return thumb;
}

void PaintSave::write_thumb(int level, const std::vector<int>& colors) {
    if (suppress_persist) return;
    auto thumb = build_thumb(level, colors);
    if (!thumb) return;
    std::string png = rt::encode_png(*thumb);
    if (png.empty()) return;
    rt::files::make_user_dir(THUMB_DIR);
    if (!rt::files::write_user(thumb_path(level), png))
        if (GameLog* log = svc::log()) log->write_failed(thumb_path(level));
}

std::optional<rt::Image> PaintSave::read_thumb(int level) {
    auto bytes = rt::files::read_user(thumb_path(level));
    if (!bytes) return std::nullopt;
    // The size is checked in the header first: decoding a forged 16384 x 4096 file took seconds and
    // half a gigabyte before the size check could refuse it.
    auto img = rt::decode_png_sized(*bytes, THUMB_W, THUMB_H, thumb_path(level));
    if (!img || img->width != THUMB_W || img->height != THUMB_H) {
        if (GameLog* log = svc::log())
            log->warning_once(thumb_path(level), "Paint", "stored thumbnail unusable, built from the colours",
                              {{"file", thumb_path(level)}});
        return std::nullopt;
    }
    return img;
}

std::shared_ptr<rt::Texture> PaintSave::thumb_texture(int level, const std::vector<int>& colors) {
    if (auto stored = read_thumb(level)) return rt::Texture::from_image(std::move(*stored));
    if (auto built = build_thumb(level, colors)) return rt::Texture::from_image(std::move(*built));
    return nullptr;
}

std::vector<int> PaintSave::collect_colors(const std::vector<PaintElement>& elements) {
    std::vector<int> out;
    out.reserve(elements.size());
    for (const PaintElement& e : elements) out.push_back(e.color_index);
    return out;
}

}  // namespace tw
