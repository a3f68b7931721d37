// Any bytes as a profile, read and written by every release: the reader must never
// crash or store past a buffer, and the writer must write whatever model the reader
// left.
#include <cstdio>
#include <string>

#include "fuzz_input_file.h"
#include "model/calibration.h"
#include "model/profile.h"
#include "model/release.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = WriteFuzzInput("tarnwick-fuzz-profile", data, size);
    std::string written = FuzzInputPath("tarnwick-fuzz-profile") + ".out";
    for (int release = 0; release < RELEASE_COUNT; release++) {
        gRelease = static_cast<Release>(release);
        ClearCalibration();
        StoreStartupValues();
        ReadProfile(path.c_str());
        WriteProfile(written.c_str());
        std::remove(written.c_str());
    }
    gRelease = RELEASE_601;
    return 0;
}
