// math_data_bench.cpp: the math data layer at the sizes the game meets: reading a full series of 1000
// result records for the statistics screen (goal: well under 20 ms), loading and validating a saved
// fraction exercise, and the first read of the math tables file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/math/example_tables.h"
#include "core/math/fraction_tables.h"
#include "core/math/math_results.h"
#include "core/math/math_session.h"
#include "runtime/platform/files.h"
#include "services/services.h"

namespace {

// All services on a fresh temporary user directory, removed afterwards.
struct BenchServices {
    std::string dir = (std::filesystem::temp_directory_path() / "tw_math_bench").string();
    std::unique_ptr<tw::ServiceHost> host;
    BenchServices() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rt::files::set_user_dir(dir);
        rt::files::set_res_root(TW_BENCH_RES_DIR);
        tw::ServiceOptions o;
        o.audio = false;
        o.log_options = tw::GameLogOptions{};  // ring only: no file, no console
        host = std::make_unique<tw::ServiceHost>(o);
    }
    ~BenchServices() {
        host.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_ReadThousandResultRecords(benchmark::State& state) {
    BenchServices s;
    for (int i = 0; i < tw::MathResults::MAX_RECORDS; ++i)
        s.host->prefs()->set_string("DataResultNumberAdd5Index" + std::to_string(i),
                                    "05.03.2026\n9:07|" + std::to_string(30 + i % 50) + ".25|" + std::to_string(i % 4) + "|");
    for (auto _ : state) {
        auto records = tw::MathResults::read("Add", 5);
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_ReadThousandResultRecords)->Unit(benchmark::kMillisecond);

void BM_LoadSavedFractionExercise(benchmark::State& state) {
    BenchServices s;
    std::vector<tw::FractionCase> pool = tw::FractionTables::cases(605);
    std::vector<int> order(pool.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    tw::MathSession::store("Fra", 605, pool, order, 3, 12.5, 1);
    for (auto _ : state) {
        auto ex = tw::MathSession::load_session("Fra", 605);
        if (!ex) state.SkipWithError("the stored exercise did not load");
        benchmark::DoNotOptimize(ex);
    }
    state.SetLabel(std::to_string(pool.size()) + " cases");
}
BENCHMARK(BM_LoadSavedFractionExercise)->Unit(benchmark::kMicrosecond);

void BM_FirstReadOfTheTablesFile(benchmark::State& state) {
    rt::files::set_res_root(TW_BENCH_RES_DIR);
    for (auto _ : state) {
        tw::ExampleTables::reset();
        benchmark::DoNotOptimize(tw::ExampleTables::table("sExampleArray_Add_5").size());
    }
}
BENCHMARK(BM_FirstReadOfTheTablesFile)->Unit(benchmark::kMicrosecond);

}  // namespace
