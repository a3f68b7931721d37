// Any bytes as a profile: the reader must never crash or store past a buffer, and
// the writer must write whatever model the reader left.
#include <cstdio>
#include <string>

#include "fuzz_input_file.h"
#include "model/calibration.h"
#include "model/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClearCalibration();
    StoreStartupValues();
    ReadProfile(WriteFuzzInput("tarnwick-fuzz-profile", data, size));
    std::string written = FuzzInputPath("tarnwick-fuzz-profile") + ".out";
    WriteProfile(written.c_str());
    std::remove(written.c_str());
    return 0;
}
