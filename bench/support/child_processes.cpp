// Starting probes and the virtual X server; see child_processes.h.
#include "child_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// The process environment, which ChangedEnvironment starts from.
extern char** environ;

namespace {

// Filled on the first StartProbe from /proc/self/exe. It stays "" if readlink fails.
std::string sSelf;  // this program's path

// The environment with the variables set (or replaced), as "NAME=value" entries.
std::vector<std::string> ChangedEnvironment(const std::vector<std::pair<std::string, std::string>>& env) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // Entries are matched on the "NAME=" prefix. With env {{"A", "1"}}, "A=0" is dropped but
        // "AB=2" is kept, and "A=1" is appended after all the kept entries.
        for (const auto& [name, value] : env) replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced) entries.push_back(entry);
    }
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into the strings, so they stay valid only while that vector lives unchanged.
// The trailing null ends the list as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// args is taken by value so Pointers can take its mutable data. Returns -1 when the spawn fails.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env, int childFd,
            int writeEnd) {
    std::vector<std::string> entries = ChangedEnvironment(env);
    std::vector<char*> argv = Pointers(args), envp = Pointers(entries);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe ends are close-on-exec, but the dup2 copy at childFd is not, so only that
    // descriptor reaches the child.
    if (writeEnd >= 0) posix_spawn_file_actions_adddup2(&actions, writeEnd, childFd);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void StopXServer();

XServer StartXServer() {
    XServer server;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return server;
    const int childFd = 9;
    // With -displayfd, Xvfb picks a free display and writes its number and a newline to descriptor
    // 9.
    server.pid = Spawn(
        {"Xvfb", "-displayfd", std::to_string(childFd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
        {}, childFd, fds[1]);
    // Closing our write end lets the read see end of file once the server has exited.
    close(fds[1]);
    Probe reader{server.pid, fds[0]};
    // The 10 s timeout applies to each byte. An empty answer means the server gave no number.
    std::string number = server.pid > 0 ? ReadReportLine(reader, 10000) : "";
    close(fds[0]);
    if (number.empty()) {
        if (server.pid > 0) kill(server.pid, SIGTERM);
        server.pid = -1;
        return server;
    }
    server.display = ":" + number;
    // The exit handler is registered only once a server is actually running.
    std::atexit(StopXServer);
    return server;
}

XServer& Shared() {
    // A function-local static, so the server is started on the first call only.
    static XServer server = StartXServer();
    return server;
}

void StopXServer() {
    XServer& server = Shared();
    if (server.pid <= 0) return;
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    server.pid = -1;
}

}  // namespace

Probe StartProbe(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env) {
    if (sSelf.empty()) {
        char path[4096];
        // readlink doesn't add a terminator, so the string is built from the returned length n.
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        sSelf = n > 0 ? std::string(path, static_cast<size_t>(n)) : "";
    }
    std::vector<std::string> all = {sSelf};
    all.insert(all.end(), args.begin(), args.end());
    return StartProgram(all, env, PROBE_REPORT_FD);
}

Probe StartProgram(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
                   int childFd) {
    Probe probe;
    int fds[2];
    // If the pipe can't be made, pid and report both stay -1.
    if (pipe2(fds, O_CLOEXEC) != 0) return probe;
    probe.pid = Spawn(args, env, childFd, fds[1]);
    close(fds[1]);
    // The probe owns the read end, and WaitForProbe closes it.
    probe.report = fds[0];
    return probe;
}

std::string ReadReportLine(const Probe& probe, int timeoutMs) {
    std::string line;
    char c = 0;
    while (true) {
        pollfd p{probe.report, POLLIN, 0};
        // A timeout or poll error gives "", dropping any partial line.
        if (poll(&p, 1, timeoutMs) <= 0) return "";
        // End of file returns whatever part of the line has arrived.
        if (read(probe.report, &c, 1) != 1) return line;
        if (c == '\n') return line;
        line += c;
    }
}

int WaitForProbe(Probe* probe) {
    // The pipe is closed before waiting, so a probe still writing fails its write instead of
    // blocking on a full pipe.
    if (probe->report >= 0) close(probe->report);
    probe->report = -1;
    int status = 0;
    if (probe->pid <= 0 || waitpid(probe->pid, &status, 0) != probe->pid) return -1;
    probe->pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double ProcessCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold blanks.
    size_t close = text.rfind(')');
    // A process that is gone leaves the text empty, so no ')' is found.
    if (close == std::string::npos) return -1;
    // Skipping ") " makes the first token the state, field 3. utime and stime are fields 14 and
    // 15, in clock ticks: 250 + 50 ticks at 100 per second give 3.0 s.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) utime = std::atol(field.c_str());
        if (k == 15) stime = std::atol(field.c_str());
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ProcessRunSeconds(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    // Fails when the process or its /proc entry no longer exists.
    if (error) return -1;
    double seconds = 0;
    for (const std::filesystem::directory_entry& task : tasks) {
        std::ifstream file(task.path() / "schedstat");
        long long nanoseconds = 0;
        // The first number in schedstat is the thread's time on the CPU in nanoseconds.
        if (file >> nanoseconds) seconds += static_cast<double>(nanoseconds) * 1e-9;
    }
    return seconds;
}

const XServer& SharedXServer() {
    return Shared();
}
