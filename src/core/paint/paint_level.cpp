// paint_level.cpp: level files into PaintLevelFile, with each wrong-typed value taking its default.
#include "core/paint/paint_level.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "runtime/platform/files.h"
#include "services/services.h"

namespace tw {
namespace {

using json = nlohmann::json;

// Turns a level's JSON text into a PaintLevelFile and tells whether its pictures have arrived.
// load checks the level number, reads the file and hands the text to parse, which fills the struct
// through the read_ helpers, so a wrong-typed value costs that value and not the level.
// pictures_ready looks for the named images by path and decodes none of them. No parsed file is
// kept here.
void log_warning(const std::string& message, const LogContext& ctx) {
    if (GameLog* log = svc::log()) log->warning("Paint", message, ctx);
}

// A whole number that fits an int, else the fallback (no exceptions from odd JSON).
int read_int(const json& obj, const char* key, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        // An unsigned value above INT64_MAX wraps in the signed read: 18446744073709551615 becomes
        // -1 and would pass the range test below, so it is tested unsigned first.
        if (it->is_number_unsigned() && it->get<uint64_t>() > (uint64_t)INT32_MAX) return fallback;
        return (v < INT32_MIN || v > INT32_MAX) ? fallback : (int)v;
    }
    if (it->is_number_float()) {
        double d = it->get<double>();
        // A whole float such as 3.0 is taken as 3, while 3.5 gives the fallback. The range test
        // must precede the cast, which is undefined for a double that int cannot hold.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2147483647.0) return fallback;
        return (int)d;
    }
    return fallback;
}

// [x, y] of finite numbers; anything shorter or not numeric gives the fallback.
rt::Vec2 read_pair(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array() || it->size() < 2) return {};
    const json& x = (*it)[0];
    const json& y = (*it)[1];
    if (!x.is_number() || !y.is_number()) return {};
    double dx = x.get<double>(), dy = y.get<double>();
    // One bad coordinate discards the pair: [5, 2000000] does not keep its 5.
    if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > 1e6 || std::fabs(dy) > 1e6) return {};
    return {(float)dx, (float)dy};
}

std::string read_text(const json& obj, const char* key) {
    auto it = obj.find(key);
    return (it != obj.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace

std::string PaintLevel::file_path(int level) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "levels/level%02d.json", level);
    return buf;
}

std::string PaintLevel::asset_path(const std::string& image) {
    return "assets/" + image;
}

std::optional<PaintLevelFile> PaintLevel::load(int level) {
    if (!is_valid_level(level)) {
        log_warning("no such paint level", {{"level", level}});
        return std::nullopt;
    }
    std::string path = file_path(level);
    auto text = rt::files::read_res(path);
    if (!text) {
        log_warning("level file missing", {{"file", path}});
        return std::nullopt;
    }
    return parse(*text, path);
}

bool PaintLevel::pictures_ready(const PaintLevelFile& file) {
    // Set at the first non-empty image name, to tell a file that names no pictures (ready) from
    // one whose named pictures are all absent (not ready).
    bool named = false;
    auto there = [&named](const std::string& image) {
        if (image.empty()) return false;
        named = true;
        return rt::files::res_exists(asset_path(image));
    };
    if (there(file.base_image)) return true;
    for (const PaintLevelEntry& e : file.elements)
        if (there(e.image)) return true;
    return !named;
}

bool PaintLevel::pictures_ready(int level) {
    // Checked before load, which would log a warning on each call for a bad level or a missing
    // file.
    if (!is_valid_level(level) || !rt::files::res_exists(file_path(level))) return true;
    std::optional<PaintLevelFile> file = load(level);
    return !file || pictures_ready(*file);
}

std::optional<PaintLevelFile> PaintLevel::parse(const std::string& text, const std::string& what) {
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object, so
    // it fails the test below just as an array root does.
    json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        log_warning("level file is not a JSON object", {{"file", what}});
        return std::nullopt;
    }
    PaintLevelFile out;
    auto base = root.find("base");
    if (base != root.end() && base->is_object()) {
        out.base_image = read_text(*base, "image");
        out.base_thumb = read_text(*base, "thumb");
    }
    auto elements = root.find("elements");
    if (elements != root.end() && elements->is_array()) {
        for (const json& e : *elements) {
            PaintLevelEntry entry;
            if (e.is_object()) {
                entry.index = read_int(e, "index", 0);
                entry.image = read_text(e, "image");
                entry.thumb = read_text(e, "thumb");
                // Unfit members are dropped one by one: [0, 7, 2.0, 3] leaves 0 and 3, since 7 is
                // out of range and 2.0 is a float.
                auto cv = e.find("color_variant");
                if (cv != e.end() && cv->is_array())
                    for (const json& v : *cv)
                        if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 7)
                            entry.color_variant.push_back((int)v.get<int64_t>());
                auto nb = e.find("neighbors");
                if (nb != e.end() && nb->is_array())
                    for (const json& v : *nb)
                        if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= INT32_MAX)
                            entry.neighbors.push_back((int)v.get<int64_t>());
                entry.center = read_pair(e, "center");
                entry.label_offset = read_pair(e, "label_offset");
            }
            // Pushed even when e is not an object, as a default entry without an image. Colours
            // are matched to elements by position, so skipping one would shift the later colours
            // onto the wrong layers.
            out.elements.push_back(std::move(entry));
        }
    }
    // Must follow the loop: the fallback is the number of entries just pushed, so an absent or
    // unusable count matches it and logs nothing.
    out.file_element_count = read_int(root, "element_count", out.element_count());
    if (out.file_element_count != out.element_count())
        log_warning("level file element_count differs from its elements",
                    {{"file", what}, {"element_count", out.file_element_count}, {"elements", out.element_count()}});
    return out;
}

}  // namespace tw
