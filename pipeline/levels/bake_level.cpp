// bake_level.cpp: turns one hand-drawn paint picture (art/levels/levelNN.svg, format in
// art/levels/README.md) into what the game reads: the outline picture, one picture per element (fully
// opaque inside the element, transparent outside, the outline's pixels cleared) and the level file with
// each element's centre. It checks everything the paint screen relies on and fails with a message naming
// the picture and the element when a picture breaks it, so a broken picture never reaches the game.
//
// The SVG is split as text: each layer is rendered from a copy of the document without the other
// layers (rejected alternative: rsvg-convert --export-id, which crops the output to the object's bounds
// and so loses the shared canvas).
//
// usage: bake_level <rsvg-convert> <levelNN.svg> <res dir> <work dir>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int CANVAS_W = 900;
constexpr int CANVAS_H = 675;
constexpr int SAMPLE_GRID = 19;     // the game's coverage grid in image pixels
constexpr int MIN_SPAN = 80;        // an element spans at least this much across and down
constexpr int MIN_THICKNESS = 40;   // and somewhere a disc this wide fits inside it
constexpr float CENTER_DEPTH = 0.8f;  // labels go among the pixels at least this share of the deepest
constexpr float TOUCH_GAP = 14.0f;    // regions this close are neighbours (an outline stroke between them)
constexpr int TOUCH_AREA = 100;       // pixels of a region that close: a shared border, not a corner

std::string g_picture;  // the SVG's file name, for messages

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "bake_level: %s: %s\n", g_picture.c_str(), message.c_str());
    std::exit(1);
}

// ---- the SVG as text -------------------------------------------------------------------------------

struct Tag {
    std::string name;
    std::map<std::string, std::string> attrs;
    size_t begin = 0, end = 0;  // the element's whole text, start tag to end tag
};

// Reads the attributes of a start tag's text (without "<" and ">").
std::map<std::string, std::string> parse_attrs(const std::string& s) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i < s.size() && !std::isspace((unsigned char)s[i])) ++i;  // skip the name
    while (i < s.size()) {
        while (i < s.size() && (std::isspace((unsigned char)s[i]) || s[i] == '/')) ++i;
        size_t k = i;
        while (i < s.size() && s[i] != '=' && !std::isspace((unsigned char)s[i])) ++i;
        std::string key = s.substr(k, i - k);
        while (i < s.size() && std::isspace((unsigned char)s[i])) ++i;
        if (i >= s.size() || s[i] != '=') {
            if (!key.empty()) out[key] = "";
            continue;
        }
        ++i;
        while (i < s.size() && std::isspace((unsigned char)s[i])) ++i;
        if (i >= s.size()) break;
        char q = s[i];
        if (q != '"' && q != '\'') fail("unquoted attribute " + key);
        size_t close = s.find(q, i + 1);
        if (close == std::string::npos) fail("unterminated attribute " + key);
        out[key] = s.substr(i + 1, close - i - 1);
        i = close + 1;
    }
    return out;
}

// Position just after the markup that starts at i ("<!--", "<?", "<!DOCTYPE", "<![CDATA[" or a tag).
size_t skip_markup(const std::string& t, size_t i) {
    auto after = [&](const char* close) {
        size_t p = t.find(close, i);
        if (p == std::string::npos) fail("unterminated markup");
        return p + std::strlen(close);
    };
    if (t.compare(i, 4, "<!--") == 0) return after("-->");
    if (t.compare(i, 9, "<![CDATA[") == 0) return after("]]>");
    if (t.compare(i, 2, "<?") == 0) return after("?>");
    // A tag: ">" outside quotes ends it.
    char q = 0;
    for (size_t p = i + 1; p < t.size(); ++p) {
        if (q) { if (t[p] == q) q = 0; }
        else if (t[p] == '"' || t[p] == '\'') q = t[p];
        else if (t[p] == '>') return p + 1;
    }
    fail("unterminated tag");
}

// The children of the root element (the svg) with their extents, and the root's own start tag.
struct Document {
    std::string text;
    Tag root;
    size_t root_content_begin = 0, root_content_end = 0;
    std::vector<Tag> children;
};

Document parse_document(std::string text) {
    Document doc;
    doc.text = std::move(text);
    const std::string& t = doc.text;
    size_t i = 0;
    int depth = 0;
    Tag* open_child = nullptr;
    std::vector<std::string> stack;
    while ((i = t.find('<', i)) != std::string::npos) {
        if (t.compare(i, 4, "<!--") == 0 || t.compare(i, 2, "<?") == 0 || t.compare(i, 2, "<!") == 0) {
            i = skip_markup(t, i);
            continue;
        }
        size_t end = skip_markup(t, i);
        std::string inner = t.substr(i + 1, end - i - 2);
        if (!inner.empty() && inner[0] == '/') {  // an end tag
            std::string name = inner.substr(1);
            while (!name.empty() && std::isspace((unsigned char)name.back())) name.pop_back();
            if (stack.empty() || stack.back() != name) fail("end tag </" + name + "> does not match");
            stack.pop_back();
            --depth;
            if (depth == 1 && open_child) { open_child->end = end; open_child = nullptr; }
            if (depth == 0) { doc.root_content_end = i; break; }
            i = end;
            continue;
        }
        bool self_closing = !inner.empty() && inner.back() == '/';
        Tag tag;
        tag.attrs = parse_attrs(self_closing ? inner.substr(0, inner.size() - 1) : inner);
        size_t n = 0;
        while (n < inner.size() && !std::isspace((unsigned char)inner[n]) && inner[n] != '/') ++n;
        tag.name = inner.substr(0, n);
        tag.begin = i;
        if (depth == 0) {
            if (tag.name != "svg") fail("the root element is not <svg>");
            doc.root = tag;
            doc.root_content_begin = end;
        } else if (depth == 1) {
            doc.children.push_back(tag);
            if (self_closing) doc.children.back().end = end;
            else open_child = &doc.children.back();
        }
        if (!self_closing) { stack.push_back(tag.name); ++depth; }
        i = end;
    }
    if (doc.root.name.empty() || doc.root_content_end == 0) fail("no complete <svg> element");
    return doc;
}

// ---- pixels --------------------------------------------------------------------------------------

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    unsigned char* at(int x, int y) { return &rgba[((size_t)y * w + x) * 4]; }
    const unsigned char* at(int x, int y) const { return &rgba[((size_t)y * w + x) * 4]; }
};

Picture render(const std::string& rsvg, const std::string& svg_text, const fs::path& work, const std::string& name) {
    fs::path svg = work / (name + ".svg");
    fs::path png = work / (name + ".png");
    { std::ofstream(svg, std::ios::binary) << svg_text; }
    std::string cmd = "\"" + rsvg + "\" --format=png --output=\"" + png.string() + "\" \"" + svg.string() + "\"";
    if (std::system(cmd.c_str()) != 0) fail("rsvg-convert failed on layer " + name);
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &p.w, &p.h, &channels, 4);
    if (!data) fail("cannot read the rendered layer " + name);
    p.rgba.assign(data, data + (size_t)p.w * p.h * 4);
    stbi_image_free(data);
    return p;
}

// Writes the layer as PNG: grey and alpha when every pixel is grey (white regions with grey shading),
// which halves what the game inflates when it loads the layer; RGBA otherwise.
void write_png(const fs::path& path, const Picture& p) {
    stbi_write_png_compression_level = 9;
    bool grey = true;
    for (size_t i = 0; grey && i < p.rgba.size(); i += 4)
        grey = p.rgba[i] == p.rgba[i + 1] && p.rgba[i] == p.rgba[i + 2];
    int ok = 0;
    if (grey) {
        std::vector<unsigned char> ga((size_t)p.w * p.h * 2);
        for (size_t i = 0, j = 0; i < p.rgba.size(); i += 4, j += 2) {
            ga[j] = p.rgba[i];
            ga[j + 1] = p.rgba[i + 3];
        }
        ok = stbi_write_png(path.string().c_str(), p.w, p.h, 2, ga.data(), p.w * 2);
    } else {
        ok = stbi_write_png(path.string().c_str(), p.w, p.h, 4, p.rgba.data(), p.w * 4);
    }
    if (!ok) fail("cannot write " + path.string());
}

// Chamfer (3-4) distance of every inside pixel to the nearest outside pixel, in pixels; the canvas
// border counts as outside.
std::vector<float> inside_depth(const std::vector<unsigned char>& inside, int w, int h) {
    const int BIG = 1 << 28;
    std::vector<int> d((size_t)w * h);
    for (size_t i = 0; i < d.size(); ++i) d[i] = inside[i] ? BIG : 0;
    auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : d[(size_t)y * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = d[(size_t)y * w + x];
            if (!v) continue;
            v = std::min({v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = d[(size_t)y * w + x];
            if (!v) continue;
            v = std::min({v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
        }
    std::vector<float> out(d.size());
    for (size_t i = 0; i < d.size(); ++i) out[i] = d[i] / 3.0f;
    return out;
}

// Chamfer (3-4) distance of every pixel to the nearest pixel of the mask, in pixels.
std::vector<float> distance_to(const std::vector<unsigned char>& mask, int w, int h) {
    const int BIG = 1 << 28;
    std::vector<int> d((size_t)w * h);
    for (size_t i = 0; i < d.size(); ++i) d[i] = mask[i] ? 0 : BIG;
    auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? BIG : d[(size_t)y * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = d[(size_t)y * w + x];
            v = std::min({v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = d[(size_t)y * w + x];
            v = std::min({v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
        }
    std::vector<float> out(d.size());
    for (size_t i = 0; i < d.size(); ++i) out[i] = d[i] / 3.0f;
    return out;
}

double parse_offset(const Tag& tag, const char* key) {
    auto it = tag.attrs.find(key);
    if (it == tag.attrs.end() || it->second.empty()) return 0.0;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    if (*end != 0 || !std::isfinite(v)) fail(tag.attrs.at("id") + ": " + key + " is not a number");
    return v;
}

struct Element {
    int index = 0;
    const Tag* tag = nullptr;
    Picture picture;
    std::vector<int> neighbors;  // indices of the elements that touch this one
    double center_x = 0, center_y = 0, dx = 0, dy = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bake_level <rsvg-convert> <levelNN.svg> <res dir> <work dir>\n");
        return 2;
    }
    const std::string rsvg = argv[1];
    const fs::path svg_path = argv[2], res = argv[3], work = argv[4];
    g_picture = svg_path.filename().string();
    const std::string level = svg_path.stem().string();  // "level01"
    if (level.size() != 7 || level.compare(0, 5, "level") != 0 || !std::isdigit((unsigned char)level[5]) ||
        !std::isdigit((unsigned char)level[6]))
        fail("the file name is not levelNN.svg");

    std::ifstream in(svg_path, std::ios::binary);
    if (!in) fail("cannot read the picture");
    std::stringstream ss;
    ss << in.rdbuf();
    Document doc = parse_document(ss.str());

    const auto& ra = doc.root.attrs;
    auto attr = [&](const char* k) { auto it = ra.find(k); return it == ra.end() ? std::string() : it->second; };
    if (attr("width") != std::to_string(CANVAS_W) || attr("height") != std::to_string(CANVAS_H) ||
        attr("viewBox") != "0 0 900 675")
        fail("the canvas must be width=\"900\" height=\"675\" viewBox=\"0 0 900 675\"");

    // Sort the top level into layers and shared parts.
    const Tag* outline = nullptr;
    std::vector<Element> elements;
    std::set<int> indices;
    static const std::set<std::string> shared = {"defs", "title", "desc", "metadata", "style"};
    for (const Tag& c : doc.children) {
        auto id = c.attrs.count("id") ? c.attrs.at("id") : std::string();
        if (c.name == "g" && id == "outline") {
            if (outline) fail("two outline groups");
            outline = &c;
        } else if (c.name == "g" && id.compare(0, 8, "element-") == 0) {
            std::string k = id.substr(8);
            if (k.empty() || k.size() > 4 || !std::all_of(k.begin(), k.end(), [](char ch) { return std::isdigit((unsigned char)ch); }))
                fail(id + ": the index is not a whole number");
            Element e;
            e.index = std::stoi(k);
            e.tag = &c;
            if (!indices.insert(e.index).second) fail(id + ": two elements have index " + k);
            e.dx = parse_offset(c, "data-label-dx");
            e.dy = parse_offset(c, "data-label-dy");
            elements.push_back(std::move(e));
        } else if (!shared.count(c.name)) {
            fail("<" + c.name + (id.empty() ? "" : " id=\"" + id + "\"") +
                 "> at the top level: only <defs>, the element groups and the outline group may be there");
        }
    }
    if (!outline) fail("no <g id=\"outline\">");
    if (elements.empty()) fail("no <g id=\"element-K\">");

    // The document without every layer except `keep`.
    auto layer_text = [&](const Tag* keep) {
        std::string out;
        size_t pos = 0;
        auto drop = [&](const Tag* t) {
            if (t == keep) return;
            out += doc.text.substr(pos, t->begin - pos);
            pos = t->end;
        };
        std::vector<const Tag*> layers = {outline};
        for (const Element& e : elements) layers.push_back(e.tag);
        std::sort(layers.begin(), layers.end(), [](const Tag* a, const Tag* b) { return a->begin < b->begin; });
        for (const Tag* t : layers) drop(t);
        out += doc.text.substr(pos);
        return out;
    };

    fs::create_directories(work);
    fs::create_directories(res / "assets" / "levels");
    fs::create_directories(res / "levels");

    Picture base = render(rsvg, layer_text(outline), work, level + "_base");
    if (base.w != CANVAS_W || base.h != CANVAS_H) fail("the outline layer came out " + std::to_string(base.w) + "x" + std::to_string(base.h));
    write_png(res / "assets" / "levels" / (level + "_base.png"), base);

    std::vector<int> owner((size_t)CANVAS_W * CANVAS_H, -1);  // which element holds each opaque pixel
    for (Element& e : elements) {
        const std::string id = "element-" + std::to_string(e.index);
        e.picture = render(rsvg, layer_text(e.tag), work, level + "_e" + std::to_string(e.index));
        Picture& p = e.picture;
        if (p.w != base.w || p.h != base.h) fail(id + ": the layer size differs from the outline's");
        // Inside the shape: opaque, less whatever the outline covers; outside: transparent.
        std::vector<unsigned char> inside((size_t)p.w * p.h, 0);
        double sx = 0, sy = 0;
        size_t count = 0;
        int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                unsigned char* px = p.at(x, y);
                int cover = base.at(x, y)[3];
                int a = px[3] >= 128 ? 255 - cover : 0;
                px[3] = (unsigned char)a;
                if (a == 0) px[0] = px[1] = px[2] = 0;
                if (a != 255) continue;
                int& o = owner[(size_t)y * p.w + x];
                if (o >= 0) fail(id + " and element-" + std::to_string(o) + " overlap at pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
                o = e.index;
                inside[(size_t)y * p.w + x] = 1;
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
                x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y);
            }
        bool sampled = false;
        for (int y = 0; y < p.h && !sampled; y += SAMPLE_GRID)
            for (int x = 0; x < p.w && !sampled; x += SAMPLE_GRID)
                sampled = p.at(x, y)[3] == 255;
        if (!sampled) fail(id + ": no fully opaque pixel on the 19-pixel sample grid; the game could never judge it");
        if (x1 - x0 + 1 < MIN_SPAN || y1 - y0 + 1 < MIN_SPAN)
            fail(id + ": spans " + std::to_string(x1 - x0 + 1) + "x" + std::to_string(y1 - y0 + 1) + " px, less than 80x80");
        std::vector<float> depth = inside_depth(inside, p.w, p.h);
        float deepest = *std::max_element(depth.begin(), depth.end());
        if (deepest * 2 < MIN_THICKNESS)
            fail(id + ": nowhere thicker than " + std::to_string((int)(deepest * 2)) + " px (at least 40 needed)");
        // The label's place: among the deep pixels, the one nearest the centre of mass.
        double mx = sx / count, my = sy / count, best = 1e300;
        int bx = 0, by = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                if (depth[(size_t)y * p.w + x] < deepest * CENTER_DEPTH) continue;
                double d = (x + 0.5 - mx) * (x + 0.5 - mx) + (y + 0.5 - my) * (y + 0.5 - my);
                if (d < best) { best = d; bx = x; by = y; }
            }
        e.center_x = bx + 0.5 - p.w / 2.0;
        e.center_y = by + 0.5 - p.h / 2.0;
        write_png(res / "assets" / "levels" / (level + "_e" + std::to_string(e.index) + ".png"), p);
    }

    // Neighbours: regions that share a stretch of border across an outline stroke, so the game can give
    // them different colours. Written both ways, so each list names every region that touches it.
    std::set<std::pair<int, int>> touching;
    for (Element& e : elements) {
        std::vector<unsigned char> mine((size_t)CANVAS_W * CANVAS_H, 0);
        for (size_t i = 0; i < owner.size(); ++i) mine[i] = owner[i] == e.index;
        std::vector<float> near = distance_to(mine, CANVAS_W, CANVAS_H);
        std::map<int, int> close;  // other element -> its pixels within the gap
        for (size_t i = 0; i < owner.size(); ++i)
            if (owner[i] >= 0 && owner[i] != e.index && near[i] <= TOUCH_GAP) ++close[owner[i]];
        for (const auto& [other, area] : close)
            if (area >= TOUCH_AREA) touching.insert({std::min(e.index, other), std::max(e.index, other)});
    }
    for (Element& e : elements)
        for (const auto& [a, b] : touching)
            if (a == e.index || b == e.index) e.neighbors.push_back(a == e.index ? b : a);
    for (Element& e : elements) std::sort(e.neighbors.begin(), e.neighbors.end());

    nlohmann::ordered_json out;
    out["base"] = {{"image", "levels/" + level + "_base.png"}};
    out["elements"] = nlohmann::ordered_json::array();
    for (const Element& e : elements) {
        nlohmann::ordered_json entry;
        entry["index"] = e.index;
        entry["image"] = "levels/" + level + "_e" + std::to_string(e.index) + ".png";
        entry["color_variant"] = nlohmann::ordered_json::array();
        entry["center"] = {e.center_x, e.center_y};
        entry["label_offset"] = {e.dx, e.dy};
        entry["neighbors"] = e.neighbors;
        out["elements"].push_back(entry);
    }
    out["element_count"] = elements.size();
    std::ofstream json_out(res / "levels" / (level + ".json"), std::ios::binary);
    json_out << out.dump(2) << "\n";
    if (!json_out) fail("cannot write the level file");
    return 0;
}
