// Smoothing the whole e-map and interpolating it whole by air flow, each against a
// plain copy of the e-map measured in the same run (reported as the counter "x_copy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "model/calibration.h"
#include "model/map_interpolation.h"
#include "model/map_operations.h"

namespace {

// A MAF curve that bends like a real sensor's, and an e-map rising with load and speed.
void FillModel() {
    ClearCalibration();
    StoreStartupValues();
    for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(32 * i * i);
    BuildMafReverseTable();
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++)
            gEMap[r * MAP_COLS + c] = static_cast<int16_t>(800 + 100 * r + 40 * c + (r * c) % 7);
}

EMap sCopy;

void CopyEMap() {
    std::memcpy(sCopy, gEMap, sizeof gEMap);
    benchmark::DoNotOptimize(sCopy);
    benchmark::ClobberMemory();
}

void SmoothWhole() {
    SmoothEMap();
}

void InterpolateWhole() {
    InterpolateSelectionByFlow({0, MAP_ROWS - 1, 0, MAP_COLS - 1});
}

double SecondsOf(void (*work)(), int repeats) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; i++) work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void Measure(benchmark::State& state, void (*work)()) {
    FillModel();
    for (auto _ : state) {
        work();
        benchmark::ClobberMemory();
    }
    double reference = SecondsOf(CopyEMap, 200000);
    state.counters["x_copy"] = SecondsOf(work, 20000) / reference;
}

void BM_CopyEMap(benchmark::State& state) {
    Measure(state, CopyEMap);
}
void BM_SmoothEMap(benchmark::State& state) {
    Measure(state, SmoothWhole);
}
void BM_InterpolateSelectionByFlow(benchmark::State& state) {
    Measure(state, InterpolateWhole);
}

}  // namespace

BENCHMARK(BM_CopyEMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmoothEMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterpolateSelectionByFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
