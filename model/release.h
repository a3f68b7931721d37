// The program's release. One set of sources builds release 6.01 and the four
// earlier releases; each executable chooses its release when it is built, and the
// code reads what differs from one table per subject, indexed by the release.
#pragma once

enum Release { RELEASE_601, RELEASE_503, RELEASE_403, RELEASE_301, RELEASE_206, RELEASE_COUNT };

// The running release: set once by main() before anything else, and by tests.
extern Release gRelease;

// The row of the release tables that the running release reads: gRelease's, or
// 6.01's when gRelease is none of the releases.
Release ReleaseRow();

// The number of the release as shown to the user, "6.01" .. "2.06".
const char* ReleaseNumber(Release release);

// The number of rows of a fixed table, for the count a release row keeps beside its
// pointer to the table.
template <typename Row, int N>
constexpr int RowCount(const Row (&)[N]) {
    return N;
}
