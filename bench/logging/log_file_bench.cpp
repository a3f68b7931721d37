// Reading and writing a full 60,000-record log against awk on the same file,
// measured in the same run; the counter "x_awk" is awk's time over ours, how many
// times faster than awk we are.
// - Reading, process against process: a program that reads the file into the log
//   buffer against awk '{s+=$1} END {print s}', the one-line sum a user would write,
//   both started afresh from here (goal: x_awk at least 3). Beside them the same
//   program only writing every record of the buffer ("fill_ms"): the floor a fresh
//   process pays for the buffer's 4.3 MB before any parsing, and the reader in
//   process, where that memory is in place already ("in_process_ms").
// - Writing, in process, against awk summing every word of the file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "logging/log_file.h"
#include "logging/log_records.h"
#include "temp_dir.h"

namespace {

void FillFullLog() {
    for (int i = 0; i < LOG_CAPACITY; i++) {
        float f = static_cast<float>(i % 1000);
        gLogRecords[i] = {800 + i % 6500,
                          i % 240,
                          f * 0.002f - 0.8f,
                          f * 0.005f,
                          f * 0.004f,
                          f * 0.1f,
                          20 + i % 30,
                          10.0f + f * 0.01f,
                          f * 0.09f,
                          f * 0.05f,
                          0,
                          0,
                          f * 0.2f - 100.0f,
                          f * 0.004f,
                          i % 16,
                          i % 200,
                          f * 0.04f - 10.0f,
                          0,
                          0.0f,
                          0};
    }
    gLogCount = LOG_CAPACITY;
}

template <typename Work>
double SecondsOf(Work work, int repeats) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; i++) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

std::string sReaderProgram;  // log_read_process, beside this program

extern "C" char** environ;

// Starts the program with its output going to /dev/null and waits for it; the time
// from the start to its end.
double ProcessSeconds(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// The median of several runs of each, taken in turns so that a busy moment of the
// machine falls on both.
std::vector<double> MedianProcessSeconds(const std::vector<std::vector<std::string>>& commands) {
    std::vector<std::vector<double>> runs(commands.size());
    for (int i = 0; i < 15; i++)
        for (size_t c = 0; c < commands.size(); c++) runs[c].push_back(ProcessSeconds(commands[c]));
    std::vector<double> medians;
    for (std::vector<double>& r : runs) {
        std::nth_element(r.begin(), r.begin() + 7, r.end());
        medians.push_back(r[7]);
    }
    return medians;
}

// The least of several runs: what the work costs when the machine lets it run.
template <typename Work>
double LeastSecondsOf(Work work, int repeats) {
    double least = 1e9;
    for (int i = 0; i < repeats; i++) least = std::min(least, SecondsOf(work, 1));
    return least;
}

// The reference of the writer: awk reading the file and summing every word.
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
    std::vector<double> medians = MedianProcessSeconds(
        {{sReaderProgram, path}, {"awk", "{s+=$1} END {print s}", path}, {sReaderProgram, "--fill-only"}});
    state.counters["x_awk"] = medians[1] / medians[0];
    state.counters["process_ms"] = medians[0] * 1000.0;
    state.counters["awk_ms"] = medians[1] * 1000.0;
    state.counters["fill_ms"] = medians[2] * 1000.0;
    state.counters["in_process_ms"] = LeastSecondsOf([&] { ReadLogFile(path.c_str()); }, 15) * 1000.0;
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
int main(int argc, char** argv) {
    std::string self = argv[0];
    sReaderProgram = self.substr(0, self.find_last_of('/') + 1) + "log_read_process";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
