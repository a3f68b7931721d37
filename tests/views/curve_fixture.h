// The fixture of the curve window tests: the real program's main window with the
// curve pages shown through SwitchPage, the two windows of a page erased and
// painted afresh, and where the layout puts a curve's points in each window.
#pragma once

#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "views/curve_editors.h"

// The plot sizes: every curve window is 774 wide, so W = 703; the upper windows
// (320 high, less 55) give H = 265, the lower ones (less 31) H = 289, the knock
// window (650 high, less 55) H = 595.
constexpr int kPlotW = 703, kUpperH = 265, kLowerH = 289, kKnockH = 595;
constexpr plat::Colorref kGridLight = 0x909090, kLabelLight = 0x606060;

// One curve window: its page and slot on the page, its plot height and points.
struct CurveCase {
    int page;
    int slot;  // 0 the upper window, 1 the lower
    int plotH;
    int points;
    const char* name;
};

constexpr CurveCase kIatCalibration{PAGE_TEMP_CORRECTION, 0, kUpperH, 33, "TEMPCALIBRATION"};
constexpr CurveCase kIatCorrection{PAGE_TEMP_CORRECTION, 1, kLowerH, 33, "TEMPCORRECTION"};
constexpr CurveCase kMafCalibration{PAGE_MAF_CALIBRATION, 0, kUpperH, 33, "MAFCALIBRATION"};
constexpr CurveCase kMafReverse{PAGE_MAF_CALIBRATION, 1, kLowerH, 257, "MAFREVERSE"};
constexpr CurveCase kKnock{PAGE_KNOCK_CALIBRATION, 0, kKnockH, 21, "KNOCKCALIBRATION"};

// x of point j: 50 + j x W / (N - 1).
inline int PointX(const CurveCase& c, int j) {
    return 50 + j * kPlotW / (c.points - 1);
}

class CurveEditorTest : public GridEditorTest {
protected:
    void SetUp() override {
        GridEditorTest::SetUp();
        gActiveTempCurve = 0;
        SelectPoints(0, 0);
    }
    void TearDown() override {
        gActiveTempCurve = 0;
        SelectPoints(0, 0);
        GridEditorTest::TearDown();
    }
    static plat::Hwnd WindowOf(const CurveCase& c) { return gPageWindows[c.page][c.slot]; }
    // The page shown as the user would, both windows erased and painted afresh.
    static void ShowCurvePage(int page) {
        ShowPage(page);
        for (plat::Hwnd w : gPageWindows[page])
            if (w) Erased(w);
    }
    static plat::PixelImage Shown(const CurveCase& c) { return plat::GetWindowImage(WindowOf(c)); }
    static void SelectPoints(int anchor, int cursor) {
        gCurveAnchor = anchor;
        gCurvePos = cursor;
    }
    // The IAT calibration falling 5 degrees a point from 120 at point 0 to -40 at
    // point 32; the correction rising from -16 to 16 %; the MAF calibration rising
    // 512 a point to 16384 (50 %) with its reverse table; knock 1000 + 100 j counts.
    static void UseKnownCurves() {
        for (int j = 0; j < IAT_POINTS; j++) {
            gSensors.iatCalibration[j] = static_cast<int16_t>(120 - 5 * j);
            gSensors.iatCorrection[j] = static_cast<int16_t>(j - 16);
            gSensors.mafCalibration[j] = static_cast<uint16_t>(512 * j);
        }
        for (int j = 0; j < KNOCK_POINTS; j++) gSensors.knockCalibration[j] = static_cast<int16_t>(1000 + 100 * j);
        BuildMafReverseTable();
    }
};
