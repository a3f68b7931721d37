// Reading and writing a full 60,000-record log, each against awk summing every
// word of the same file, measured in the same run. The counter "x_awk" is awk's
// time over ours: how many times faster than awk we are (goal for reading: 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "logging/log_file.h"
#include "logging/log_records.h"
#include "temp_dir.h"

namespace {

void FillFullLog() {
    for (int i = 0; i < LOG_CAPACITY; i++) {
        float f = static_cast<float>(i % 1000);
        gLogRecords[i] = {800 + i % 6500, i % 240, f * 0.002f - 0.8f, f * 0.005f, f * 0.004f, f * 0.1f,
                          20 + i % 30, 10.0f + f * 0.01f, f * 0.09f, f * 0.05f, 0, 0, f * 0.2f - 100.0f,
                          f * 0.004f, i % 16, i % 200, f * 0.04f - 10.0f, 0};
    }
    gLogCount = LOG_CAPACITY;
}

template <typename Work>
double SecondsOf(Work work, int repeats) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; i++) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

// The reference: awk reading the same file and summing every word.
double AwkSeconds(const std::string& path) {
    std::string command = "awk '{for(i=1;i<=NF;i++)s+=$i} END{print s}' '" + path + "' > /dev/null";
    return SecondsOf([&] { benchmark::DoNotOptimize(std::system(command.c_str())); }, 5);
}

void BM_ReadLogFile(benchmark::State& state) {
    TempDir dir;
    FillFullLog();
    std::string path = dir.File("full.log");
    WriteLogFile(path.c_str());
    for (auto _ : state) ReadLogFile(path.c_str());
    double ours = SecondsOf([&] { ReadLogFile(path.c_str()); }, 5);
    state.counters["x_awk"] = AwkSeconds(path) / ours;
    state.counters["records"] = gLogCount;
}

void BM_WriteLogFile(benchmark::State& state) {
    TempDir dir;
    FillFullLog();
    std::string path = dir.File("full.log");
    for (auto _ : state) WriteLogFile(path.c_str());
    double ours = SecondsOf([&] { WriteLogFile(path.c_str()); }, 5);
    state.counters["x_awk"] = AwkSeconds(path) / ours;
}

}  // namespace

BENCHMARK(BM_ReadLogFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLogFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
