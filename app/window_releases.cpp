// The main window of each release; see window_releases.h.
#include "app/window_releases.h"

#include <cstring>
#include <initializer_list>

#include "window_state/page_numbers.h"

namespace {

// Sets bit p of the mask for each page number listed, so a page named twice changes nothing.
// Example: Pages({1, 3}) sets bits 1 and 3 and gives 10 (binary 1010).
constexpr unsigned Pages(std::initializer_list<int> pages) {
    unsigned bits = 0;
    for (int p : pages) bits |= 1u << p;
    return bits;
}

// Release 6.01: ten buttons; page 9, the wastegate page, is built without one.
const PageButtonRow kButtons601[] = {
    {.caption = "Parameters", .page = PAGE_PARAMETERS},
    {.caption = "MAF Emulation", .page = PAGE_MAF_EMULATION},
    {.caption = "Fuel Correction", .page = PAGE_FUEL_CORRECTION},
    {.caption = "Temp. Correction", .page = PAGE_TEMP_CORRECTION},
    {.caption = "MAF calibration", .page = PAGE_MAF_CALIBRATION},
    {.caption = "Knock calibration", .page = PAGE_KNOCK_CALIBRATION},
    {.caption = "NOS/Methanol", .page = PAGE_NOS_METHANOL},
    {.caption = "LS Switches", .page = PAGE_LS_SWITCHES},
    {.caption = "Log Viewer", .page = PAGE_LOG_VIEWER},
    {.caption = "Dash board", .page = PAGE_DASHBOARD},
};

// The same ten pages in the same order as release 6.01; only the eighth button's caption differs
// ("LS Outputs"), and it shows the same page.
const PageButtonRow kButtons403[] = {
    {.caption = "Parameters", .page = PAGE_PARAMETERS},
    {.caption = "MAF Emulation", .page = PAGE_MAF_EMULATION},
    {.caption = "Fuel Correction", .page = PAGE_FUEL_CORRECTION},
    {.caption = "Temp. Correction", .page = PAGE_TEMP_CORRECTION},
    {.caption = "MAF calibration", .page = PAGE_MAF_CALIBRATION},
    {.caption = "Knock calibration", .page = PAGE_KNOCK_CALIBRATION},
    {.caption = "NOS/Methanol", .page = PAGE_NOS_METHANOL},
    {.caption = "LS Outputs", .page = PAGE_LS_SWITCHES},
    {.caption = "Log Viewer", .page = PAGE_LOG_VIEWER},
    {.caption = "Dash board", .page = PAGE_DASHBOARD},
};

// Release 3.01 has no knock calibration page.
const PageButtonRow kButtons301[] = {
    {.caption = "Parameters", .page = PAGE_PARAMETERS},
    {.caption = "MAF Emulation", .page = PAGE_MAF_EMULATION},
    {.caption = "Fuel Correction", .page = PAGE_FUEL_CORRECTION},
    {.caption = "Temp. Correction", .page = PAGE_TEMP_CORRECTION},
    {.caption = "MAF calibration", .page = PAGE_MAF_CALIBRATION},
    {.caption = "NOS/Methanol", .page = PAGE_NOS_METHANOL},
    {.caption = "LS Switches", .page = PAGE_LS_SWITCHES},
    {.caption = "Log Viewer", .page = PAGE_LOG_VIEWER},
    {.caption = "Dash board", .page = PAGE_DASHBOARD},
};

// Release 2.06 has no NOS/Methanol page either.
const PageButtonRow kButtons206[] = {
    {.caption = "Parameters", .page = PAGE_PARAMETERS},
    {.caption = "MAF Emulation", .page = PAGE_MAF_EMULATION},
    {.caption = "Fuel Correction", .page = PAGE_FUEL_CORRECTION},
    {.caption = "Temp. Correction", .page = PAGE_TEMP_CORRECTION},
    {.caption = "MAF calibration", .page = PAGE_MAF_CALIBRATION},
    {.caption = "LS Switches", .page = PAGE_LS_SWITCHES},
    {.caption = "Log Viewer", .page = PAGE_LOG_VIEWER},
    {.caption = "Dash board", .page = PAGE_DASHBOARD},
};

// Each list ends in nullptr, the stop ClassIsRegistered walks to; kNoneLacking holds only that
// end, so no class is held back. Each older release's list keeps the newer one's names and adds
// one.
const char* const kNoneLacking[] = {nullptr};
const char* const kLacking503[] = {"BOOSTEDIT", nullptr};
const char* const kLacking301[] = {"BOOSTEDIT", "KNOCKCALIBRATION", nullptr};
const char* const kLacking206[] = {"BOOSTEDIT", "KNOCKCALIBRATION", "METHEDIT", nullptr};

// The masks narrow one page at a time, as the button rows lose pages: pages 1 to 11, then without
// the boost page (5.03, 4.03), without knock calibration (3.01), and without NOS/Methanol (2.06).
constexpr unsigned kAllPages = Pages({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
constexpr unsigned kNoBoostPage = kAllPages & ~Pages({PAGE_BOOST});
constexpr unsigned kPages301 = kNoBoostPage & ~Pages({PAGE_KNOCK_CALIBRATION});
constexpr unsigned kPages206 = kPages301 & ~Pages({PAGE_NOS_METHANOL});

// Rows run from the newest release to the oldest, in the order ReleaseRow() indexes them. Only
// 6.01 adds the identity line to its title, so only its title is a prefix. 3.01 and 2.06 create no
// folders, so their files resolve against the current directory.
const WindowRelease kWindowReleases[RELEASE_COUNT] = {
    // 6.01
    {.title = "Corvane 6.01    ",
     .titleTakesIdentity = 1,
     .pageButtons = kButtons601,
     .pageButtonCount = RowCount(kButtons601),
     .builtPages = kAllPages,
     .lackingClasses = kNoneLacking,
     .createsFolders = 1},
    // 5.03
    {.title = "Corvane 5.03",
     .titleTakesIdentity = 0,
     .pageButtons = kButtons601,
     .pageButtonCount = RowCount(kButtons601),
     .builtPages = kNoBoostPage,
     .lackingClasses = kLacking503,
     .createsFolders = 1},
    // 4.03
    {.title = "Corvane 4.03",
     .titleTakesIdentity = 0,
     .pageButtons = kButtons403,
     .pageButtonCount = RowCount(kButtons403),
     .builtPages = kNoBoostPage,
     .lackingClasses = kLacking503,
     .createsFolders = 1},
    // 3.01
    {.title = "Corvane 3.01",
     .titleTakesIdentity = 0,
     .pageButtons = kButtons301,
     .pageButtonCount = RowCount(kButtons301),
     .builtPages = kPages301,
     .lackingClasses = kLacking301,
     .createsFolders = 0},
    // 2.06
    {.title = "Corvane 2.06",
     .titleTakesIdentity = 0,
     .pageButtons = kButtons206,
     .pageButtonCount = RowCount(kButtons206),
     .builtPages = kPages206,
     .lackingClasses = kLacking206,
     .createsFolders = 0},
};

}  // namespace

// Reads ReleaseRow() on each call, so PageIsBuilt and ClassIsRegistered follow whichever release
// is in force when they run.
const WindowRelease& WindowReleaseNow() {
    return kWindowReleases[ReleaseRow()];
}

// The range test comes before the shift: page 0, negative pages and pages above PAGE_COUNT give 0
// without the mask being read. Example: PAGE_BOOST on 5.03 tests a bit that kNoBoostPage cleared,
// so it gives 0.
int PageIsBuilt(int page) {
    return page >= 1 && page <= PAGE_COUNT && (WindowReleaseNow().builtPages & (1u << page)) != 0;
}

// Compares exactly, so case matters; a name absent from the list counts as registered. Example:
// "KNOCKCALIBRATION" gives 0 on 3.01 and 2.06 and 1 on 6.01, 5.03 and 4.03.
int ClassIsRegistered(const char* className) {
    for (const char* const* lacking = WindowReleaseNow().lackingClasses; *lacking; lacking++)
        if (std::strcmp(*lacking, className) == 0) return 0;
    return 1;
}
