// A full download, a full upload and a 62-block firmware update against the
// stand-in unit paced at 115,200 baud, each reported as the ratio of its time to the
// bytes' time on the wire plus the fixed pauses of the transfers. Goal: at most
// 1.05. Also the live poll, with the times the program's thread waits (gives up the
// processor) per reply.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "window_state/ui_hooks.h"
#include "link/block_transfer.h"
#include "link/firmware_update.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "link/serial_port.h"
#include "model/block_sums.h"
#include "model/calibration.h"
#include "tools/unit-sim/unit_sim.h"

namespace {

constexpr double kMsPerByte = 1000.0 * 10 / 115200;
constexpr int kBlockBytes = 328 + 960 + 960 + 960 + 856;

// Five 5-byte requests; five replies of prefix, data and trailing byte.
constexpr double kDownloadWireMs = (5 * 5 + kBlockBytes + 5 * 3) * kMsPerByte;
// 100 ms after the settings, the e-map and the sensors.
constexpr double kDownloadPausesMs = 300;
// Five requests of prefix, command, data and checksum.
constexpr double kUploadWireMs = (kBlockBytes + 5 * 4) * kMsPerByte;
// 100 ms before each block, 300 ms after the settings and 500 ms after the others.
constexpr double kUploadPausesMs = 5 * 100 + 300 + 4 * 500;
// The 5-byte request and the 27-byte reply.
constexpr double kPollWireMs = (5 + 27) * kMsPerByte;
// Begin (5 bytes), header (69) and 62 blocks (1,029 each), each answered by a
// 4-byte status reply.
constexpr double kFirmwareWireMs = (5 + 69 + 62 * 1029 + 64 * 4) * kMsPerByte;
// 200 ms after the begin and after the header, 10 + 10 ms per block.
constexpr double kFirmwarePausesMs = 200 + 200 + 62 * 20;

unitsim::UnitSim& PacedUnit() {
    static unitsim::UnitSim* unit = [] {
        unitsim::Options options;
        options.pace = true;
        options.patternImages = true;
        auto* sim = new unitsim::UnitSim(options);
        if (!sim->Start()) std::abort();
        setenv("TARNWICK_COM1", sim->DevicePath(), 1);
        gComPortNumber = 1;
        if (!OpenPort()) std::abort();
        return sim;
    }();
    return *unit;
}

double ElapsedMs(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long ThreadWaits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

void ReportRatio(benchmark::State& state, double totalMs, double referenceMs) {
    double perRun = totalMs / static_cast<double>(state.iterations());
    state.counters["ms"] = perRun;
    state.counters["reference_ms"] = referenceMs;
    state.counters["ratio"] = perRun / referenceMs;
}

void BM_FullDownload(benchmark::State& state) {
    PacedUnit();
    double totalMs = 0;
    for (auto _ : state) {
        gConnected = 1;
        auto start = std::chrono::steady_clock::now();
        DownloadAllBlocks();
        totalMs += ElapsedMs(start);
        if (!gConnected) state.SkipWithError("the download failed");
    }
    ReportRatio(state, totalMs, kDownloadWireMs + kDownloadPausesMs);
}

void BM_FullUpload(benchmark::State& state) {
    PacedUnit();
    StoreStartupValues();
    double totalMs = 0;
    for (auto _ : state) {
        InvalidateSentSums();
        auto start = std::chrono::steady_clock::now();
        UploadChangedBlocks();
        totalMs += ElapsedMs(start);
        if (gSensorsSentSum != gSensorsSum) state.SkipWithError("the upload failed");
    }
    ReportRatio(state, totalMs, kUploadWireMs + kUploadPausesMs);
}

void BM_LivePoll(benchmark::State& state) {
    PacedUnit();
    double totalMs = 0;
    long waits = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        long before = ThreadWaits();
        if (!SendCommand(CMD_READ_LIVE, 0) || !ReceiveReply(sizeof(LiveFrame))) state.SkipWithError("a poll failed");
        waits += ThreadWaits() - before;
        totalMs += ElapsedMs(start);
    }
    ReportRatio(state, totalMs, kPollWireMs);
    state.counters["waits_per_poll"] = static_cast<double>(waits) / static_cast<double>(state.iterations());
}

std::string sFirmwarePath;
bool sFirmwareComplete;

// A 64,000-byte firmware file: 62 whole blocks after its header.
void WriteFirmwareFile() {
    sFirmwarePath = (std::filesystem::temp_directory_path() / "tarnwick-bench.frw").string();
    std::string bytes(64000, '\0');
    for (size_t k = 0; k < bytes.size(); k++) bytes[k] = static_cast<char>(k * 131 + 7);
    std::ofstream(sFirmwarePath, std::ios::binary) << bytes;
    gChooseFirmwareFileHook = [](char* path, int size) {
        std::snprintf(path, static_cast<size_t>(size), "%s", sFirmwarePath.c_str());
        return 1;
    };
    gMessageBoxHook = [](const char* text, const char*) {
        sFirmwareComplete = std::strcmp(text, "Update complete!") == 0;
    };
}

// As the firmware command runs it: the long timeouts around the update, then the
// port closed and the normal ones back (the port is opened again for the others).
void BM_FirmwareUpdate(benchmark::State& state) {
    PacedUnit();
    WriteFirmwareFile();
    double totalMs = 0;
    for (auto _ : state) {
        gCommTimeouts = COMM_TIMEOUTS_FIRMWARE;
        sFirmwareComplete = false;
        auto start = std::chrono::steady_clock::now();
        UpdateFirmware();
        totalMs += ElapsedMs(start);
        ClosePort();
        gCommTimeouts = COMM_TIMEOUTS_NORMAL;
        if (!sFirmwareComplete) state.SkipWithError("the update failed");
    }
    OpenPort();
    std::filesystem::remove(sFirmwarePath);
    ReportRatio(state, totalMs, kFirmwareWireMs + kFirmwarePausesMs);
}

BENCHMARK(BM_FullDownload)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullUpload)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LivePoll)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirmwareUpdate)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
