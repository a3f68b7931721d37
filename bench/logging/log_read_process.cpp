// Reads one log text file into the log buffer and prints its record count: the
// reader as a process of its own, to set beside awk reading the same file. With
// --fill-only it reads nothing and only writes every record of the buffer once:
// what a fresh process pays for the buffer's memory, whatever fills it.
//
// A fresh process meets the 4.8 MB buffer untouched, and on this kind of virtual
// machine every first touch of a 4 KB page costs a fault of several microseconds:
// more than the reading itself. So the buffer is first advised to the kernel for
// large pages, as the program does once at start-up, which leaves a few hundred
// faults instead of 1,200; --small-pages leaves it as it is.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "logging/log_file.h"
#include "logging/log_records.h"
#include "platform/system/system.h"

int main(int argc, char** argv) {
    int first = argc > 1 && std::strcmp(argv[1], "--small-pages") == 0 ? 2 : 1;
    if (argc != first + 1) {
        std::fprintf(stderr, "usage: %s [--small-pages] FILE.log | --fill-only\n", argv[0]);
        return 2;
    }
    if (first == 1) plat::AdviseLargePages(gLogRecords, sizeof gLogRecords);
    if (std::strcmp(argv[first], "--fill-only") == 0) {
        for (int i = 0; i < LOG_CAPACITY; i++) gLogRecords[i].rpm = i;
        gLogCount = LOG_CAPACITY;
    } else {
        ReadLogFile(argv[first]);
    }
    std::printf("%d\n", gLogCount);
    return 0;
}
