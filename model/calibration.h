// The calibration model: the settings block, the four maps and the sensors block,
// exactly as the unit holds them in its memory, and the operations that derive one
// field from others.
#pragma once

#include <cstddef>
#include <cstdint>

// One switched output's settings (25 words). Field names are the profile key
// suffixes (SW_A_MODE ...); the lower-case words are derived counts.
struct SwitchOutput {
    int16_t MODE;
    int16_t RPM;
    int16_t RPM1;
    int16_t RPM2;
    int16_t SPD;
    int16_t SPD1;
    int16_t SPD2;
    int16_t MAP;
    int16_t MAP1;
    int16_t MAP2;
    int16_t map1Raw;
    int16_t map2Raw;
    int16_t THR;
    int16_t THR1;
    int16_t THR2;
    int16_t thr1Raw;
    int16_t thr2Raw;
    int16_t IAT;
    int16_t IAT1;
    int16_t IAT2;
    int16_t iat1Raw;
    int16_t iat2Raw;
    int16_t reserved[3];
};

// The settings block (164 words); also the unit's header block. Upper-case names
// are the profile keys of their words.
struct HeaderBlock {
    int16_t EMULATE_MAF;
    int16_t REV2x;
    int16_t MAP_05V;
    int16_t MAP_00V;
    int16_t MAP_LO;
    int16_t MAP_HI;
    int16_t MAP_UNITS;
    int16_t MAP_FILTER;
    int16_t THROTTLE_LO;
    int16_t THROTTLE_HI;
    int16_t MAF_LO;
    int16_t MAF_HI;
    int16_t AFR_0V;
    int16_t AFR_5V;
    int16_t ACC_FACTOR;
    int16_t ACC_DECAY;
    int16_t ACC_TRESHOLD;
    int16_t ACC_MAX;
    int16_t FLM_LOAD;
    int16_t EXTERNALTS;
    int16_t REV_DIV;
    int16_t SPD_DIV;
    int16_t REV2x_RPMON;
    int16_t REV2x_RPMOFF;
    int16_t REV2x_FUELCORR;
    int16_t REV2x_OFFSPEED;
    int16_t REV2x_OFFTHROTTLE;
    int16_t reserved1[5];
    int16_t ACC_ENABLE;
    int16_t O2FB;
    int16_t O2FB_Target;
    int16_t O2FB_MaxCorr;
    int16_t O2FB_MaxLoad;
    int16_t o2fbMaxLoadRaw;
    int16_t O2FB_Gain;
    int16_t MAP_BAR_LO;
    int16_t MAP_BAR_HI;
    int16_t MAF_INVERT;
    int16_t TPS_INVERT;
    int16_t METH_MODE;
    int16_t METH_BAR_LO;
    int16_t METH_BAR_HI;
    int16_t methBarLoRaw;
    int16_t methBarHiRaw;
    int16_t METH_FADE_IN;
    int16_t METH_FADE_OUT;
    int16_t ACC_DFACTOR;
    int16_t EXTERNALKS;
    int16_t KNOCKFUEL;
    int16_t reserved2[7];
    int16_t SW_A_NAME;
    int16_t SW_B_NAME;
    int16_t SW_C_NAME;
    int16_t SW_D_NAME;
    SwitchOutput switchOutputs[4];
};

constexpr int IAT_POINTS = 33;
constexpr int KNOCK_POINTS = 21;
constexpr int MAF_POINTS = 33;
constexpr int MAF_REVERSE_POINTS = 257;

// The sensors block: lookup curves. The MAF tables are unsigned.
struct SensorsBlock {
    int16_t iatCalibration[IAT_POINTS];
    int16_t reserved1;
    int16_t iatCorrection[IAT_POINTS];
    int16_t reserved2;
    int16_t knockCalibration[KNOCK_POINTS];
    int16_t reserved3[47];
    uint16_t mafCalibration[MAF_POINTS];
    int16_t reserved4;
    uint16_t mafReverse[MAF_REVERSE_POINTS];
    int16_t reserved5;
};

// The four maps: 24 load rows by 20 engine-speed columns, row-major, row 0 the
// lowest load, column c at 500 x (c + 1) rpm.
constexpr int MAP_ROWS = 24;
constexpr int MAP_COLS = 20;
constexpr int MAP_CELLS = MAP_ROWS * MAP_COLS;
typedef int16_t EMap[MAP_CELLS];
typedef int16_t FMap[MAP_CELLS];
typedef int16_t MethMap[MAP_CELLS];
typedef int16_t BoostMap[MAP_CELLS];

constexpr int HEADER_WORDS = 164;

static_assert(sizeof(SwitchOutput) == 50);
static_assert(offsetof(SwitchOutput, map1Raw) == 20);
static_assert(offsetof(SwitchOutput, THR) == 24);
static_assert(offsetof(SwitchOutput, IAT) == 34);
static_assert(offsetof(SwitchOutput, iat2Raw) == 42);
static_assert(offsetof(SwitchOutput, reserved) == 44);
static_assert(sizeof(HeaderBlock) == 328);
static_assert(offsetof(HeaderBlock, REV2x_OFFTHROTTLE) == 52);
static_assert(offsetof(HeaderBlock, reserved1) == 54);
static_assert(offsetof(HeaderBlock, ACC_ENABLE) == 64);
static_assert(offsetof(HeaderBlock, o2fbMaxLoadRaw) == 74);
static_assert(offsetof(HeaderBlock, MAP_BAR_LO) == 78);
static_assert(offsetof(HeaderBlock, methBarHiRaw) == 94);
static_assert(offsetof(HeaderBlock, KNOCKFUEL) == 104);
static_assert(offsetof(HeaderBlock, reserved2) == 106);
static_assert(offsetof(HeaderBlock, SW_A_NAME) == 120);
static_assert(offsetof(HeaderBlock, SW_D_NAME) == 126);
static_assert(offsetof(HeaderBlock, switchOutputs) == 128);
static_assert(sizeof(SensorsBlock) == 856);
static_assert(offsetof(SensorsBlock, iatCorrection) == 34 * 2);
static_assert(offsetof(SensorsBlock, knockCalibration) == 68 * 2);
static_assert(offsetof(SensorsBlock, mafCalibration) == 136 * 2);
static_assert(offsetof(SensorsBlock, mafReverse) == 170 * 2);
static_assert(offsetof(SensorsBlock, reserved5) == 427 * 2);
static_assert(sizeof(EMap) == 960);

extern HeaderBlock gHeader;
extern EMap gEMap;
extern FMap gFMap;
extern MethMap gMethMap;
extern BoostMap gBoostMap;
extern SensorsBlock gSensors;

// Word index (0..163) of a settings-block field, for tables that name fields.
#define HEADER_WORD(field) static_cast<int>(offsetof(HeaderBlock, field) / 2)

// Reads and writes a settings-block word by index; an index outside 0..163 reads 0
// and writes nothing.
int16_t GetHeaderWord(int index);
void SetHeaderWord(int index, int16_t value);

// The low 16 bits of a number, as every producer stores into a 16-bit word.
int16_t Low16(long long value);

// Stores the start-up values into an otherwise untouched (zeroed) model.
void StoreStartupValues();

// Clears all six tables to zero (the state before the start-up values).
void ClearCalibration();

int GetEMapCell(int row, int column);
void ComputeMapBarLimits();
void EnsureSettingDefaults();
void ComputeDerivedThresholds();
void BuildMafReverseTable();
