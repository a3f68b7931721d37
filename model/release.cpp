/*
 * Holds the running release, 6.01 unless set, and maps a release to its table row and its shown
 * number.
 */
#include "model/release.h"

Release gRelease = RELEASE_601;

Release ReleaseRow() {
    return gRelease >= 0 && gRelease < RELEASE_COUNT ? gRelease : RELEASE_601;
}

const char* ReleaseNumber(Release release) {
    static const char* const kNumbers[RELEASE_COUNT] = {"6.01", "5.03", "4.03", "3.01", "2.06"};
    return release >= 0 && release < RELEASE_COUNT ? kNumbers[release] : "";
}
