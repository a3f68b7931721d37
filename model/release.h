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
