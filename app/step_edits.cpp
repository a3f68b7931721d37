// Step edits; see step_edits.h.
#include "app/step_edits.h"

#include <algorithm>

#include "app/page_switching.h"
#include "app/page_tables.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "model/calibration.h"

namespace {

enum StepMode {
    STEP_GUARDED,   // changed only while the value before the step lies inside the limits
    STEP_CLAMPED,   // stepped, then a result beyond the limit becomes the limit
    STEP_FREE,      // stepped, without limits
    STEP_UNSIGNED,  // read unsigned: up stops at the limit, down wraps and so becomes 0 above it
};

// The e-map's large step: 2 % of the value before the step, at least 15 counts.
constexpr int PROPORTIONAL = 0;

struct StepRule {
    StepMode mode;
    int amount;
    int lowest;
    int highest;
};

struct PageSteps {
    int page;
    StepRule small;  // "+", "-"
    StepRule large;  // Page Up, Page Down
};

const PageSteps kPageSteps[] = {
    {PAGE_MAF_EMULATION, {STEP_CLAMPED, 5, 0, 4095}, {STEP_CLAMPED, PROPORTIONAL, 0, 4095}},
    {PAGE_FUEL_CORRECTION, {STEP_GUARDED, 1, -75, 200}, {STEP_GUARDED, 1, -75, 200}},
    {PAGE_NOS_METHANOL, {STEP_GUARDED, 1, -75, 200}, {STEP_GUARDED, 1, -75, 200}},
    {PAGE_BOOST, {STEP_GUARDED, 1, 0, 100}, {STEP_GUARDED, 1, 0, 100}},
    {PAGE_TEMP_CORRECTION, {STEP_FREE, 1, 0, 0}, {STEP_FREE, 1, 0, 0}},
    {PAGE_MAF_CALIBRATION, {STEP_UNSIGNED, 1, 0, 32768}, {STEP_UNSIGNED, 32, 0, 32768}},
    {PAGE_KNOCK_CALIBRATION, {STEP_GUARDED, 1, 0, 4095}, {STEP_CLAMPED, 32, 0, 4095}},
};

const StepRule* RuleOfPage(int page, StepSize size) {
    for (const PageSteps& steps : kPageSteps)
        if (steps.page == page) return size == STEP_SMALL ? &steps.small : &steps.large;
    return nullptr;
}

// v is the cell's value before the step (0..65535 for an unsigned table).
int SteppedValue(const StepRule& rule, int v, int direction) {
    int amount = rule.amount == PROPORTIONAL ? std::max(v / 50, 15) : rule.amount;
    switch (rule.mode) {
    case STEP_GUARDED:
        if (direction > 0) return v < rule.highest ? v + amount : v;
        return v > rule.lowest ? v - amount : v;
    case STEP_CLAMPED: return direction > 0 ? std::min(v + amount, rule.highest) : std::max(v - amount, rule.lowest);
    case STEP_FREE: return v + direction * amount;
    case STEP_UNSIGNED: {
        if (direction > 0) return std::min(v + amount, rule.highest);
        int down = (v - amount) & 0xFFFF;  // the result read as an unsigned 16-bit number
        return down > rule.highest ? 0 : down;
    }
    }
    return v;
}

void StepMapSelection(int16_t* map, const StepRule& rule, int direction) {
    for (int row = std::max(gSelFirstRow, 0); row <= std::min(gSelLastRow, MAP_ROWS - 1); row++)
        for (int col = std::max(gSelFirstCol, 0); col <= std::min(gSelLastCol, MAP_COLS - 1); col++) {
            int16_t& cell = map[row * MAP_COLS + col];
            cell = Low16(SteppedValue(rule, cell, direction));
        }
}

void StepCurveSelection(const CurveTable& curve, const StepRule& rule, int direction) {
    int first, last;
    if (!CurveSelectionOnPage(gCurrentPage, &first, &last)) return;
    for (int i = first; i <= last; i++) {
        if (curve.unsignedPoints)
            curve.unsignedPoints[i] = static_cast<uint16_t>(SteppedValue(rule, curve.unsignedPoints[i], direction));
        else
            curve.signedPoints[i] = Low16(SteppedValue(rule, curve.signedPoints[i], direction));
    }
}

}  // namespace

void StepSelection(int direction, StepSize size) {
    NormalizeSelection();
    const StepRule* rule = RuleOfPage(gCurrentPage, size);
    if (!rule) return;
    CurveTable curve;
    if (int16_t* map = MapOfPage(gCurrentPage))
        StepMapSelection(map, *rule, direction);
    else if (CurveOfPage(gCurrentPage, &curve))
        StepCurveSelection(curve, *rule, direction);
    if (gCurrentPage == PAGE_MAF_CALIBRATION) BuildMafReverseTable();
}
