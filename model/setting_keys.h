// The keyed words of the settings block: each profile key with its word and how its
// value is written, in the order the profile writer writes them.
#pragma once

enum KeyEncoding {
    KEY_INTEGER,  // the word as a signed decimal integer
    KEY_VOLTS,    // a count, written as volts with three decimals
};

struct SettingKey {
    const char* name;
    int word;          // index into the settings block, 0..163
    KeyEncoding encoding;
};

// The 111 written keys, in the order written.
constexpr int WRITTEN_KEY_COUNT = 111;
// All 113 keys the reader knows: the written ones, then MAP_LO and MAP_HI, which are
// read but never written.
constexpr int SETTING_KEY_COUNT = 113;

extern const SettingKey kSettingKeys[SETTING_KEY_COUNT];

// The key of that name (compared exactly), or nullptr.
const SettingKey* FindSettingKey(const char* name);
