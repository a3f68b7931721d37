// Processes the benchmarks start: this program again as a probe, another program,
// and a virtual X server (Xvfb) for measurements under a real window system; with
// the CPU time of a process read from /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// A probe: this program started again with the arguments, its environment changed
// by the given variables; it writes its report lines to the pipe at its descriptor
// 3 (PROBE_REPORT_FD).
constexpr int PROBE_REPORT_FD = 3;

struct Probe {
    pid_t pid = -1;
    int report = -1;  // the read end of its report pipe
};

Probe StartProbe(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env);
// Another program (args[0], looked up in PATH when it has no slash), its descriptor
// childFd (1: its standard output) the write end of the report pipe.
Probe StartProgram(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
                   int childFd);
// The next report line, without its line end; "" once the probe closed the pipe or
// after the timeout.
std::string ReadReportLine(const Probe& probe, int timeoutMs);
// Waits for the probe's end: its exit code, or -1 when it did not end normally.
int WaitForProbe(Probe* probe);

// The user and system CPU time a process has used so far, in seconds; -1 when it
// cannot be read.
double ProcessCpuSeconds(pid_t pid);
// The same to the nanosecond: the time every thread of the process has run so far,
// summed from the scheduler's account (/proc/PID/task/*/schedstat); -1 when it
// cannot be read. Threads that have ended are not counted.
double ProcessRunSeconds(pid_t pid);

// A virtual X server on a free display number.
struct XServer {
    pid_t pid = -1;
    std::string display;  // ":N"
};

// Starts one once (the display is "" when Xvfb cannot be started) and ends it at exit.
const XServer& SharedXServer();
