// The master side of a pseudo-terminal: the end a stand-in device speaks from, while
// the program opens the other end as a serial port.
//
// OpenPtyMaster creates a pseudo-terminal whose device end (the path in devicePath,
// for TARNWICK_COM<n>) is raw from the start and held open by the pty itself, so it
// survives the program opening and closing it any number of times, and keeps what
// was written to it until the program reads or purges it. PtyRead and PtyWrite wait
// at most their timeout (in microseconds; 0 does not wait): PtyRead gives the bytes
// it read (0 when none came), PtyWrite the bytes it wrote; both give -1 once the pty
// is closed or broken. PtyQueuedForDevice tells how many written bytes the program
// has not read yet. ClosePtyMaster unplugs: the program's end then reads and writes
// nothing, and the device path disappears.
//
// One thread reads a pty; writes from two threads may interleave.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

constexpr size_t PTY_PATH_SIZE = 64;

struct PtyMaster {
    int masterFd = -1;
    int deviceFd = -1;  // our own hold on the device end
    char devicePath[PTY_PATH_SIZE] = "";
};

int OpenPtyMaster(PtyMaster* pty);
int PtyRead(PtyMaster* pty, void* buffer, size_t size, int64_t timeoutUs);
int PtyWrite(PtyMaster* pty, const void* data, size_t size, int64_t timeoutUs);
int PtyQueuedForDevice(const PtyMaster* pty);
void ClosePtyMaster(PtyMaster* pty);

}  // namespace plat
