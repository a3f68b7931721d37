// The tables the pages edit; see page_tables.h.
#include "app/page_tables.h"

#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "model/calibration.h"

// Gives nullptr on every page but the four grid pages, the same four that CellTableOfPage gives
// ranges for, so a caller checks before indexing.
int16_t* MapOfPage(int page) {
    switch (page) {
    case PAGE_MAF_EMULATION: return gEMap;
    case PAGE_FUEL_CORRECTION: return gFMap;
    case PAGE_NOS_METHANOL: return gMethMap;
    case PAGE_BOOST: return gBoostMap;
    default: return nullptr;
    }
}

int CurveOfPage(int page, CurveTable* curve) {
    switch (page) {
    case PAGE_TEMP_CORRECTION:
        *curve = {gActiveTempCurve == 0 ? gSensors.iatCalibration : gSensors.iatCorrection, nullptr, IAT_POINTS};
        return 1;
    // Only this case fills unsignedPoints; every other case fills signedPoints and leaves it null,
    // so a caller uses whichever pointer is set.
    case PAGE_MAF_CALIBRATION: *curve = {nullptr, gSensors.mafCalibration, MAF_POINTS}; return 1;
    case PAGE_KNOCK_CALIBRATION: *curve = {gSensors.knockCalibration, nullptr, KNOCK_POINTS}; return 1;
    default: return 0;
    }
}
