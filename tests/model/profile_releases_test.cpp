// The profiles of the earlier releases: each release's keys and sections written
// byte for byte, read back, and read by release 6.01, which ignores the keys and
// sections it does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "model/calibration.h"
#include "model/profile.h"
#include "model/release.h"
#include "model/setting_keys.h"
#include "profile_fixture_model.h"
#include "temp_dir.h"

namespace {

// What one release's profile holds, by the names of release 6.01.
struct ReleaseProfile {
    Release release;
    const char* fixture;
    std::vector<std::string> renamed;  // 6.01 keys the release writes under names of its own
    std::vector<std::string> lacking;  // 6.01 keys it lacks
    bool knock, meth, boost;           // the sections it has, of those some lack
};

std::vector<std::string> OutputKeys(const char* letters) {
    const char* const fields[] = {"MODE", "RPM",  "RPM1", "RPM2", "SPD",  "SPD1", "SPD2", "MAP",
                                  "MAP1", "MAP2", "IAT",  "IAT1", "IAT2", "THR",  "THR1", "THR2"};
    std::vector<std::string> keys;
    for (const char* l = letters; *l; l++)
        for (const char* f : fields) keys.push_back(std::string("SW_") + *l + "_" + f);
    return keys;
}

std::vector<std::string> Lacking301() {
    return {"EXTERNALKS", "KNOCKFUEL", "ACC_DFACTOR", "SW_A_NAME", "SW_B_NAME", "SW_C_NAME", "SW_D_NAME"};
}

std::vector<std::string> Lacking206() {
    std::vector<std::string> keys = Lacking301();
    for (const char* k : {"METH_MODE", "METH_BAR_LO", "METH_BAR_HI", "METH_FADE_IN", "METH_FADE_OUT"})
        keys.push_back(k);
    for (const std::string& k : OutputKeys("CD")) keys.push_back(k);
    return keys;
}

const std::vector<ReleaseProfile>& Releases() {
    static const std::vector<ReleaseProfile> releases = {
        {RELEASE_601, "written.crv", {}, {}, true, true, true},
        {RELEASE_503, "written-5.03.crv", {}, {}, true, true, false},
        {RELEASE_403,
         "written-4.03.crv",
         {"EXTERNALTS", "EXTERNALKS", "KNOCKFUEL"},
         {"SW_A_NAME", "SW_B_NAME", "SW_C_NAME", "SW_D_NAME"},
         true,
         true,
         false},
        {RELEASE_301, "written-3.01.crv", {"EXTERNALTS"}, Lacking301(), false, true, false},
        {RELEASE_206, "written-2.06.crv", {"EXTERNALTS"}, Lacking206(), false, false, false},
    };
    return releases;
}

bool Contains(const std::vector<std::string>& keys, const char* key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

constexpr int16_t SENTINEL = -1111;

class ProfileRelease : public ::testing::Test {
protected:
    void SetUp() override {
        StoreFixtureModel();
        expected = gHeader;
        expected.MAF_HI = 4095;  // written as 5.000
        ClearCalibration();
        StoreStartupValues();
        for (int k = 0; k < WRITTEN_KEY_COUNT; k++) SetHeaderWord(kSettingKeys[k].word, SENTINEL);
        std::fill(std::begin(gSensors.knockCalibration), std::end(gSensors.knockCalibration), SENTINEL);
        std::fill(std::begin(gMethMap), std::end(gMethMap), SENTINEL);
        std::fill(std::begin(gBoostMap), std::end(gBoostMap), SENTINEL);
    }
    void TearDown() override { gRelease = RELEASE_601; }

    std::string Fixture(const char* name) { return std::string(TARNWICK_FIXTURES "/profile/") + name; }

    // Every written key's word holds the file's value, or its sentinel where the
    // reader does not know the key; every section likewise.
    void ExpectRead(const std::vector<std::string>& unknown, bool knock, bool meth, bool boost) {
        for (int k = 0; k < WRITTEN_KEY_COUNT; k++) {
            const SettingKey& key = kSettingKeys[k];
            int want = Contains(unknown, key.name) ? SENTINEL : GetHeaderWordOf(expected, key.word);
            EXPECT_EQ(GetHeaderWord(key.word), want) << key.name;
        }
        EXPECT_EQ(gSensors.knockCalibration[19], knock ? 0 : SENTINEL);
        EXPECT_EQ(gSensors.knockCalibration[20], knock ? 2000 : SENTINEL);
        EXPECT_EQ(gMethMap[100], meth ? -75 : SENTINEL);
        EXPECT_EQ(gMethMap[0], meth ? 0 : SENTINEL);
        EXPECT_EQ(gBoostMap[479], boost ? 100 : SENTINEL);
        EXPECT_EQ(gEMap[479], 12345);
        EXPECT_EQ(gSensors.iatCorrection[32], 7);
    }
    static int GetHeaderWordOf(const HeaderBlock& header, int word) {
        int16_t words[sizeof(HeaderBlock) / 2];
        std::memcpy(words, &header, sizeof words);
        return words[word];
    }

    HeaderBlock expected;
    TempDir dir;
};

TEST_F(ProfileRelease, EachReleaseWritesItsKeysAndSectionsByteForByte) {
    for (const ReleaseProfile& r : Releases()) {
        SCOPED_TRACE(ReleaseNumber(r.release));
        gRelease = r.release;
        StoreFixtureModel();
        ASSERT_EQ(WriteProfile(dir.File("out.crv").c_str()), 1);
        std::string want = ReadWholeFile(Fixture(r.fixture));
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(ReadWholeFile(dir.File("out.crv")), want);
    }
}

// A release's own file fills every word it names, under its own names; the keys and
// sections it lacks leave their words and tables as they were.
TEST_F(ProfileRelease, EachReleaseReadsItsOwnKeys) {
    for (const ReleaseProfile& r : Releases()) {
        SCOPED_TRACE(ReleaseNumber(r.release));
        SetUp();
        gRelease = r.release;
        ReadProfile(Fixture(r.fixture).c_str());
        ExpectRead(r.lacking, r.knock, r.meth, r.boost);
    }
}

// Release 6.01 ignores the names it does not know: the words of the renamed keys
// keep their values, as do the words of the lacking keys and the tables of the
// lacking sections.
TEST_F(ProfileRelease, ReleaseSixReadsTheProfilesOfTheEarlierReleases) {
    for (const ReleaseProfile& r : Releases()) {
        SCOPED_TRACE(ReleaseNumber(r.release));
        SetUp();
        ReadProfile(Fixture(r.fixture).c_str());
        std::vector<std::string> unknown = r.lacking;
        unknown.insert(unknown.end(), r.renamed.begin(), r.renamed.end());
        ExpectRead(unknown, r.knock, r.meth, r.boost);
    }
}

// An earlier release meets a 6.01 profile the same way: the 6.01 names of its
// renamed keys, the keys and the sections it lacks are unknown tokens to it.
TEST_F(ProfileRelease, EarlierReleasesReadAReleaseSixProfile) {
    for (const ReleaseProfile& r : Releases()) {
        SCOPED_TRACE(ReleaseNumber(r.release));
        SetUp();
        gRelease = r.release;
        ReadProfile(Fixture("written.crv").c_str());
        std::vector<std::string> unknown = r.lacking;
        unknown.insert(unknown.end(), r.renamed.begin(), r.renamed.end());
        ExpectRead(unknown, r.knock, r.meth, r.boost);
    }
}

// Release 4.03's names reach the words of the 6.01 keys they stand for.
TEST_F(ProfileRelease, RenamedKeysReachTheirWords) {
    gRelease = RELEASE_403;
    ReadProfile(dir.Write("p.crv", "IATType:1 KNOCK_TYPE:1 KNOCK_ENRICH:25 EXTERNALTS:7").c_str());
    EXPECT_EQ(gHeader.EXTERNALTS, 1);
    EXPECT_EQ(gHeader.EXTERNALKS, 1);
    EXPECT_EQ(gHeader.KNOCKFUEL, 25);
    gRelease = RELEASE_301;
    ReadProfile(dir.Write("p.crv", "IATCEnable:0 IATType:5 KNOCKFUEL:3").c_str());
    EXPECT_EQ(gHeader.EXTERNALTS, 0);
    EXPECT_EQ(gHeader.KNOCKFUEL, 25);
}

}  // namespace
