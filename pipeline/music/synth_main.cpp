// synth_main.cpp: the music synthesiser program of the bake step.
//   tw-music-synth render SCORE OUT.wav   renders a score to a 32 kHz stereo WAV and prints its levels
//   tw-music-synth check SCORE...         parses scores and reports the first fault of each
//   tw-music-synth measure WAV...         prints peak, integrated loudness and silent gaps of WAVs
//   tw-music-synth stems SCORE            prints each instrument's loudness against the whole mix
// Faults are printed as "file:line: message" and give exit status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "loudness.h"
#include "render.h"
#include "score.h"
#include "wav_io.h"

namespace {

// File name without folders and the last extension.
std::string stem_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool load_score(const std::string& path, twm::Score& score) {
    std::string text;
    if (!twm::read_file(path, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    twm::ParseResult r = twm::parse_score(text);
    if (!r.ok) {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), r.line, r.message.c_str());
        return false;
    }
    score = std::move(r.score);
    return true;
}

// Longest run of 50 ms windows quieter than -50 dBFS between the first and last audible window: a
// gap inside a track sounds like a fault, silence at the very ends does not.
double longest_gap_seconds(const twm::Stereo& s) {
    const size_t win = twm::SAMPLE_RATE / 20;
    std::vector<bool> quiet;
    for (size_t at = 0; at + win <= s.frames(); at += win) {
        double e = 0;
        for (size_t i = at; i < at + win; ++i) {
            double r = s.r.empty() ? s.l[i] : s.r[i];
            e += s.l[i] * s.l[i] + r * r;
        }
        quiet.push_back(10 * std::log10(e / (2 * win) + 1e-20) < -50);
    }
    size_t first = 0, last = quiet.size();
    while (first < quiet.size() && quiet[first]) ++first;
    while (last > first && quiet[last - 1]) --last;
    size_t best = 0, run = 0;
    for (size_t i = first; i < last; ++i) {
        run = quiet[i] ? run + 1 : 0;
        best = std::max(best, run);
    }
    return double(best * win) / twm::SAMPLE_RATE;
}

int cmd_render(const std::string& score_path, const std::string& out_path) {
    twm::Score score;
    if (!load_score(score_path, score)) return 1;
    twm::RenderReport rep;
    twm::Stereo audio = twm::render_score(score, &rep);
    if (!twm::write_file(out_path, twm::encode_wav16(audio, twm::mix_seed(score.seed, 0xD17E)))) {
        std::fprintf(stderr, "%s: cannot be written\n", out_path.c_str());
        return 1;
    }
    std::printf("%-18s peak %6.2f dBFS  %6.2f LUFS  %6.1f s  limiter %5.2f dB\n",
                stem_of(score_path).c_str(), rep.peak_db, rep.lufs, rep.seconds, rep.limiter_db);
    return 0;
}

int cmd_check(const std::vector<std::string>& paths) {
    int status = 0;
    for (const auto& p : paths) {
        twm::Score score;
        if (!load_score(p, score)) { status = 1; continue; }
        double sec = twm::swing_beats(score.song_beats(), score.swing) * 60.0 / score.tempo + score.tail;
        std::printf("%-18s ok  %5.1f s\n", stem_of(p).c_str(), sec);
    }
    return status;
}

// Balance check without ears: each instrument alone, in LU against the full mix (before mastering).
int cmd_stems(const std::string& score_path) {
    twm::Score score;
    if (!load_score(score_path, score)) return 1;
    const double full = twm::integrated_lufs(twm::mix_score(score));
    std::printf("%-18s mix %6.2f LUFS before mastering\n", stem_of(score_path).c_str(), full);
    for (size_t i = 0; i < score.instruments.size(); ++i) {
        twm::Score solo = score;
        for (size_t k = 0; k < solo.instruments.size(); ++k)
            if (k != i) solo.instruments[k].volume = 0;
        twm::Stereo s = twm::mix_score(solo);
        std::printf("  %-12s %6.2f LU  peak %6.2f dB\n", score.instruments[i].name.c_str(),
                    twm::integrated_lufs(s) - full, twm::peak_dbfs(s));
    }
    return 0;
}

int cmd_measure(const std::vector<std::string>& paths) {
    int status = 0;
    for (const auto& p : paths) {
        std::string bytes, why;
        twm::Stereo s;
        int rate = 0;
        if (!twm::read_file(p, bytes) || !twm::decode_wav16(bytes, s, rate, why)) {
            std::fprintf(stderr, "%s: %s\n", p.c_str(), why.empty() ? "cannot be read" : why.c_str());
            status = 1;
            continue;
        }
        if (rate != twm::SAMPLE_RATE) {
            std::fprintf(stderr, "%s: rate %d, expected %d\n", p.c_str(), rate, twm::SAMPLE_RATE);
            status = 1;
            continue;
        }
        std::printf("%-18s peak %6.2f dBFS  %6.2f LUFS  %6.1f s  longest gap %.2f s\n",
                    stem_of(p).c_str(), twm::peak_dbfs(s), twm::integrated_lufs(s.l, s.r),
                    double(s.frames()) / rate, longest_gap_seconds(s));
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "render") return cmd_render(args[1], args[2]);
    if (args.size() >= 2 && args[0] == "check") return cmd_check({args.begin() + 1, args.end()});
    if (args.size() == 2 && args[0] == "stems") return cmd_stems(args[1]);
    if (args.size() >= 2 && args[0] == "measure") return cmd_measure({args.begin() + 1, args.end()});
    std::fprintf(stderr,
                 "usage: tw-music-synth render SCORE OUT.wav\n"
                 "       tw-music-synth check SCORE...\n"
                 "       tw-music-synth measure WAV...\n"
                 "       tw-music-synth stems SCORE\n");
    return 2;
}
