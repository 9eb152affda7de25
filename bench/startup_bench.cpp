// startup_bench.cpp: time from process start to the first presented frame. The process case runs the
// game binary headless for one frame (what a player waits for, minus the window manager); the
// in-process case isolates the App's own start (SDL, target, first frame) from loading the program.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "runtime/platform/app.h"

extern char** environ;

namespace {

std::string game_binary() {
    // The benchmarks are built beside the game: <build>/bench/x and <build>/tintwise.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "tintwise";
    return (self.parent_path().parent_path() / "tintwise").string();
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    std::string bin = game_binary();
    if (!std::filesystem::exists(bin)) {
        state.SkipWithError(("game binary missing: " + bin).c_str());
        return;
    }
    std::string user = (std::filesystem::temp_directory_path() / "tintwise-bench-start").string();
    std::string res = TW_BENCH_RES_DIR;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::vector<std::string> args = {bin, "--headless", "--frames", "1", "--user-dir", user, "--res", res};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, bin.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("spawn failed");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

void BM_AppInitAndFirstFrame(benchmark::State& state) {
    std::string user = (std::filesystem::temp_directory_path() / "tintwise-bench-start").string();
    for (auto _ : state) {
        rt::App app;
        rt::AppConfig c;
        c.headless = true;
        c.user_dir = user;
        c.res_dir = TW_BENCH_RES_DIR;
        app.init(c);
        app.step();
    }
}

}  // namespace

BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AppInitAndFirstFrame)->Unit(benchmark::kMillisecond);
