// The main window of each release; see window_releases.h.
#include "app/window_releases.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "window_state/page_numbers.h"

namespace {

constexpr unsigned Pages(std::initializer_list<int> pages) {
    unsigned bits = 0;
    for (int p : pages) bits |= 1u << p;
    return bits;
}

// Release 6.01: ten buttons; page 9, the wastegate page, is built without one.
const PageButtonRow kButtons601[] = {
    {"Parameters", PAGE_PARAMETERS},           {"MAF Emulation", PAGE_MAF_EMULATION},
    {"Fuel Correction", PAGE_FUEL_CORRECTION}, {"Temp. Correction", PAGE_TEMP_CORRECTION},
    {"MAF calibration", PAGE_MAF_CALIBRATION}, {"Knock calibration", PAGE_KNOCK_CALIBRATION},
    {"NOS/Methanol", PAGE_NOS_METHANOL},       {"LS Switches", PAGE_LS_SWITCHES},
    {"Log Viewer", PAGE_LOG_VIEWER},           {"Dash board", PAGE_DASHBOARD},
};

const PageButtonRow kButtons403[] = {
    {"Parameters", PAGE_PARAMETERS},           {"MAF Emulation", PAGE_MAF_EMULATION},
    {"Fuel Correction", PAGE_FUEL_CORRECTION}, {"Temp. Correction", PAGE_TEMP_CORRECTION},
    {"MAF calibration", PAGE_MAF_CALIBRATION}, {"Knock calibration", PAGE_KNOCK_CALIBRATION},
    {"NOS/Methanol", PAGE_NOS_METHANOL},       {"LS Outputs", PAGE_LS_SWITCHES},
    {"Log Viewer", PAGE_LOG_VIEWER},           {"Dash board", PAGE_DASHBOARD},
};

// Release 3.01 has no knock calibration page.
const PageButtonRow kButtons301[] = {
    {"Parameters", PAGE_PARAMETERS},
    {"MAF Emulation", PAGE_MAF_EMULATION},
    {"Fuel Correction", PAGE_FUEL_CORRECTION},
    {"Temp. Correction", PAGE_TEMP_CORRECTION},
    {"MAF calibration", PAGE_MAF_CALIBRATION},
    {"NOS/Methanol", PAGE_NOS_METHANOL},
    {"LS Switches", PAGE_LS_SWITCHES},
    {"Log Viewer", PAGE_LOG_VIEWER},
    {"Dash board", PAGE_DASHBOARD},
};

// Release 2.06 has no NOS/Methanol page either.
const PageButtonRow kButtons206[] = {
    {"Parameters", PAGE_PARAMETERS},           {"MAF Emulation", PAGE_MAF_EMULATION},
    {"Fuel Correction", PAGE_FUEL_CORRECTION}, {"Temp. Correction", PAGE_TEMP_CORRECTION},
    {"MAF calibration", PAGE_MAF_CALIBRATION}, {"LS Switches", PAGE_LS_SWITCHES},
    {"Log Viewer", PAGE_LOG_VIEWER},           {"Dash board", PAGE_DASHBOARD},
};

const char* const kNoneLacking[] = {nullptr};
const char* const kLacking503[] = {"BOOSTEDIT", nullptr};
const char* const kLacking301[] = {"BOOSTEDIT", "KNOCKCALIBRATION", nullptr};
const char* const kLacking206[] = {"BOOSTEDIT", "KNOCKCALIBRATION", "METHEDIT", nullptr};

constexpr unsigned kAllPages = Pages({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
constexpr unsigned kNoBoostPage = kAllPages & ~Pages({PAGE_BOOST});
constexpr unsigned kPages301 = kNoBoostPage & ~Pages({PAGE_KNOCK_CALIBRATION});
constexpr unsigned kPages206 = kPages301 & ~Pages({PAGE_NOS_METHANOL});

const WindowRelease kWindowReleases[RELEASE_COUNT] = {
    {"Corvane 6.01    ", 1, kButtons601, static_cast<int>(std::size(kButtons601)), kAllPages, kNoneLacking, 1},
    {"Corvane 5.03", 0, kButtons601, static_cast<int>(std::size(kButtons601)), kNoBoostPage, kLacking503, 1},
    {"Corvane 4.03", 0, kButtons403, static_cast<int>(std::size(kButtons403)), kNoBoostPage, kLacking503, 1},
    {"Corvane 3.01", 0, kButtons301, static_cast<int>(std::size(kButtons301)), kPages301, kLacking301, 0},
    {"Corvane 2.06", 0, kButtons206, static_cast<int>(std::size(kButtons206)), kPages206, kLacking206, 0},
};

}  // namespace

const WindowRelease& WindowReleaseNow() {
    return kWindowReleases[ReleaseRow()];
}

int PageIsBuilt(int page) {
    return page >= 1 && page <= PAGE_COUNT && (WindowReleaseNow().builtPages & (1u << page)) != 0;
}

int ClassIsRegistered(const char* className) {
    for (const char* const* lacking = WindowReleaseNow().lackingClasses; *lacking; lacking++)
        if (std::strcmp(*lacking, className) == 0) return 0;
    return 1;
}
