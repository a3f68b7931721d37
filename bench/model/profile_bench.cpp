// Reading and writing a full profile, each against the plain file copy of the same
// bytes measured in the same run (reported as the counter "x_copy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "model/calibration.h"
#include "model/profile.h"
#include "temp_dir.h"

namespace {

// Gives every map cell and calibration point a varied value so the profile written is a full one.
// For example, gFMap runs from -75 (i = 0) to 199 (i = 274), and gEMap from 0 to 4095.
void FillFullModel() {
    ClearCalibration();
    StoreStartupValues();
    for (int i = 0; i < MAP_CELLS; i++) {
        gEMap[i] = static_cast<int16_t>(i * 7 % 4096);
        gFMap[i] = static_cast<int16_t>(i % 275 - 75);
        gMethMap[i] = static_cast<int16_t>(i % 100);
        gBoostMap[i] = static_cast<int16_t>(i % 101);
    }
    for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(1000 * i);
    for (int i = 0; i < IAT_POINTS; i++) gSensors.iatCalibration[i] = static_cast<int16_t>(120 - 5 * i);
}

// Mean seconds per call over the repeats. File opening and closing inside the work are counted
// too.
double SecondsOf(void (*work)(const char*, const char*), const char* a, const char* b, int repeats) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; i++) work(a, b);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

// The reference: the same bytes read whole and written whole through stdio.
void CopyFile(const char* from, const char* to) {
    // The reference reads at most 1 << 16 = 65,536 bytes, in a single fread.
    std::vector<char> bytes(1 << 16);
    std::FILE* in = std::fopen(from, "rb");
    // If the source can't be opened, n is 0 and an empty copy is still written.
    size_t n = in ? std::fread(bytes.data(), 1, bytes.size(), in) : 0;
    if (in) std::fclose(in);
    std::FILE* out = std::fopen(to, "wb");
    if (out) {
        std::fwrite(bytes.data(), 1, n, out);
        std::fclose(out);
    }
}

// These adapters fit ReadProfile and WriteProfile to the two-path signature SecondsOf takes. The
// other path is ignored.
void ReadOnly(const char* from, const char*) { ReadProfile(from); }
void WriteOnly(const char*, const char* to) { WriteProfile(to); }

void BM_ReadProfile(benchmark::State& state) {
    TempDir dir;
    FillFullModel();
    std::string path = dir.File("full.crv"), copy = dir.File("copy.crv");
    // Reading needs the file to exist, so it is written once from the filled model.
    WriteProfile(path.c_str());
    for (auto _ : state) ReadProfile(path.c_str());
    double reference = SecondsOf(CopyFile, path.c_str(), copy.c_str(), 200);
    // x_copy is read time over copy time: 2.0 means reading takes twice as long as copying the
    // same bytes.
    state.counters["x_copy"] = SecondsOf(ReadOnly, path.c_str(), nullptr, 200) / reference;
}

void BM_WriteProfile(benchmark::State& state) {
    TempDir dir;
    FillFullModel();
    std::string path = dir.File("full.crv"), copy = dir.File("copy.crv");
    // The timed writes leave full.crv on disk, so the copy reference afterwards has the real bytes
    // to copy.
    for (auto _ : state) WriteProfile(path.c_str());
    double reference = SecondsOf(CopyFile, path.c_str(), copy.c_str(), 200);
    state.counters["x_copy"] = SecondsOf(WriteOnly, nullptr, path.c_str(), 200) / reference;
}

}  // namespace

BENCHMARK(BM_ReadProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
