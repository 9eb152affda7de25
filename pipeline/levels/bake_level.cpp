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

#include "core/paint/paint_save.h"
#include "region_rules.h"
#include "runtime/draw/image.h"

namespace fs = std::filesystem;

namespace {

constexpr int CANVAS_W = 900;
constexpr int CANVAS_H = 675;
constexpr int SAMPLE_GRID = 19;     // the game's coverage grid in image pixels
constexpr int MIN_SPAN = 80;        // a region spans at least this much across and down
constexpr int MIN_THICKNESS = 40;   // a finger's disc: it fits inside every region
constexpr float MAX_THIN_RUN = 48;  // and a part too thin for it runs no farther than this past it
constexpr int PIECE_PIXELS = 1000;  // a piece this large is one a child sees and paints on its own
constexpr float CENTER_DEPTH = 0.8f;  // labels go among the places at least this share of the deepest
constexpr float TOUCH_GAP = 14.0f;    // regions this close are neighbours (an outline stroke between them)
constexpr int TOUCH_AREA = 100;       // pixels of a region that close: a shared border, not a corner
// The widest example the paint screen writes on a region ("10 + 10" at the hardest difficulty) in
// canvas pixels, with the screen's vertical jitter of the label; boxes stand this far apart at least.
constexpr int LABEL_W = 120;
constexpr int LABEL_H = 43;
constexpr int LABEL_GAP = 20;
constexpr float OWN_LINE = 6.0f;      // the box may reach over its own region's outline stroke
constexpr double LABEL_UNIT = 48.0;   // a label offset unit (38.4 px of the level) in canvas pixels
// The medium brush's radius (30.72 px of the level) in canvas pixels, and the cover that gives a verdict.
constexpr float MEDIUM_BRUSH = 38.4f;
constexpr double VERDICT_COVER = 0.7;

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

// Writes the layer and its copy at the thumbnail's size beside it ("<name>_thumb.png"), shrunk as the
// game shrinks a full layer, so a thumbnail drawn from the copies is the one drawn from the layers.
void write_layer(const fs::path& dir, const std::string& name, const Picture& p) {
    write_png(dir / (name + ".png"), p);
    rt::Image full;
    full.width = p.w;
    full.height = p.h;
    full.rgba = p.rgba;
    rt::Image small = rt::shrink_image(full, tw::PaintSave::THUMB_W, tw::PaintSave::THUMB_H);
    Picture copy;
    copy.w = small.width;
    copy.h = small.height;
    copy.rgba = std::move(small.rgba);
    write_png(dir / (name + "_thumb.png"), copy);
}

double parse_offset(const Tag& tag, const char* key) {
    auto it = tag.attrs.find(key);
    if (it == tag.attrs.end() || it->second.empty()) return 0.0;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    if (*end != 0 || !std::isfinite(v)) fail(tag.attrs.at("id") + ": " + key + " is not a number");
    return v;
}

// A broken rule: the element to blame, the rule's name (what a waiver names) and the message.
struct Fault {
    int element = 0;
    std::string rule;  // "apart", "finger", "number", "room"
    std::string text;
};

struct Element {
    int index = 0;
    const Tag* tag = nullptr;
    Picture picture;
    bake::Mask inside;           // its fully opaque pixels
    double mass_x = 0, mass_y = 0;  // their centre of mass
    double label_x = 0, label_y = 0;  // where its number stands, canvas pixels
    std::vector<int> neighbors;  // indices of the elements that touch this one
    std::vector<std::string> waivers;  // rules it is let off for now (data-bake-waive)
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
    const Tag* no_label_tag = nullptr;  // optional: where numbers must not stand (faces)
    std::vector<Element> elements;
    std::set<int> indices;
    static const std::set<std::string> shared = {"defs", "title", "desc", "metadata", "style"};
    for (const Tag& c : doc.children) {
        auto id = c.attrs.count("id") ? c.attrs.at("id") : std::string();
        if (c.name == "g" && id == "outline") {
            if (outline) fail("two outline groups");
            outline = &c;
        } else if (c.name == "g" && id == "no-label") {
            if (no_label_tag) fail("two no-label groups");
            no_label_tag = &c;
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
            if (auto w = c.attrs.find("data-bake-waive"); w != c.attrs.end()) {
                std::istringstream words(w->second);
                static const std::set<std::string> rules = {"apart", "finger", "number", "room"};
                for (std::string rule; words >> rule;) {
                    if (!rules.count(rule)) fail(id + ": data-bake-waive names no rule \"" + rule + "\"");
                    e.waivers.push_back(rule);
                }
            }
            elements.push_back(std::move(e));
        } else if (!shared.count(c.name)) {
            fail("<" + c.name + (id.empty() ? "" : " id=\"" + id + "\"") +
                 "> at the top level: only <defs>, the element groups, the outline group and the no-label group may be there");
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
        if (no_label_tag) layers.push_back(no_label_tag);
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
    write_layer(res / "assets" / "levels", level + "_base", base);
    bake::Mask no_label(CANVAS_W, CANVAS_H);
    if (no_label_tag) {
        Picture zones = render(rsvg, layer_text(no_label_tag), work, level + "_no_label");
        if (zones.w != CANVAS_W || zones.h != CANVAS_H) fail("the no-label group came out in another size");
        for (int y = 0; y < CANVAS_H; ++y)
            for (int x = 0; x < CANVAS_W; ++x) no_label.on[(size_t)y * CANVAS_W + x] = zones.at(x, y)[3] >= 128;
    }

    std::vector<int> owner((size_t)CANVAS_W * CANVAS_H, -1);  // which element holds each opaque pixel
    for (Element& e : elements) {
        const std::string id = "element-" + std::to_string(e.index);
        e.picture = render(rsvg, layer_text(e.tag), work, level + "_e" + std::to_string(e.index));
        Picture& p = e.picture;
        if (p.w != base.w || p.h != base.h) fail(id + ": the layer size differs from the outline's");
        // Inside the shape: opaque, less whatever the outline covers; outside: transparent.
        e.inside = bake::Mask(p.w, p.h);
        double sx = 0, sy = 0;
        size_t count = 0;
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
                e.inside.on[(size_t)y * p.w + x] = 1;
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
            }
        bool sampled = false;
        for (int y = 0; y < p.h && !sampled; y += SAMPLE_GRID)
            for (int x = 0; x < p.w && !sampled; x += SAMPLE_GRID)
                sampled = p.at(x, y)[3] == 255;
        if (!sampled) fail(id + ": no fully opaque pixel on the 19-pixel sample grid; the game could never judge it");
        e.mass_x = sx / count;
        e.mass_y = sy / count;
        write_layer(res / "assets" / "levels", level + "_e" + std::to_string(e.index), p);
    }

    // Every fault of the picture is gathered and told at once, so one bake shows the artist all of them.
    std::vector<Fault> faults;
    auto at = [](int x, int y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };

    // A finger must fit: every piece a child sees spans 80 x 80, a 40 px disc fits in it, and no part
    // too thin for that disc runs far past it. A region is one piece: two apart with one number leave
    // the child painting one of them and nothing filling.
    for (Element& e : elements) {
        const std::string id = "element-" + std::to_string(e.index);
        std::vector<bake::Piece> pieces = bake::pieces_of(e.inside);
        int seen = 0;
        for (bake::Piece& piece : pieces) {
            if (piece.pixels < PIECE_PIXELS && seen > 0) continue;  // a crumb, filled with its region
            ++seen;
            const std::string where = at((piece.x0 + piece.x1) / 2, (piece.y0 + piece.y1) / 2);
            if (seen == 2)
                faults.push_back({e.index, "apart", id + ": its pieces are apart (another piece of " + std::to_string(piece.pixels) + " px" + where +
                                 "); join them in the drawing or make each an element of its own"});
            if (piece.x1 - piece.x0 + 1 < MIN_SPAN || piece.y1 - piece.y0 + 1 < MIN_SPAN) {
                faults.push_back({e.index, "finger", id + ": spans " + std::to_string(piece.x1 - piece.x0 + 1) + "x" +
                                 std::to_string(piece.y1 - piece.y0 + 1) + " px" + where + ", less than 80x80"});
                continue;
            }
            bake::measure_thinness(piece, MIN_THICKNESS);
            if (piece.thickness < MIN_THICKNESS)
                faults.push_back({e.index, "finger", id + ": nowhere thicker than " + std::to_string((int)piece.thickness) + " px" +
                                 where + " (at least 40 needed)"});
            else if (piece.thin_run > MAX_THIN_RUN)
                faults.push_back({e.index, "finger", id + ": a sliver thinner than 40 px runs " + std::to_string((int)piece.thin_run) +
                                 " px to" + at(piece.thin_x, piece.thin_y) + " (at most 48)"});
        }
    }

    // Neighbours: regions that share a stretch of border across an outline stroke, so the game can give
    // them different colours. Written both ways, so each list names every region that touches it. On
    // the way: a region that the medium brush covers enough for a verdict while a child paints its
    // neighbour with stamps on the neighbour's own sample points has no room to be painted around.
    std::set<std::pair<int, int>> touching;
    for (Element& e : elements) {
        std::vector<float> near = bake::distance_to(e.inside);
        std::map<int, int> close;  // other element -> its pixels within the gap
        for (size_t i = 0; i < owner.size(); ++i)
            if (owner[i] >= 0 && owner[i] != e.index && near[i] <= TOUCH_GAP) ++close[owner[i]];
        for (const auto& [other, area] : close)
            if (area >= TOUCH_AREA) touching.insert({std::min(e.index, other), std::max(e.index, other)});
        bake::Mask samples(CANVAS_W, CANVAS_H);
        for (int y = 0; y < CANVAS_H; y += SAMPLE_GRID)
            for (int x = 0; x < CANVAS_W; x += SAMPLE_GRID) samples.on[(size_t)y * CANVAS_W + x] = e.inside.at(x, y);
        const std::vector<float> stamped = bake::distance_to(samples);
        for (const Element& small : elements) {
            if (&small == &e) continue;
            const double share = bake::share_within(small.inside, stamped, MEDIUM_BRUSH, SAMPLE_GRID);
            if (share >= VERDICT_COVER)
                faults.push_back({small.index, "room", "element-" + std::to_string(small.index) + ": painting element-" +
                                 std::to_string(e.index) + " on its sample points with the medium brush covers " +
                                 std::to_string((int)(share * 100)) + " % of it; give it room"});
        }
    }
    for (Element& e : elements)
        for (const auto& [a, b] : touching)
            if (a == e.index || b == e.index) e.neighbors.push_back(a == e.index ? b : a);
    for (Element& e : elements) std::sort(e.neighbors.begin(), e.neighbors.end());

    // The numbers: the box of the widest example lies on its own region, off the faces, and apart
    // from every other number. Regions without a hand-set offset get their place from the bake: the
    // deepest places where the box fits, the one nearest the region's centre of mass; the regions with
    // the least room choose first and the others keep clear of them.
    auto clear_of = [&](double x, double y, const Element& other) {
        return std::max(std::fabs(x - other.label_x) - LABEL_W, std::fabs(y - other.label_y) - LABEL_H) >= LABEL_GAP;
    };
    std::vector<bake::Mask> fits;
    std::vector<int> room(elements.size(), 0);
    for (size_t k = 0; k < elements.size(); ++k) {
        bake::Mask on_region = elements[k].inside;
        const std::vector<float> reach = bake::distance_to(elements[k].inside);
        for (size_t i = 0; i < on_region.on.size(); ++i)
            on_region.on[i] = (reach[i] <= OWN_LINE && (owner[i] < 0 || owner[i] == elements[k].index)) && !no_label.on[i];
        fits.push_back(bake::box_fits(on_region, LABEL_W, LABEL_H));
        for (unsigned char f : fits.back().on) room[k] += f;
    }
    std::vector<size_t> order(elements.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool fixed_a = elements[a].dx != 0 || elements[a].dy != 0, fixed_b = elements[b].dx != 0 || elements[b].dy != 0;
        if (fixed_a != fixed_b) return fixed_a;
        return room[a] < room[b];
    });
    std::vector<const Element*> placed;
    for (size_t k : order) {
        Element& e = elements[k];
        const std::string id = "element-" + std::to_string(e.index);
        const bool fixed = e.dx != 0 || e.dy != 0;
        // Depth among the places where the box fits, clear of the numbers placed. A hand-set offset
        // starts anywhere on the region (the shifted box is checked); a region without room, which is a
        // fault, still gets the best place there is: clear of the others and off the faces, else off
        // the faces, else anywhere on it.
        const std::vector<float> depth = bake::inside_depth(e.inside);
        enum class Need { BOX, CLEAR_OFF_FACE, OFF_FACE, REGION };
        auto place = [&](Need need, int& bx, int& by) {
            auto candidate = [&](size_t i) {
                if (need == Need::REGION) return e.inside.on[i] != 0;
                if (need == Need::OFF_FACE) return e.inside.on[i] && !no_label.on[i];
                if (need == Need::BOX ? !fits[k].on[i] : !(e.inside.on[i] && !no_label.on[i])) return false;
                for (const Element* other : placed)
                    if (!clear_of((double)(i % CANVAS_W) + 0.5, (double)(i / CANVAS_W) + 0.5, *other)) return false;
                return true;
            };
            float deepest = 0;
            for (size_t i = 0; i < depth.size(); ++i)
                if (candidate(i)) deepest = std::max(deepest, depth[i]);
            double best = 1e300;
            bx = by = -1;
            for (size_t i = 0; i < depth.size(); ++i) {
                if (!candidate(i) || depth[i] < deepest * CENTER_DEPTH) continue;
                const double x = (double)(i % CANVAS_W) + 0.5, y = (double)(i / CANVAS_W) + 0.5;
                const double d = (x - e.mass_x) * (x - e.mass_x) + (y - e.mass_y) * (y - e.mass_y);
                if (d < best) { best = d; bx = (int)(i % CANVAS_W); by = (int)(i / CANVAS_W); }
            }
            return bx >= 0;
        };
        int bx = -1, by = -1;
        if (!place(fixed ? Need::REGION : Need::BOX, bx, by)) {
            faults.push_back({e.index, "number", id + ": no room for its number: a " + std::to_string(LABEL_W) + " x " +
                             std::to_string(LABEL_H) + " px box fits nowhere on it, off the faces and clear of the other numbers"});
            if (!place(Need::CLEAR_OFF_FACE, bx, by) && !place(Need::OFF_FACE, bx, by)) place(Need::REGION, bx, by);
        }
        e.center_x = bx + 0.5;
        e.center_y = by + 0.5;
        // Where the number stands: the place plus the hand-set shift (dy upward).
        const double lx = e.center_x + e.dx * LABEL_UNIT, ly = e.center_y - e.dy * LABEL_UNIT;
        const int ix = (int)std::floor(lx), iy = (int)std::floor(ly);
        if (fixed && !(ix >= 0 && iy >= 0 && ix < CANVAS_W && iy < CANVAS_H && fits[k].on[(size_t)iy * CANVAS_W + ix]))
            faults.push_back({e.index, "number", id + ": its number" + at(ix, iy) + " does not lie on its region off the faces (a " +
                             std::to_string(LABEL_W) + " x " + std::to_string(LABEL_H) + " px box)"});
        e.label_x = lx;
        e.label_y = ly;
        placed.push_back(&e);
    }
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const Element& p = *placed[a];
            const Element& q = *placed[b];
            if (!clear_of(p.label_x, p.label_y, q))
                faults.push_back({q.index, "number", "element-" + std::to_string(p.index) + " and element-" + std::to_string(q.index) +
                                 ": their numbers stand closer than 20 px" + at((int)p.label_x, (int)p.label_y)});
        }
    for (Element& e : elements) {
        e.center_x -= CANVAS_W / 2.0;
        e.center_y -= CANVAS_H / 2.0;
    }
    // A waiver names a rule an element is let off for now; it is told on every bake, and one that no
    // longer has a fault to excuse is a fault itself, so the list only ever shrinks.
    int refused = 0;
    for (const Element& e : elements)
        for (const std::string& rule : e.waivers) {
            bool used = false;
            for (const Fault& f : faults) used = used || (f.element == e.index && f.rule == rule);
            if (!used)
                faults.push_back({e.index, "", "element-" + std::to_string(e.index) + ": waives \"" + rule +
                                  "\" but keeps the rule now; remove the waiver"});
        }
    for (const Fault& f : faults) {
        const Element* e = nullptr;
        for (const Element& c : elements) if (c.index == f.element) e = &c;
        const bool waived = e && std::count(e->waivers.begin(), e->waivers.end(), f.rule) > 0;
        std::fprintf(stderr, "bake_level: %s: %s%s\n", g_picture.c_str(), waived ? "waived: " : "", f.text.c_str());
        if (!waived) ++refused;
    }
    if (refused) std::exit(1);

    nlohmann::ordered_json out;
    out["base"] = {{"image", "levels/" + level + "_base.png"}, {"thumb", "levels/" + level + "_base_thumb.png"}};
    out["elements"] = nlohmann::ordered_json::array();
    for (const Element& e : elements) {
        nlohmann::ordered_json entry;
        entry["index"] = e.index;
        entry["image"] = "levels/" + level + "_e" + std::to_string(e.index) + ".png";
        entry["thumb"] = "levels/" + level + "_e" + std::to_string(e.index) + "_thumb.png";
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
