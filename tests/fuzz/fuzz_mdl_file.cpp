// Any bytes as an outside data log: the reader must never crash or store past the
// buffer or a word field, and the log it leaves must write out as a log text file.
#include <cstdio>
#include <string>

#include "fuzz_input_file.h"
#include "logging/log_file.h"
#include "logging/log_records.h"
#include "logging/mdl_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadMdlFile(WriteFuzzInput("tarnwick-fuzz-mdl", data, size));
    if (gLogCount < 0 || gLogCount > LOG_CAPACITY) __builtin_trap();
    std::string written = FuzzInputPath("tarnwick-fuzz-mdl") + ".out";
    WriteLogFile(written.c_str());
    std::remove(written.c_str());
    return 0;
}
