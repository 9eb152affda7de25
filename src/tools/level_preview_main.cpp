// level_preview_main.cpp: pictures of baked paint levels for looking at them. For each level it writes
// into --out: the picture as the paint screen first shows it (outline and white regions at 70 %), the
// picture painted with colours the object map allows (seeded, so the same each run) with the sample grid
// and each label's place marked, and the 200 x 150 thumbnail the game builds from that painting. All
// on paper, so transparent parts show.
//
//   tintwise-level-preview --out DIR [--res DIR] LEVEL...
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/paint/paint_element.h"
#include "core/paint/paint_level.h"
#include "core/paint/paint_level_colors.h"
#include "core/paint/paint_object_map.h"
#include "core/paint/paint_palette.h"
#include "core/paint/paint_save.h"
#include "core/toolkit/layout_unit.h"
#include "runtime/draw/image.h"
#include "runtime/platform/app.h"
#include "runtime/platform/command_line.h"
#include "runtime/platform/files.h"
#include "runtime/platform/system.h"

namespace {

const rt::Color PAPER = rt::Color::hex(0xFFFBF1);
const rt::Color MARK = rt::Color::hex(0xD01010);

// Empty when the resource can't be read. Callers carry on without the layer: over() leaves its
// target unchanged, and preview() falls back to a default size.
std::optional<rt::Image> load_layer(const std::string& image) {
    auto bytes = rt::files::read_res(tw::PaintLevel::asset_path(image));
    if (!bytes) return std::nullopt;
    return rt::decode_png(*bytes, image);
}

// Each call decodes its own copy of the layer, so tinting it in place affects no later use of the
// same picture. Layers go on at 0, 0 without scaling, so they line up only if they share the base
// picture's size.
void over(rt::Image& dst, const std::string& image, rt::Color tint) {
    if (auto layer = load_layer(image)) {
        rt::tint_image(*layer, tint);
        rt::blend_over(dst, *layer, 0, 0);
    }
}

// Fills a disc, rim included: r = 1 gives the centre and its four direct neighbours. Pixels
// outside the image are skipped, so a centre near or beyond the edge is allowed.
void dot(rt::Image& img, int cx, int cy, int r, rt::Color c) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (x >= 0 && y >= 0 && x < img.width && y < img.height && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                img.set_pixel(x, y, c);
}

// An empty encoding counts as a failure, so no empty file is written.
bool write(const std::filesystem::path& path, const rt::Image& img) {
    std::string png = rt::encode_png(img);
    return !png.empty() && rt::files::write_file_atomic(path.string(), png);
}

// Returns 0 or 1, which main() merges into the exit code.
int preview(int level, const std::filesystem::path& out) {
    auto file = tw::PaintLevel::load(level);
    if (!file) {
        std::fprintf(stderr, "level %d: no level file\n", level);
        return 1;
    }
    auto base = load_layer(file->base_image);
    int w = base ? base->width : 900, h = base ? base->height : 675;
    char stem[16];
    // Two-digit padding keeps the files in level order when sorted by name: level 7 gives
    // "level07".
    std::snprintf(stem, sizeof stem, "level%02d", level);

    rt::Image plain(w, h, PAPER);
    over(plain, file->base_image, rt::Color(1, 1, 1, 0.7f));
    for (const auto& e : file->elements) over(plain, e.image, rt::Color(1, 1, 1, 0.7f));

    // Seeded anew for each level, right before the colours are picked, so a level's painting
    // doesn't depend on which levels were drawn before it.
    rt::sys::rng().seed(1000 + level);
    std::vector<int> colors = tw::pick_level_colors(level, file->elements);
    rt::Image painted(w, h, PAPER);
    over(painted, file->base_image, rt::Color::white());
    // Colours pair with elements by position in the list, not by e.index, so there must be at
    // least one colour per element.
    for (size_t i = 0; i < file->elements.size(); ++i) over(painted, file->elements[i].image, tw::paint_color_or_white(colors[i]));
    for (const auto& e : file->elements) {
        auto layer = load_layer(e.image);
        tw::PaintElement pe;
        pe.build_samples(layer ? &*layer : nullptr);
        // Samples are measured from the picture's centre: dividing undoes the scale, and adding
        // half the size moves the origin to the top left corner. In a 900 x 675 picture, sample
        // (0, 0) lands on pixel (450, 337).
        for (rt::Vec2 s : pe.samples)  // level coordinates back to image pixels
            dot(painted, (int)(s.x / tw::PaintElement::IMAGE_SCALE + w / 2.0f), (int)(s.y / tw::PaintElement::IMAGE_SCALE + h / 2.0f), 1,
                rt::Color(0, 0, 0, 0.6f));
        // The centre is already in image pixels, so only the label offset is converted. Its y is
        // subtracted because a positive offset points up while pixel rows count down.
        int lx = (int)(e.center.x + w / 2.0f + e.label_offset.x * tw::LAYOUT_UNIT / tw::PaintElement::IMAGE_SCALE);
        int ly = (int)(e.center.y + h / 2.0f - e.label_offset.y * tw::LAYOUT_UNIT / tw::PaintElement::IMAGE_SCALE);
        dot(painted, lx, ly, 7, MARK);
        std::printf("level %d element %d: type %s, colours", level, e.index, tw::PaintObjectMap::type_id(level, e.index).c_str());
        for (int c : tw::PaintObjectMap::allowed_colors(level, e.index, e.color_variant)) std::printf(" %d", c);
        std::printf(", %zu samples, neighbours", pe.samples.size());
        for (int n : e.neighbors) std::printf(" %d", n);
        std::printf("\n");
    }

    // Takes the same colours as the painting above, so the two pictures can be compared. If no
    // thumbnail comes back, the blank paper is written instead.
    auto thumb = tw::PaintSave::build_thumb(level, colors);
    rt::Image thumb_on_paper(tw::PaintSave::THUMB_W, tw::PaintSave::THUMB_H, PAPER);
    if (thumb) rt::blend_over(thumb_on_paper, *thumb, 0, 0);
    // The first failed write skips the remaining ones and makes the level count as failed.
    bool ok = write(out / (std::string(stem) + "_plain.png"), plain) &&
              write(out / (std::string(stem) + "_painted.png"), painted) &&
              write(out / (std::string(stem) + "_thumb.png"), thumb_on_paper);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    rt::AppConfig paths;
    // Set before the options are read, so the default holds unless the command line names another
    // folder.
    paths.res_dir = rt::files::default_res_root();
    std::string out_dir;
    std::vector<int> levels;
    rt::cli::Program program;
    program.name = "tintwise-level-preview";
    program.synopsis = "--out DIR [--res DIR] LEVEL...";
    program.about = "Writes each level's first look, a painting with its samples and labels, and its thumbnail into DIR.";
    program.options = {rt::cli::text_option("--out", "DIR", "folder the pictures are written to (made when missing)", out_dir)};
    for (rt::cli::Option& o : rt::app_options(paths, rt::APP_RES)) program.options.push_back(std::move(o));
    // An empty string means the operand was accepted; anything else is the reason for refusing it,
    // and the level is then not added.
    program.take_operand = [&levels](const std::string& v) {
        int level = 0;
        std::string why = rt::cli::take_int("LEVEL", v, tw::PaintLevel::MIN_LEVEL, tw::PaintLevel::MAX_LEVEL, level);
        if (why.empty()) levels.push_back(level);
        return why;
    };
    program.operand_help = "LEVEL: a paint level, " + std::to_string(tw::PaintLevel::MIN_LEVEL) + " to " +
                           std::to_string(tw::PaintLevel::MAX_LEVEL) + "; one or more.";
    program.finish = [&] {
        if (out_dir.empty()) return std::string("--out DIR is required");
        if (levels.empty()) return std::string("no LEVEL given");
        return std::string();
    };
    // A negative result means carry on; zero or more is the exit code to leave with.
    if (int code = rt::cli::read_command_line(program, argc, argv); code >= 0) return code;
    const std::string& res_dir = paths.res_dir;
    // Must come before the first preview(), whose layers are read from under this root.
    rt::files::set_res_root(res_dir);
    std::filesystem::create_directories(out_dir);
    int rc = 0;
    // A failed level doesn't stop the others, but one failure is enough to make the exit code 1.
    for (int level : levels) rc |= preview(level, out_dir);
    return rc;
}
