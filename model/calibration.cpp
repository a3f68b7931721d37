// The calibration model's tables, start-up values and derived words.
#include "model/calibration.h"

#include <cstring>

#include "model/conversions.h"

// As globals they start all zero, the same state ClearCalibration restores.
HeaderBlock gHeader;
EMap gEMap;
FMap gFMap;
MethMap gMethMap;
BoostMap gBoostMap;
SensorsBlock gSensors;

// Keeps the low 16 bits and reads them as signed, so 40000 becomes -25536 and -1 stays -1.
int16_t Low16(long long value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

// Words are copied rather than aliased: the block is a struct of named fields.
int16_t GetHeaderWord(int index) {
    // Word k is bytes 2k and 2k + 1 of the block. The static_asserts in calibration.h pin the
    // layout, so HEADER_WORD(field) and this index name the same word.
    if (index < 0 || index >= HEADER_WORDS) return 0;
    int16_t value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&gHeader) + 2 * index, 2);
    return value;
}

void SetHeaderWord(int index, int16_t value) {
    if (index < 0 || index >= HEADER_WORDS) return;
    std::memcpy(reinterpret_cast<unsigned char*>(&gHeader) + 2 * index, &value, 2);
}

void ClearCalibration() {
    std::memset(&gHeader, 0, sizeof gHeader);
    std::memset(gEMap, 0, sizeof gEMap);
    std::memset(gFMap, 0, sizeof gFMap);
    std::memset(gMethMap, 0, sizeof gMethMap);
    std::memset(gBoostMap, 0, sizeof gBoostMap);
    std::memset(&gSensors, 0, sizeof gSensors);
}

// The volts are single-precision constants, as the start-up sequence gives them.
void StoreStartupValues() {
    // VoltsToRaw adds 0.5 to volts x 819 and truncates. 1.25 V gives 1024 and 0.7 V gives 573, so
    // MAP_00V stays above MAP_05V and RawToBar has a slope.
    gHeader.MAP_00V = Low16(VoltsToRaw(1.25f));
    gHeader.MAP_05V = Low16(VoltsToRaw(0.7f));
    gHeader.MAP_LO = Low16(VoltsToRaw(0.5f));
    gHeader.MAP_HI = Low16(VoltsToRaw(3.3f));
    gHeader.MAP_UNITS = 1;
    gHeader.THROTTLE_LO = Low16(VoltsToRaw(0.5f));
    gHeader.THROTTLE_HI = Low16(VoltsToRaw(4.5f));
    gHeader.MAF_LO = Low16(VoltsToRaw(0.2f));
    gHeader.MAF_HI = Low16(VoltsToRaw(5.0f));
}

// Row-major: row 2, column 3 is cell 2 x 20 + 3 = 43.
int GetEMapCell(int row, int column) {
    return gEMap[row * MAP_COLS + column];
}

// With MAP_00V equal to MAP_05V, RawToBar reads 0.0 bar for every count, so both
// limits become 0.
void ComputeMapBarLimits() {
    // Hundredths of a bar, truncated toward zero. With the start-up values, MAP_LO 410 reads (410
    // - 573) / (1024 - 573) x 0.5 - 0.5 = -0.6807 bar, stored as -68.
    gHeader.MAP_BAR_LO = Low16(TruncateToInt(RawToBar(gHeader.MAP_LO) * 100));
    gHeader.MAP_BAR_HI = Low16(TruncateToInt(RawToBar(gHeader.MAP_HI) * 100));
}

void EnsureSettingDefaults() {
    // Zero stands for unset, so a stored 0 is replaced as well. A zero MAP_BAR_LO recomputes
    // MAP_BAR_HI too.
    if (gHeader.O2FB_Target == 0) gHeader.O2FB_Target = 1400;
    if (gHeader.MAP_BAR_LO == 0) ComputeMapBarLimits();
}

// The raw counts come from the current MAP, throttle and IAT calibration, so they must be
// recomputed after any of those change.
void ComputeDerivedThresholds() {
    for (SwitchOutput& out : gHeader.switchOutputs) {
        out.map1Raw = Low16(BarToRaw(out.MAP1));
        out.map2Raw = Low16(BarToRaw(out.MAP2));
        out.thr1Raw = Low16(ThrottlePercentToRaw(out.THR1));
        out.thr2Raw = Low16(ThrottlePercentToRaw(out.THR2));
        out.iat1Raw = Low16(IatCelsiusToRaw(out.IAT1));
        out.iat2Raw = Low16(IatCelsiusToRaw(out.IAT2));
    }
    gHeader.methBarLoRaw = Low16(BarToRaw(gHeader.METH_BAR_LO));
    gHeader.methBarHiRaw = Low16(BarToRaw(gHeader.METH_BAR_HI));
}

// Entry k is the count for flow 128 x k, searched in mafCalibration. A flow outside the calibrated
// range stores 4096. MafFlowToRaw interpolates this table, so it must be rebuilt after
// mafCalibration changes.
void BuildMafReverseTable() {
    for (int k = 0; k < MAF_REVERSE_POINTS; k++)
        gSensors.mafReverse[k] = static_cast<uint16_t>(MafFlowToRawSearch(128 * k));
}
