// The master side of a pseudo-terminal; see pty.h.
#include "platform/serial/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/serial/raw_mode.h"

namespace plat {

namespace {

// Monotonic microseconds, so the deadlines in PtyRead and PtyWrite are unaffected by wall-clock
// changes.
int64_t NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Waits up to timeoutUs for the events; the events seen, 0 on timeout.
short WaitFor(int fd, short events, int64_t timeoutUs) {
    if (timeoutUs < 0) timeoutUs = 0;
    pollfd entry{fd, events, 0};
    // Splits microseconds into seconds and nanoseconds, e.g. 2500000 us gives 2 s and 500000000
    // ns.
    timespec limit{static_cast<time_t>(timeoutUs / 1000000), static_cast<long>(timeoutUs % 1000000) * 1000};
    int result = ppoll(&entry, 1, &limit, nullptr);
    // An interrupted wait counts as a timeout; any other failure reports POLLERR so callers see
    // neither POLLIN nor POLLOUT and give -1.
    if (result < 0) return errno == EINTR ? 0 : POLLERR;
    return result == 0 ? 0 : entry.revents;
}

int OpenDeviceEnd(PtyMaster* pty) {
    if (ptsname_r(pty->masterFd, pty->devicePath, sizeof pty->devicePath) != 0) return 0;
    pty->deviceFd = open(pty->devicePath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Needs masterFd already granted and unlocked; a failure here leaves deviceFd for
    // ClosePtyMaster to close.
    return pty->deviceFd >= 0 && MakeTerminalRaw(pty->deviceFd);
}

}  // namespace

int OpenPtyMaster(PtyMaster* pty) {
    *pty = PtyMaster{};
    pty->masterFd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (pty->masterFd < 0) return 0;
    fcntl(pty->masterFd, F_SETFD, FD_CLOEXEC);
    if (grantpt(pty->masterFd) == 0 && unlockpt(pty->masterFd) == 0 && OpenDeviceEnd(pty)) return 1;
    ClosePtyMaster(pty);
    return 0;
}

int PtyRead(PtyMaster* pty, void* buffer, size_t size, int64_t timeoutUs) {
    if (pty->masterFd < 0) return -1;
    int64_t end = NowUs() + timeoutUs;
    for (;;) {
        ssize_t got = read(pty->masterFd, buffer, size);
        if (got > 0) return static_cast<int>(got);
        if (got < 0 && errno == EINTR) continue;
        // A zero-byte read or any error but EAGAIN counts as closed or broken.
        if (got == 0 || errno != EAGAIN) return -1;
        int64_t left = end - NowUs();
        // With timeout 0 the read is tried once, then 0 is given.
        if (left <= 0) return 0;
        short events = WaitFor(pty->masterFd, POLLIN, left);
        if (events == 0) return 0;
        // A hang-up or error without data ends the read with -1.
        if (!(events & POLLIN)) return -1;
    }
}

int PtyWrite(PtyMaster* pty, const void* data, size_t size, int64_t timeoutUs) {
    if (pty->masterFd < 0) return -1;
    int64_t end = NowUs() + timeoutUs;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t put = write(pty->masterFd, bytes + done, size - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put == 0 || errno != EAGAIN) return -1;
        int64_t left = end - NowUs();
        // On timeout the bytes already written are still reported, so the result may be short of
        // size.
        if (left <= 0) break;
        short events = WaitFor(pty->masterFd, POLLOUT, left);
        if (events == 0) break;
        if (!(events & POLLOUT)) return -1;
    }
    return static_cast<int>(done);
}

int PtyQueuedForDevice(const PtyMaster* pty) {
    int queued = 0;
    // FIONREAD on the device end counts bytes the master wrote that the program has not read; a
    // failed query gives 0.
    if (pty->deviceFd < 0 || ioctl(pty->deviceFd, FIONREAD, &queued) != 0) return 0;
    return queued;
}

void ClosePtyMaster(PtyMaster* pty) {
    if (pty->deviceFd >= 0) close(pty->deviceFd);
    if (pty->masterFd >= 0) close(pty->masterFd);
    // Resetting to -1 makes a second close do nothing.
    pty->deviceFd = -1;
    pty->masterFd = -1;
}

}  // namespace plat
