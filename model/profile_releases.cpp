// Profile keys and sections of each release; see profile_releases.h.
#include "model/profile_releases.h"

#include <cstring>
#include <iterator>

namespace {

const KeyRename kRenamed403[] = {
    {"EXTERNALTS", "IATType"}, {"EXTERNALKS", "KNOCK_TYPE"}, {"KNOCKFUEL", "KNOCK_ENRICH"}};
const KeyRename kRenamed301[] = {{"EXTERNALTS", "IATCEnable"}};

const KeySpan kLacking403[] = {{"SW_A_NAME", "SW_D_NAME"}};
const KeySpan kLacking301[] = {{"EXTERNALKS", "KNOCKFUEL"}, {"ACC_DFACTOR", "ACC_DFACTOR"}, {"SW_A_NAME", "SW_D_NAME"}};
// Outputs C and D: their sixteen keys each, SW_C_MODE .. SW_D_THR2 in the written order.
const KeySpan kLacking206[] = {{"EXTERNALKS", "KNOCKFUEL"},
                               {"ACC_DFACTOR", "ACC_DFACTOR"},
                               {"METH_MODE", "METH_FADE_OUT"},
                               {"SW_C_MODE", "SW_D_THR2"},
                               {"SW_A_NAME", "SW_D_NAME"}};

const char* const kSections503[] = {"[BOOST-DUTY]"};
const char* const kSections301[] = {"[BOOST-DUTY]", "[KNOCK-Sensor-Calibration]"};
const char* const kSections206[] = {"[BOOST-DUTY]", "[KNOCK-Sensor-Calibration]", "[METH-CORRECTION]"};

#define LIST(list) list, static_cast<int>(std::size(list))

int KeyIndex(const char* name) {
    for (int k = 0; k < SETTING_KEY_COUNT; k++)
        if (std::strcmp(kSettingKeys[k].name, name) == 0) return k;
    return -1;
}

bool Lacks(const ProfileRelease& release, int index) {
    for (int s = 0; s < release.lackingCount; s++) {
        int first = KeyIndex(release.lacking[s].first), last = KeyIndex(release.lacking[s].last);
        if (first >= 0 && index >= first && index <= last) return true;
    }
    return false;
}

const char* NameIn(const ProfileRelease& release, int index) {
    if (Lacks(release, index)) return nullptr;
    for (int r = 0; r < release.renamedCount; r++)
        if (std::strcmp(release.renamed[r].key, kSettingKeys[index].name) == 0) return release.renamed[r].name;
    return kSettingKeys[index].name;
}

// Each release's key names, worked out from its row once.
const char* const* KeyNamesNow() {
    static const char* names[RELEASE_COUNT][SETTING_KEY_COUNT];
    static bool built[RELEASE_COUNT];
    Release release = ReleaseRow();
    if (!built[release]) {
        for (int k = 0; k < SETTING_KEY_COUNT; k++) names[release][k] = NameIn(kProfileReleases[release], k);
        built[release] = true;
    }
    return names[release];
}

}  // namespace

const ProfileRelease kProfileReleases[RELEASE_COUNT] = {
    {nullptr, 0, nullptr, 0, nullptr, 0},                        // 6.01
    {nullptr, 0, nullptr, 0, LIST(kSections503)},                // 5.03
    {LIST(kRenamed403), LIST(kLacking403), LIST(kSections503)},  // 4.03
    {LIST(kRenamed301), LIST(kLacking301), LIST(kSections301)},  // 3.01
    {LIST(kRenamed301), LIST(kLacking206), LIST(kSections206)},  // 2.06
};

const char* ReleaseKeyName(int index) {
    return index >= 0 && index < SETTING_KEY_COUNT ? KeyNamesNow()[index] : nullptr;
}

const SettingKey* FindReleaseKey(const char* name) {
    const char* const* names = KeyNamesNow();
    for (int k = 0; k < SETTING_KEY_COUNT; k++)
        if (names[k] && std::strcmp(names[k], name) == 0) return &kSettingKeys[k];
    return nullptr;
}

int ReleaseHasSection(const char* section) {
    const ProfileRelease& release = kProfileReleases[ReleaseRow()];
    for (int s = 0; s < release.lackingSectionCount; s++)
        if (std::strcmp(release.lackingSections[s], section) == 0) return 0;
    return 1;
}
