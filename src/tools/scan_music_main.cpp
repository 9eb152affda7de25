// scan_music_main.cpp: the music catalog writer. Lists the music folder of a resource tree and writes
// <res>/music/catalog.json, then prints the tracks it found. Runs without a window; the bake step calls
// it as `tintwise-scan-music --res build/res`. Without --res it uses the "res" folder beside the program.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "core/sound/music_library.h"
#include "runtime/platform/app.h"
#include "runtime/platform/command_line.h"
#include "runtime/platform/files.h"

int main(int argc, char** argv) {
    rt::AppConfig paths;
    rt::cli::Program program;
    program.name = "tintwise-scan-music";
    program.synopsis = "[--res DIR]";
    program.about = "Lists the music folder of a resource tree, writes music/catalog.json there and prints the tracks.";
    program.options = rt::app_options(paths, rt::APP_RES);
    if (int code = rt::cli::read_command_line(program, argc, argv); code >= 0) return code;
    rt::files::set_res_root(paths.res_dir.empty() ? rt::files::default_res_root() : paths.res_dir);

    bool written = false;
    const auto summary = tw::MusicLibrary::write_catalog(&written);
    const int count = summary["count"].get<int>();
    std::printf("MUSIC SCAN %d tracks\n", count);
    for (const auto& title : summary["titles"]) std::printf("  %s\n", title.get<std::string>().c_str());
    if (count == 0) std::printf("MUSIC SCAN empty — drop .wav into music/src/ and run tools/encode_music.py\n");
    if (!written) {
        // The report above still stands; the exit code tells the build that no catalog was written.
        std::fprintf(stderr, "cannot write %s/%s\n", rt::files::res_root().c_str(), tw::MusicLibrary::CATALOG_PATH);
        return 1;
    }
    return 0;
}
