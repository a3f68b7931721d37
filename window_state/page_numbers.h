// The page numbers of the main window; gCurrentPage holds one of them.
#pragma once

enum PageNumber {
    PAGE_PARAMETERS = 1,
    PAGE_MAF_EMULATION = 2,
    PAGE_FUEL_CORRECTION = 3,
    PAGE_TEMP_CORRECTION = 4,
    PAGE_MAF_CALIBRATION = 5,
    PAGE_KNOCK_CALIBRATION = 6,
    PAGE_NOS_METHANOL = 7,
    PAGE_LS_SWITCHES = 8,
    PAGE_BOOST = 9,
    PAGE_LOG_VIEWER = 10,
    PAGE_DASHBOARD = 11,
};

constexpr int PAGE_COUNT = 11;
