// The release tables read with a release that is none of the five: every look-up
// gives release 6.01's row, and nothing reads past the end of a table.
#include <gtest/gtest.h>

#include <iterator>

#include "app/page_layout.h"
#include "app/window_releases.h"
#include "link/link_releases.h"
#include "logging/log_versions.h"
#include "model/profile_releases.h"
#include "model/release.h"
#include "model/setting_keys.h"
#include "views/log_view_releases.h"
#include "views/menu_releases.h"

namespace {

int KeyIndex(const char* name) {
    return static_cast<int>(FindSettingKey(name) - kSettingKeys);
}

struct LookUp {
    const char* name;
    const void* (*row)();
};

const LookUp kLookUps[] = {
    {"SerialReleaseNow", [] { return static_cast<const void*>(&SerialReleaseNow()); }},
    {"IdentityReleaseNow", [] { return static_cast<const void*>(&IdentityReleaseNow()); }},
    {"LiveFrameReleaseNow", [] { return static_cast<const void*>(&LiveFrameReleaseNow()); }},
    {"BlockReleaseNow", [] { return static_cast<const void*>(&BlockReleaseNow()); }},
    {"RecordingReleaseNow", [] { return static_cast<const void*>(&RecordingReleaseNow()); }},
    {"WindowReleaseNow", [] { return static_cast<const void*>(&WindowReleaseNow()); }},
    {"MenuReleaseNow", [] { return static_cast<const void*>(&MenuReleaseNow()); }},
    {"LogViewReleaseNow", [] { return static_cast<const void*>(&LogViewReleaseNow()); }},
    {"SwitchGroupsNow", [] { return static_cast<const void*>(&SwitchGroupsNow()); }},
    {"LogVersionNow", [] { return static_cast<const void*>(&LogVersionNow()); }},
    // "EXTERNALTS", which 4.03 and older name otherwise.
    {"ReleaseKeyName", [] { return static_cast<const void*>(ReleaseKeyName(KeyIndex("EXTERNALTS"))); }},
};

class ReleaseTables : public testing::Test {
protected:
    void TearDown() override { gRelease = RELEASE_601; }
};

// RELEASE_COUNT and 7 are values the release can hold (its range is that of three
// bits), and no release has them.
TEST_F(ReleaseTables, AReleaseOutOfRangeReadsTheRowsOf601) {
    gRelease = RELEASE_601;
    const void* rows601[std::size(kLookUps)];
    for (size_t k = 0; k < std::size(kLookUps); k++) rows601[k] = kLookUps[k].row();
    // A row that only 6.01 builds, and a section that 5.03 and older lack.
    PageControl only601{PAGE_LABEL, "", 0, 0, 0, 0};
    only601.releases = ReleaseBit(RELEASE_601);
    for (int outside : {static_cast<int>(RELEASE_COUNT), 7}) {
        gRelease = static_cast<Release>(outside);
        EXPECT_EQ(ReleaseRow(), RELEASE_601) << "release " << outside;
        for (size_t k = 0; k < std::size(kLookUps); k++)
            EXPECT_EQ(kLookUps[k].row(), rows601[k]) << kLookUps[k].name << ", release " << outside;
        EXPECT_TRUE(RowInRelease(only601)) << "release " << outside;
        EXPECT_EQ(ReleaseHasSection("[BOOST-DUTY]"), 1) << "release " << outside;
        EXPECT_EQ(LogColumnsOfVersion("5.0"), 15) << "release " << outside;
    }
}

}  // namespace
