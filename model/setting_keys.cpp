// The table of profile keys; see setting_keys.h.
#include "model/setting_keys.h"

#include <cstring>

#include "model/calibration.h"

namespace {

// The word of one field of switch output `output`: the outputs start at switchOutputs' word and
// take 25 words each, and the field's byte offset halved is its word within the output. For output
// 2 and a field at byte offset 6 that is HEADER_WORD(switchOutputs) + 50 + 3.
constexpr int SwitchWord(int output, size_t fieldOffset) {
    return HEADER_WORD(switchOutputs) + output * 25 + static_cast<int>(fieldOffset / 2);
}

}  // namespace

#define KEY(field) {#field, HEADER_WORD(field), KEY_INTEGER}
#define VOLT_KEY(field) {#field, HEADER_WORD(field), KEY_VOLTS}
// Pastes the letter and the field name into the key's name: SW(B, 1, RPM1) is named "SW_B_RPM1"
// and reads the RPM1 word of output 1.
#define SW(letter, index, field) {"SW_" #letter "_" #field, SwitchWord(index, offsetof(SwitchOutput, field)), KEY_INTEGER}
// The IAT keys come before the THR keys here, unlike the record's word order.
#define SWITCH_KEYS(letter, index)                                                              \
    SW(letter, index, MODE), SW(letter, index, RPM), SW(letter, index, RPM1), SW(letter, index, RPM2), \
    SW(letter, index, SPD), SW(letter, index, SPD1), SW(letter, index, SPD2),                    \
    SW(letter, index, MAP), SW(letter, index, MAP1), SW(letter, index, MAP2),                    \
    SW(letter, index, IAT), SW(letter, index, IAT1), SW(letter, index, IAT2),                    \
    SW(letter, index, THR), SW(letter, index, THR1), SW(letter, index, THR2)

// 43 single keys, 16 for each of the four switches and the four switch names make the 111 written
// keys; MAP_LO and MAP_HI come last, so a writer that stops at WRITTEN_KEY_COUNT leaves them out.
const SettingKey kSettingKeys[SETTING_KEY_COUNT] = {
    KEY(EMULATE_MAF), KEY(EXTERNALTS), KEY(EXTERNALKS), KEY(KNOCKFUEL), KEY(MAF_INVERT), KEY(TPS_INVERT),
    VOLT_KEY(MAP_00V), VOLT_KEY(MAP_05V),
    KEY(MAP_BAR_LO), KEY(MAP_BAR_HI), KEY(MAP_UNITS), KEY(MAP_FILTER),
    VOLT_KEY(MAF_LO), VOLT_KEY(MAF_HI),
    KEY(AFR_0V), KEY(AFR_5V), KEY(ACC_ENABLE), KEY(ACC_FACTOR), KEY(ACC_DFACTOR), KEY(ACC_DECAY),
    KEY(ACC_TRESHOLD), KEY(ACC_MAX),
    VOLT_KEY(THROTTLE_LO), VOLT_KEY(THROTTLE_HI),
    KEY(FLM_LOAD), KEY(REV_DIV), KEY(SPD_DIV), KEY(REV2x), KEY(REV2x_RPMON), KEY(REV2x_RPMOFF),
    KEY(REV2x_FUELCORR), KEY(REV2x_OFFSPEED), KEY(REV2x_OFFTHROTTLE),
    KEY(O2FB), KEY(O2FB_Target), KEY(O2FB_MaxCorr), KEY(O2FB_MaxLoad), KEY(O2FB_Gain),
    KEY(METH_MODE), KEY(METH_BAR_LO), KEY(METH_BAR_HI), KEY(METH_FADE_IN), KEY(METH_FADE_OUT),
    SWITCH_KEYS(A, 0), SWITCH_KEYS(B, 1), SWITCH_KEYS(C, 2), SWITCH_KEYS(D, 3),
    KEY(SW_A_NAME), KEY(SW_B_NAME), KEY(SW_C_NAME), KEY(SW_D_NAME),
    VOLT_KEY(MAP_LO), VOLT_KEY(MAP_HI),
};

// A linear search over all 113 keys; the first exact, case-sensitive match wins.
const SettingKey* FindSettingKey(const char* name) {
    for (const SettingKey& key : kSettingKeys)
        if (std::strcmp(key.name, name) == 0) return &key;
    return nullptr;
}
