// Profile reading and writing; see profile.h.
#include "model/profile.h"

#include <cstring>

#include "model/block_sums.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "model/lenient_number.h"
#include "model/profile_releases.h"
#include "model/safe_write.h"
#include "model/setting_keys.h"
#include "model/text_reader.h"

namespace {

constexpr size_t TOKEN_SIZE = 1024;  // tokens up to 1023 characters; longer ones are cut

enum SectionKind { SECTION_CURVE_SIGNED, SECTION_CURVE_UNSIGNED, SECTION_MAP };

struct Section {
    const char* name;
    SectionKind kind;
    void* table;
    int count;
};

// The eight sections, in the order written and compared.
const Section kSections[] = {
    {"[MAF-Sensor-Calibration]", SECTION_CURVE_UNSIGNED, gSensors.mafCalibration, MAF_POINTS},
    {"[IAT-Sensor-Calibration]", SECTION_CURVE_SIGNED, gSensors.iatCalibration, IAT_POINTS},
    {"[IAT-Correction]", SECTION_CURVE_SIGNED, gSensors.iatCorrection, IAT_POINTS},
    {"[KNOCK-Sensor-Calibration]", SECTION_CURVE_SIGNED, gSensors.knockCalibration, KNOCK_POINTS},
    {"[MAP-2-MAF]", SECTION_MAP, gEMap, MAP_CELLS},
    {"[FUEL-CORRECTION]", SECTION_MAP, gFMap, MAP_CELLS},
    {"[METH-CORRECTION]", SECTION_MAP, gMethMap, MAP_CELLS},
    {"[BOOST-DUTY]", SECTION_MAP, gBoostMap, MAP_CELLS},
};

TextReader sReader;
char sToken[TOKEN_SIZE];

void StoreEntry(const Section& section, int index, int value) {
    if (section.kind == SECTION_CURVE_UNSIGNED)
        static_cast<uint16_t*>(section.table)[index] = static_cast<uint16_t>(value & 0xFFFF);
    else
        static_cast<int16_t*>(section.table)[index] = Low16(value);
}

// A curve body takes the next N tokens, whatever they are. When the file ends
// early, the remaining entries repeat the last value read; when it ends before the
// first, the table keeps its entries.
void ReadCurveBody(const Section& section) {
    int index = 0, last = 0;
    for (; index < section.count; index++) {
        if (ReadToken(&sReader, sToken, sizeof sToken) == 0) break;
        last = LenientInt(sToken);
        StoreEntry(section, index, last);
    }
    if (index == 0) return;
    for (; index < section.count; index++) StoreEntry(section, index, last);
}

// A map body takes 480 integers. Once a read finds no number, every remaining cell
// repeats the last number read, and the stopping character stays for the main loop;
// when no number was read at all, the map keeps its cells.
void ReadMapBody(const Section& section) {
    int index = 0, value = 0;
    for (; index < section.count; index++) {
        if (!ReadDecimal(&sReader, &value)) break;
        StoreEntry(section, index, value);
    }
    if (index == 0) return;
    for (; index < section.count; index++) StoreEntry(section, index, value);
}

void StoreKeyValue(const char* name, const char* valueText) {
    const SettingKey* key = FindReleaseKey(name);
    if (!key) return;
    if (key->encoding == KEY_VOLTS)
        SetHeaderWord(key->word, Low16(VoltsToRaw(static_cast<float>(LenientDouble(valueText)))));
    else
        SetHeaderWord(key->word, Low16(LenientInt(valueText)));
}

// A section the running release lacks is an unknown token.
void ReadSectionIfNamed(const char* name) {
    for (const Section& section : kSections) {
        if (std::strcmp(section.name, name) != 0) continue;
        if (!ReleaseHasSection(section.name)) return;
        if (section.kind == SECTION_MAP)
            ReadMapBody(section);
        else
            ReadCurveBody(section);
        return;
    }
}

void FinishProfileRead() {
    if (gHeader.REV2x_FUELCORR > 0) gHeader.REV2x_FUELCORR = -80;
    BuildMafReverseTable();
    if (gHeader.MAP_BAR_LO == 0) ComputeMapBarLimits();
}

// The tokens of the open reader over the model, then the rules that end every read.
void ReadOpenProfile() {
    while (ReadToken(&sReader, sToken, sizeof sToken) != 0) {
        char* colon = std::strchr(sToken, ':');
        if (colon) {
            *colon = '\0';
            StoreKeyValue(sToken, colon + 1);
        }
        ReadSectionIfNamed(sToken);
    }
    CloseTextReader(&sReader);
    FinishProfileRead();
}

void WriteSection(std::FILE* file, const Section& section) {
    std::fprintf(file, "\r\n%s\r\n", section.name);
    if (section.kind == SECTION_MAP) {
        const int16_t* cells = static_cast<const int16_t*>(section.table);
        for (int row = 0; row < MAP_ROWS; row++) {
            for (int col = 0; col < MAP_COLS; col++) std::fprintf(file, "%4d  ", cells[row * MAP_COLS + col]);
            std::fputs("\r\n", file);
        }
    } else {
        for (int i = 0; i < section.count; i++) {
            int value = section.kind == SECTION_CURVE_UNSIGNED ? static_cast<const uint16_t*>(section.table)[i]
                                                               : static_cast<const int16_t*>(section.table)[i];
            std::fprintf(file, "%d\r\n", value);
        }
    }
    std::fputs("[end]\r\n\r\n", file);
}

}  // namespace

int ReadProfile(const char* path) {
    InvalidateSentSums();
    if (!OpenTextReader(&sReader, path)) return 0;
    ReadOpenProfile();
    return 1;
}

void ReadProfileStream(std::FILE* file) {
    InvalidateSentSums();
    StartTextReader(&sReader, file);
    ReadOpenProfile();
}

void WriteIntKey(std::FILE* file, const char* key, int value) {
    std::fprintf(file, "%s:%d\r\n", key, value);
}

void WriteVoltKey(std::FILE* file, const char* key, int count) {
    std::fprintf(file, "%s:%0.3f\r\n", key, RawToVolts(count));
}

int WriteProfile(const char* path) {
    SafeWrite out;
    std::FILE* file = BeginSafeWrite(&out, path);
    if (!file) return 0;
    WriteProfileStream(file);
    return CommitSafeWrite(&out);
}

void WriteProfileStream(std::FILE* file) {
    for (int k = 0; k < WRITTEN_KEY_COUNT; k++) {
        const SettingKey& key = kSettingKeys[k];
        const char* name = ReleaseKeyName(k);
        if (!name) continue;
        if (key.encoding == KEY_VOLTS)
            WriteVoltKey(file, name, GetHeaderWord(key.word));
        else
            WriteIntKey(file, name, GetHeaderWord(key.word));
    }
    for (const Section& section : kSections)
        if (ReleaseHasSection(section.name)) WriteSection(file, section);
}
