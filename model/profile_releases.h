// The profile keys and sections of each release: keys that an earlier release
// names differently, keys and sections it lacks. The header word of a key is the
// same in every release. The running release reads and writes only its own keys
// and sections; a key or section it lacks reads as an unknown token.
#pragma once

#include "model/release.h"
#include "model/setting_keys.h"

// A key of kSettingKeys and the name the release gives it instead.
struct KeyRename {
    const char* key;
    const char* name;
};

// The keys first .. last of kSettingKeys, in its order.
struct KeySpan {
    const char* first;
    const char* last;
};

struct ProfileRelease {
    const KeyRename* renamed;
    int renamedCount;
    const KeySpan* lacking;
    int lackingCount;
    const char* const* lackingSections;
    int lackingSectionCount;
};

extern const ProfileRelease kProfileReleases[RELEASE_COUNT];

// The name under which the running release writes and reads key `index` of
// kSettingKeys, or nullptr when it lacks the key.
const char* ReleaseKeyName(int index);

// The running release's key of that name (compared exactly), or nullptr.
const SettingKey* FindReleaseKey(const char* name);

// 1 when the running release has the section of that name, else 0.
int ReleaseHasSection(const char* section);
