// Any bytes as a profile, read from memory by every release: the reader must never
// crash or store past a buffer, and what the writer then writes must read back,
// into a fresh model, as the same model, and write again as the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calibration.h"
#include "model/profile.h"
#include "model/profile_releases.h"
#include "model/release.h"
#include "model/setting_keys.h"

namespace {

// A written profile: at most 111 key lines, 153 curve points and 1,920 map cells of
// a few characters each, well under the room given.
struct Written {
    char text[1 << 18];
    size_t size;
};

// The whole model as the writer writes it, into memory.
void WriteProfileText(Written* out) {
    std::FILE* file = fmemopen(out->text, sizeof out->text, "wb");
    if (!file) std::abort();
    std::setvbuf(file, nullptr, _IONBF, 0);
    WriteProfileStream(file);
    long size = std::ftell(file);
    std::fclose(file);
    if (size < 0 || static_cast<size_t>(size) >= sizeof out->text) std::abort();
    out->size = static_cast<size_t>(size);
}

void ReadProfileText(const void* text, size_t size) {
    std::FILE* in = fmemopen(const_cast<void*>(text), size, "rb");
    if (!in) std::abort();
    std::setvbuf(in, nullptr, _IONBF, 0);
    ReadProfileStream(in);
}

struct Model {
    HeaderBlock header;
    EMap emap;
    FMap fmap;
    MethMap methMap;
    BoostMap boostMap;
    SensorsBlock sensors;
};

Model TakeModel() {
    Model m;
    m.header = gHeader;
    std::memcpy(m.emap, gEMap, sizeof m.emap);
    std::memcpy(m.fmap, gFMap, sizeof m.fmap);
    std::memcpy(m.methMap, gMethMap, sizeof m.methMap);
    std::memcpy(m.boostMap, gBoostMap, sizeof m.boostMap);
    m.sensors = gSensors;
    return m;
}

bool SameTable(const void* a, const void* b, size_t size, const char* section) {
    return !ReleaseHasSection(section) || std::memcmp(a, b, size) == 0;
}

// What the running release's format holds: its written keys' words and its
// sections, and the reverse MAF table that every read rebuilds from the MAF
// calibration. The derived and reserved words are in no profile, nor are the keys
// and sections the release lacks: the fresh model keeps its own there.
bool SameInFormat(const Model& a, const Model& b) {
    for (int k = 0; k < WRITTEN_KEY_COUNT; k++) {
        if (!ReleaseKeyName(k)) continue;
        size_t at = 2 * static_cast<size_t>(kSettingKeys[k].word);
        if (std::memcmp(reinterpret_cast<const char*>(&a.header) + at, reinterpret_cast<const char*>(&b.header) + at,
                        2) != 0)
            return false;
    }
    return SameTable(a.emap, b.emap, sizeof a.emap, "[MAP-2-MAF]") &&
           SameTable(a.fmap, b.fmap, sizeof a.fmap, "[FUEL-CORRECTION]") &&
           SameTable(a.methMap, b.methMap, sizeof a.methMap, "[METH-CORRECTION]") &&
           SameTable(a.boostMap, b.boostMap, sizeof a.boostMap, "[BOOST-DUTY]") &&
           SameTable(a.sensors.mafCalibration, b.sensors.mafCalibration, sizeof a.sensors.mafCalibration,
                     "[MAF-Sensor-Calibration]") &&
           SameTable(a.sensors.iatCalibration, b.sensors.iatCalibration, sizeof a.sensors.iatCalibration,
                     "[IAT-Sensor-Calibration]") &&
           SameTable(a.sensors.iatCorrection, b.sensors.iatCorrection, sizeof a.sensors.iatCorrection,
                     "[IAT-Correction]") &&
           SameTable(a.sensors.knockCalibration, b.sensors.knockCalibration, sizeof a.sensors.knockCalibration,
                     "[KNOCK-Sensor-Calibration]") &&
           std::memcmp(a.sensors.mafReverse, b.sensors.mafReverse, sizeof a.sensors.mafReverse) == 0;
}

Written sFirst, sSecond;

}  // namespace

// One release reads each input, picked by its length: as the fuzzer grows and
// shrinks its inputs every release reads every kind of text, at a fifth of the cost
// of reading each input five times.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gRelease = static_cast<Release>(size % RELEASE_COUNT);
    ClearCalibration();
    StoreStartupValues();
    ReadProfileText(data, size);
    Model read = TakeModel();
    WriteProfileText(&sFirst);

    // A fresh model but for MAP_LO and MAP_HI: the reader derives the bar limits from
    // them when MAP_BAR_LO reads as 0, and they are read but never written.
    ClearCalibration();
    gHeader.MAP_LO = read.header.MAP_LO;
    gHeader.MAP_HI = read.header.MAP_HI;
    ReadProfileText(sFirst.text, sFirst.size);
    if (!SameInFormat(read, TakeModel())) std::abort();
    WriteProfileText(&sSecond);
    if (sSecond.size != sFirst.size || std::memcmp(sSecond.text, sFirst.text, sFirst.size) != 0) std::abort();
    gRelease = RELEASE_601;
    return 0;
}
