// The switched-output plot of releases 5.03 ("LS Switches") and 4.03 ("LS Outputs"):
// the frame, time grid and selection band of every plot, with lines and letters for
// the four outputs and, for each record, a bar on each output whose bit of `flags`
// is set. No scale, no curve, no caption.
#include <cstdint>

#include "logging/log_records.h"
#include "platform/gdi/painting.h"
#include "views/drawing.h"
#include "views/log_plots.h"
#include "views/log_plots_family.h"
#include "views/log_view_releases.h"
#include "views/paint_state.h"
#include "views/palette.h"

namespace {

constexpr plat::Colorref GREY = 0x707070;
constexpr plat::Colorref BLACK = 0x000000;
constexpr int OUTPUTS = 4;
const char* const kLetters[OUTPUTS] = {"A", "B", "C", "D"};

// Where one form puts its lines, letters and bars, output k = 1..4 being A..D.
struct OutputRow {
    int barTop, barHeight, labelTop;
};

// 5.03: bar k 7 pixels high, centred on grid line k at the fifths of the height;
// its letter on the labels' spread scale, 9 pixels shorter.
OutputRow FiveLinesRow(int y, int h, int k) {
    return {y + h - k * h / 5 - 3, 7, y + h - k * (h - 9) / 5 - 11};
}

// 4.03: four bands of a quarter each, "A" lowest; bar k h/8 high in the middle of
// band k, its letter centred in the band.
OutputRow FourBandsRow(int y, int h, int k) {
    return {y + 1 + h / 16 + (4 - k) * h / 4, h / 8, y + h - (k - 1) * h / 4 - h / 8 - 6};
}

OutputRow RowOf(LsSwitchesForm form, int y, int h, int k) {
    return form == LS_OUTPUTS_FOUR_BANDS ? FourBandsRow(y, h, k) : FiveLinesRow(y, h, k);
}

// 5.03 draws the four lines at k x h / 5 (k = 1..4); 4.03 the five band edges at
// i x h / 4 (i = 0..4), the outer two under the frame.
void DrawOutputLines(plat::Hdc dc, LsSwitchesForm form, int x, int y, int w, int h) {
    const bool bands = form == LS_OUTPUTS_FOUR_BANDS;
    for (int k = bands ? 0 : 1; k <= 4; k++) {
        int line = bands ? y + h - k * h / 4 : y + h - k * h / 5;
        DrawLineClipped(dc, x, line, x + w, line);
    }
}

// One bar per run of consecutive records with the output's bit set: record j spans
// x + j x w / n to x + (j + 1) x w / n, so the bars of a run meet and make one.
void DrawOutputBars(plat::Hdc dc, int x, int w, int count, int bit, const OutputRow& row) {
    int runStart = -1;
    for (int j = 0; j <= count; j++) {
        bool set = j < count && (gLogRecords[j].flags & (1 << bit)) != 0;
        if (set && runStart < 0) runStart = j;
        if (set || runStart < 0) continue;
        int x0 = x + static_cast<int>(int64_t{runStart} * w / count);
        int x1 = x + static_cast<int>(int64_t{j} * w / count);
        plat::PatBlt(dc, x0, row.barTop, x1 - x0, row.barHeight, plat::PATCOPY);
        runStart = -1;
    }
}

}  // namespace

// Drawn into the surface it is given, the viewer's off-screen one, as every plot.
void PlotLsSwitches(plat::Hdc surface, int x, int y, int w, int h) {
    const int count = gLogCount;
    if (count <= 0 || count > LOG_CAPACITY) return;
    const LsSwitchesForm form = LogViewReleaseNow().lsForm;
    PaintState paint{surface};
    UsePen(&paint, gPenGrid);
    UseTextAlign(&paint, plat::TA_RIGHT | plat::TA_TOP);
    UseTextColor(&paint, GREY);
    DrawOutputLines(surface, form, x, y, w, h);
    for (int k = 1; k <= OUTPUTS; k++) DrawTextAt(surface, x - 4, RowOf(form, y, h, k).labelTop, kLetters[k - 1]);
    DrawLogTimeGrid(surface, x, y, w, h, count);
    plat::SelectObject(surface, gBrushSwitchBar);
    for (int k = 1; k <= OUTPUTS; k++) DrawOutputBars(surface, x, w, count, k - 1, RowOf(form, y, h, k));
    plat::SelectObject(surface, gBrushWhite);
    DrawLogSelectionBand(surface, x, y, h);
    UseTextAlign(&paint, plat::TA_LEFT | plat::TA_TOP);
    UseTextColor(&paint, BLACK);
    UsePen(&paint, gPenBlack);
    DrawFrameRect(surface, x, y, x + w, y + h);
}
