// level_sheet_main.cpp: the contact sheet of the paint pictures. One PNG with every level as the game's
// thumbnail code builds it, twice side by side: plain (every region white) and painted in colours the
// object map allows for each element (drawn from a seeded generator, so every run paints alike). Levels
// run left to right, four to a row, on grey so the white regions and the rounded corners show. Built
// from PaintSave::build_thumb rather than its own drawing, so the sheet cannot drift from the level tiles.
//
//   tintwise-level-sheet --out FILE.png [--res DIR] [--seed N]
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/paint/paint_level.h"
#include "core/paint/paint_level_colors.h"
#include "core/paint/paint_save.h"
#include "runtime/draw/image.h"
#include "runtime/platform/app.h"
#include "runtime/platform/command_line.h"
#include "runtime/platform/files.h"
#include "runtime/platform/system.h"

namespace {

constexpr int COLUMNS = 4;
constexpr int GAP = 12;     // between the plain and the painted thumbnail of a level
constexpr int MARGIN = 28;  // around every level and the sheet
const rt::Color BACKDROP = rt::Color::hex(0xCFCAC0);
const rt::Color MISSING = rt::Color::hex(0xB0302A);

// Colours for every element of the level, as the game picks them: each from what the object map allows
// it, touching regions apart.
std::vector<int> allowed_painting(int level, const tw::PaintLevelFile& file) {
    return tw::pick_level_colors(level, file.elements);
}

}  // namespace

int main(int argc, char** argv) {
    rt::AppConfig paths;
    paths.res_dir = rt::files::default_res_root();
    std::string out_file;
    int seed = 2026;
    rt::cli::Program program;
    program.name = "tintwise-level-sheet";
    program.synopsis = "--out FILE.png [--res DIR] [--seed N]";
    program.about = "Draws every paint level plain and painted in allowed colours into one PNG.";
    program.options = {rt::cli::text_option("--out", "FILE.png", "the sheet to write (its folder is made when missing)", out_file)};
    for (rt::cli::Option& o : rt::app_options(paths, rt::APP_RES)) program.options.push_back(std::move(o));
    program.options.push_back({"--seed", "N", "seed of the colour choices (default 2026; the same seed paints alike)",
                               [&seed](const std::string& v) { return rt::cli::take_int("--seed", v, 0, INT32_MAX, seed); }});
    program.finish = [&out_file] { return out_file.empty() ? std::string("--out FILE.png is required") : std::string(); };
    if (int code = rt::cli::read_command_line(program, argc, argv); code >= 0) return code;
    const std::string& res_dir = paths.res_dir;
    rt::files::set_res_root(res_dir);
    rt::sys::rng().seed((unsigned)seed);

    const int thumb_w = tw::PaintSave::THUMB_W, th = tw::PaintSave::THUMB_H;
    const int cell_w = 2 * thumb_w + GAP + MARGIN, cell_h = th + MARGIN;
    const int levels = tw::PaintLevel::MAX_LEVEL;
    const int rows = (levels + COLUMNS - 1) / COLUMNS;
    rt::Image sheet(COLUMNS * cell_w + MARGIN, rows * cell_h + MARGIN, BACKDROP);
    int missing = 0;
    for (int level = tw::PaintLevel::MIN_LEVEL; level <= levels; ++level) {
        const int x = MARGIN + ((level - 1) % COLUMNS) * cell_w, y = MARGIN + ((level - 1) / COLUMNS) * cell_h;
        auto file = tw::PaintLevel::load(level);
        auto plain = file ? tw::PaintSave::build_thumb(level, std::vector<int>(file->elements.size(), 0)) : std::nullopt;
        auto painted = file ? tw::PaintSave::build_thumb(level, allowed_painting(level, *file)) : std::nullopt;
        if (!plain || !painted) {
            // A level that cannot be built shows as a red block, so a gap in the sheet is never missed.
            rt::blend_over(sheet, rt::Image(2 * thumb_w + GAP, th, MISSING), x, y);
            std::fprintf(stderr, "level %d: no thumbnail\n", level);
            ++missing;
            continue;
        }
        rt::blend_over(sheet, *plain, x, y);
        rt::blend_over(sheet, *painted, x + thumb_w + GAP, y);
    }
    std::string png = rt::encode_png(sheet);
    std::filesystem::path out(out_file);
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    if (png.empty() || !rt::files::write_file_atomic(out.string(), png)) {
        std::fprintf(stderr, "cannot write %s\n", out_file.c_str());
        return 1;
    }
    std::printf("wrote %s (%d of %d levels)\n", out_file.c_str(), levels - missing, levels);
    return missing ? 1 : 0;
}
