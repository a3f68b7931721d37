// The command table; see commands.h.
#include "app/commands.h"

#include "app/about_box.h"
#include "app/cell_clipboard.h"
#include "app/cell_entry.h"
#include "app/cursor_moves.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/page_tables.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "window_state/status_lines.h"
#include "app/step_edits.h"
#include "link/block_transfer.h"
#include "link/firmware_update.h"
#include "link/live_recording.h"
#include "link/serial_port.h"
#include "logging/log_operations.h"
#include "model/calibration.h"
#include "model/map_interpolation.h"
#include "model/map_operations.h"
#include "platform/system/system.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"

namespace {

// The guard is inclusive: with the last recording ended at 5000 ms, a command at 6000 ms is
// refused and one at 6001 ms starts.
constexpr uint32_t RECORDING_GUARD_MS = 1000;

void ExitProgram(uint16_t) {
    plat::DestroyWindow(gMainWindow);
}

// ID_INCREASE and ID_STEP_UP step by +1, the other two by -1; ID_STEP_UP and ID_STEP_DOWN use
// STEP_LARGE, ID_INCREASE and ID_DECREASE use STEP_SMALL.
void StepCells(uint16_t id) {
    bool up = id == ID_INCREASE || id == ID_STEP_UP;
    bool large = id == ID_STEP_UP || id == ID_STEP_DOWN;
    StepSelection(up ? 1 : -1, large ? STEP_LARGE : STEP_SMALL);
    RedrawCurrentPage();
}

// MoveCursor does not repaint, so the move becomes visible only through the redraw here.
void MoveCursorAndRedraw(uint16_t id) {
    MoveCursor(id);
    RedrawCurrentPage();
}

void InterpolateCurve(int page) {
    CurveTable curve;
    int first, last;
    // Nothing changes when the page has no curve or has no curve selection.
    if (!CurveOfPage(page, &curve) || !CurveSelectionOnPage(page, &first, &last)) return;
    if (curve.unsignedPoints) {
        InterpolateRangeUnsigned(curve.unsignedPoints, curve.points, first, last);
        // Only the unsigned curve is followed by BuildMafReverseTable; the signed one is
        // interpolated alone.
        BuildMafReverseTable();
    } else {
        InterpolateRangeSigned(curve.signedPoints, curve.points, first, last);
    }
}

void Interpolate(uint16_t) {
    // The selection is normalised first, so the snapshot below has first not after last in both
    // rows and columns.
    NormalizeSelection();
    GridSelection sel{gSelFirstRow, gSelLastRow, gSelFirstCol, gSelLastCol};
    switch (gCurrentPage) {
    case PAGE_MAF_EMULATION: InterpolateSelectionByFlow(sel); break;
    case PAGE_FUEL_CORRECTION: InterpolateSelection(gFMap, sel); break;
    case PAGE_NOS_METHANOL: InterpolateSelection(gMethMap, sel); break;
    case PAGE_BOOST: InterpolateSelectionVertically(gBoostMap, sel); break;
    // Every page without one of the four grids falls to the curve path, which does nothing on a
    // page without a curve; the page is repainted either way.
    default: InterpolateCurve(gCurrentPage); break;
    }
    RedrawCurrentPage();
}

// The map operations change the model only; the command repaints after them.
void SmoothMap(uint16_t) {
    // On any other page the command does nothing, not even a repaint.
    if (gCurrentPage != PAGE_MAF_EMULATION) return;
    SmoothEMap();
    RedrawCurrentPage();
}

void ExtrapolateBoost(uint16_t) {
    if (gCurrentPage != PAGE_MAF_EMULATION) return;
    ExtrapolateBoostUp();
    RedrawCurrentPage();
}

void ReplicateFuelMap(uint16_t) {
    ReplicateFuelCorrection();
    RedrawCurrentPage();
}

void ClearMarks(uint16_t) {
    ClearVisitedCells();
    RedrawCurrentPage();
}

void Paste(uint16_t) {
    PasteCells();
    RedrawCurrentPage();
}

// ID_START_RECORD_PASS records with pass 1, ID_START_LOG_RECORD with pass 0.
void Record(uint16_t id) {
    StartRecording(id == ID_START_RECORD_PASS ? 1 : 0);
}

// Each function receives the identifier it was run for, so one function can serve several rows, as
// StepCells and MoveCursorAndRedraw do.
struct CommandRow {
    uint16_t id;
    void (*run)(uint16_t id);
};

// The lambdas capture nothing, so each converts to the plain function pointer the row holds.
const CommandRow kCommands[] = {
    {ID_ABOUT, [](uint16_t) { ShowAboutBox(); }},
    {ID_EXIT, ExitProgram},
    {ID_INCREASE, StepCells},
    {ID_DECREASE, StepCells},
    {ID_CURSOR_LEFT, MoveCursorAndRedraw},
    {ID_CURSOR_RIGHT, MoveCursorAndRedraw},
    {ID_CURSOR_UP, MoveCursorAndRedraw},
    {ID_CURSOR_DOWN, MoveCursorAndRedraw},
    {ID_EXTEND_UP, MoveCursorAndRedraw},
    {ID_EXTEND_DOWN, MoveCursorAndRedraw},
    {ID_EXTEND_LEFT, MoveCursorAndRedraw},
    {ID_EXTEND_RIGHT, MoveCursorAndRedraw},
    {ID_OPEN_CALIBRATION, [](uint16_t) { OpenProfileDialog(); }},
    {ID_SAVE, [](uint16_t) { SaveProfile(); }},
    {ID_SAVE_AS, [](uint16_t) { SaveProfileAsDialog(); }},
    {ID_INTERPOLATE, Interpolate},
    {ID_SMOOTH_MAP, SmoothMap},
    {ID_EDIT_CELL, [](uint16_t) { OpenCellEditBox(); }},
    {ID_UPDATE_FIRMWARE, [](uint16_t) { RunFirmwareUpdate(); }},
    {ID_START_LOG_RECORD, Record},
    {ID_STEP_UP, StepCells},
    {ID_STEP_DOWN, StepCells},
    {ID_CLEAR_MARKS, ClearMarks},
    {ID_REPLICATE_FUEL_MAP, ReplicateFuelMap},
    {ID_LOAD_LOG_FILE, [](uint16_t) { OpenLogDialog(); }},
    {ID_START_RECORD_PASS, Record},
    {ID_CROP_LOG_FILE, [](uint16_t) { CropLogToSelection(); }},
    {ID_COPY_CELLS, [](uint16_t) { CopyCells(); }},
    {ID_PASTE_CELLS, Paste},
    {ID_LOAD_PARTIAL_SETTINGS, [](uint16_t) { LoadParametersDialog(); }},
    {ID_EXTRAPOLATE_BOOST_UP, ExtrapolateBoost},
    {ID_CALIBRATE_KNOCK_BY_LOG, [](uint16_t) { CalibrateKnockFromLog(); }},
    {ID_SAVE_LOG_AS, [](uint16_t) { SaveLogAsDialog(); }},
    {ID_UPLOAD_MAPS, [](uint16_t) { UploadAllBlocks(); }},
    {ID_DOWNLOAD_MAPS, [](uint16_t) { DownloadAllBlocks(); }},
};

}  // namespace

int RunCommand(uint16_t id) {
    // The scan is linear: the first row with the identifier runs and the scan stops, so a later
    // row with the same identifier would never run.
    for (const CommandRow& row : kCommands) {
        if (row.id != id) continue;
        row.run(id);
        return 1;
    }
    return 0;
}

void StartRecording(int pass) {
    // Unsigned subtraction keeps the difference right across the clock's wrap: with the last
    // recording ended at 4294967000 and the clock now at 500, the difference is 796, so the
    // command is refused.
    if (plat::timeGetTime() - gLogEndTime <= RECORDING_GUARD_MS) return;
    RecordLiveLog(pass);
}

void RunFirmwareUpdate() {
    // The firmware timeouts are in force for the whole of UpdateFirmware; the activity line is
    // emptied after the port closes, and InitCommTimeouts runs last.
    gCommTimeouts = COMM_TIMEOUTS_FIRMWARE;
    UpdateFirmware();
    ClosePort();
    SetStatusLine(STATUS_ACTIVITY_LINE, "");
    InitCommTimeouts();
}
