// The baked music sits under the effects: every track's loudness is below what most effects reach,
// so a child hears the chimes and clicks over the music at equal channel volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../pipeline/music/loudness.h"
#include "core/sound/sfx_synth.h"
#include "runtime/audio/mixer.h"
#include "runtime/platform/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Momentary loudness of one effect played on both channels (a 400 ms window at least).
double effect_lufs(const std::string& id) {
    auto samples = tw::SfxSynth::synthesize(id);
    std::vector<float> ch;
    for (int16_t v : *samples) ch.push_back(v / 32768.0f);
    ch.resize(std::max<size_t>(ch.size(), 12800), 0.0f);
    return twm::integrated_lufs(ch, ch, 32000);
}

// Integrated loudness of a whole decoded track.
double track_lufs(const std::string& path) {
    auto bytes = rt::files::read_file(path);
    if (!bytes) return 0.0;
    auto stream = rt::load_ogg(*bytes, path);
    if (!stream) return 0.0;
    auto cursor = stream->open();
    std::vector<float> l, r, buf(2 * 4096);
    int got;
    while ((got = cursor->read(buf.data(), 4096)) > 0)
        for (int i = 0; i < got; ++i) {
            l.push_back(buf[2 * i]);
            r.push_back(buf[2 * i + 1]);
        }
    return twm::integrated_lufs(l, r, stream->sample_rate());
}

TEST(MusicBalance, EveryTrackIsQuieterThanMostEffects) {
    std::vector<double> fx;
    for (const auto& id : tw::SfxSynth::IDS) fx.push_back(effect_lufs(id));
    std::sort(fx.begin(), fx.end());
    const double median_fx = fx[fx.size() / 2];

    fs::path music = fs::path(twtest::res_dir()) / "music";
    if (!fs::is_directory(music)) GTEST_SKIP() << "music is not baked in " << music;
    int tracks = 0;
    for (const auto& e : fs::directory_iterator(music)) {
        if (e.path().extension() != ".ogg") continue;
        ++tracks;
        double lufs = track_lufs(e.path().string());
        EXPECT_LT(lufs, median_fx - 1.0) << e.path().filename() << " against effects at " << median_fx;
        EXPECT_GT(lufs, -40.0) << e.path().filename() << " is too quiet to hear";
    }
    EXPECT_GE(tracks, 6);
}

}  // namespace
