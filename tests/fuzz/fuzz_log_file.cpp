// Any bytes as a log text file: the reader must never crash or store past the
// buffer or a word field, and the writer must write whatever log the reader left.
#include <cstdio>
#include <string>

#include "fuzz_input_file.h"
#include "logging/log_file.h"
#include "logging/log_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadLogFile(WriteFuzzInput("tarnwick-fuzz-log", data, size));
    if (gLogCount < 0 || gLogCount > LOG_CAPACITY) __builtin_trap();
    std::string written = FuzzInputPath("tarnwick-fuzz-log") + ".out";
    WriteLogFile(written.c_str());
    std::remove(written.c_str());
    return 0;
}
