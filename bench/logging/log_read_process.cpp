// Reads one log text file into the log buffer and prints its record count: the
// reader as a process of its own, to set beside awk reading the same file. With
// --fill-only it reads nothing and only writes every record of the buffer once:
// what a fresh process pays for the buffer's memory, whatever fills it.
#include <cstdio>
#include <cstring>

#include "logging/log_file.h"
#include "logging/log_records.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.log | --fill-only\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--fill-only") == 0) {
        for (int i = 0; i < LOG_CAPACITY; i++) gLogRecords[i].rpm = i;
        gLogCount = LOG_CAPACITY;
    } else {
        ReadLogFile(argv[1]);
    }
    std::printf("%d\n", gLogCount);
    return 0;
}
