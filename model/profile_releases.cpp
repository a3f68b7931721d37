// Profile keys and sections of each release; see profile_releases.h.
#include "model/profile_releases.h"

#include <cstring>

namespace {

// The 4.03 row's renames; each entry gives the name 4.03 uses for a kSettingKeys key.
const KeyRename kRenamed403[] = {
    {.key = "EXTERNALTS", .name = "IATType"},
    {.key = "EXTERNALKS", .name = "KNOCK_TYPE"},
    {.key = "KNOCKFUEL", .name = "KNOCK_ENRICH"},
};
// Shared by the 3.01 and 2.06 rows.
const KeyRename kRenamed301[] = {{.key = "EXTERNALTS", .name = "IATCEnable"}};

const KeySpan kLacking403[] = {{.first = "SW_A_NAME", .last = "SW_D_NAME"}};
// Each span covers every key from first to last in kSettingKeys order, so 3.01 lacks EXTERNALKS,
// KNOCKFUEL and every key between them.
const KeySpan kLacking301[] = {{.first = "EXTERNALKS", .last = "KNOCKFUEL"},
                               {.first = "ACC_DFACTOR", .last = "ACC_DFACTOR"},
                               {.first = "SW_A_NAME", .last = "SW_D_NAME"}};
// Outputs C and D: their sixteen keys each, SW_C_MODE .. SW_D_THR2 in the written order.
const KeySpan kLacking206[] = {{.first = "EXTERNALKS", .last = "KNOCKFUEL"},
                               {.first = "ACC_DFACTOR", .last = "ACC_DFACTOR"},
                               {.first = "METH_MODE", .last = "METH_FADE_OUT"},
                               {.first = "SW_C_MODE", .last = "SW_D_THR2"},
                               {.first = "SW_A_NAME", .last = "SW_D_NAME"}};

// The 4.03 row also points here, so 4.03 lacks the same section as 5.03.
const char* const kSections503[] = {"[BOOST-DUTY]"};
const char* const kSections301[] = {"[BOOST-DUTY]", "[KNOCK-Sensor-Calibration]"};
const char* const kSections206[] = {"[BOOST-DUTY]", "[KNOCK-Sensor-Calibration]", "[METH-CORRECTION]"};

// Linear search by exact name; -1 when no key has that name.
int KeyIndex(const char* name) {
    for (int k = 0; k < SETTING_KEY_COUNT; k++)
        if (std::strcmp(kSettingKeys[k].name, name) == 0) return k;
    return -1;
}

bool Lacks(const ProfileRelease& release, int index) {
    for (int s = 0; s < release.lackingCount; s++) {
        int first = KeyIndex(release.lacking[s].first), last = KeyIndex(release.lacking[s].last);
        // A first name that is not found gives -1 and skips the span. A last name that is not
        // found gives -1, and no index is at most -1, so that span matches nothing.
        if (first >= 0 && index >= first && index <= last) return true;
    }
    return false;
}

// A lacking key gets nullptr even when it also has a rename, because the span check comes first.
const char* NameIn(const ProfileRelease& release, int index) {
    if (Lacks(release, index)) return nullptr;
    for (int r = 0; r < release.renamedCount; r++)
        if (std::strcmp(release.renamed[r].key, kSettingKeys[index].name) == 0) return release.renamed[r].name;
    return kSettingKeys[index].name;
}

// Each release's key names, worked out from its row once.
const char* const* KeyNamesNow() {
    // Static arrays start zeroed, so each release's names are built on its first use and then
    // reused.
    static const char* names[RELEASE_COUNT][SETTING_KEY_COUNT];
    static bool built[RELEASE_COUNT];
    // ReleaseRow keeps the index inside the arrays even when gRelease is out of range.
    Release release = ReleaseRow();
    if (!built[release]) {
        for (int k = 0; k < SETTING_KEY_COUNT; k++) names[release][k] = NameIn(kProfileReleases[release], k);
        built[release] = true;
    }
    return names[release];
}

}  // namespace

// Rows follow the order of the Release enum, because ReleaseRow's value indexes this array
// directly.
const ProfileRelease kProfileReleases[RELEASE_COUNT] = {
    // 6.01
    {.renamed = nullptr,
     .renamedCount = 0,
     .lacking = nullptr,
     .lackingCount = 0,
     .lackingSections = nullptr,
     .lackingSectionCount = 0},
    // 5.03
    {.renamed = nullptr,
     .renamedCount = 0,
     .lacking = nullptr,
     .lackingCount = 0,
     .lackingSections = kSections503,
     .lackingSectionCount = RowCount(kSections503)},
    // 4.03
    {.renamed = kRenamed403,
     .renamedCount = RowCount(kRenamed403),
     .lacking = kLacking403,
     .lackingCount = RowCount(kLacking403),
     .lackingSections = kSections503,
     .lackingSectionCount = RowCount(kSections503)},
    // 3.01
    {.renamed = kRenamed301,
     .renamedCount = RowCount(kRenamed301),
     .lacking = kLacking301,
     .lackingCount = RowCount(kLacking301),
     .lackingSections = kSections301,
     .lackingSectionCount = RowCount(kSections301)},
    // 2.06
    {.renamed = kRenamed301,
     .renamedCount = RowCount(kRenamed301),
     .lacking = kLacking206,
     .lackingCount = RowCount(kLacking206),
     .lackingSections = kSections206,
     .lackingSectionCount = RowCount(kSections206)},
};

const char* ReleaseKeyName(int index) {
    // An index outside kSettingKeys gives nullptr, the same answer as for a lacking key.
    return index >= 0 && index < SETTING_KEY_COUNT ? KeyNamesNow()[index] : nullptr;
}

const SettingKey* FindReleaseKey(const char* name) {
    const char* const* names = KeyNamesNow();
    // Null entries, the lacking keys, are skipped, so a lacking key's name finds nothing.
    for (int k = 0; k < SETTING_KEY_COUNT; k++)
        if (names[k] && std::strcmp(names[k], name) == 0) return &kSettingKeys[k];
    return nullptr;
}

int ReleaseHasSection(const char* section) {
    const ProfileRelease& release = kProfileReleases[ReleaseRow()];
    // A section counts as present unless the row lists it; a row with no list has every section.
    for (int s = 0; s < release.lackingSectionCount; s++)
        if (std::strcmp(release.lackingSections[s], section) == 0) return 0;
    return 1;
}
