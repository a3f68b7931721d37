// The automapping step; see automap.h.
#include "link/automap.h"

#include <algorithm>
#include <climits>

#include "link/connection_tick.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "model/map_operations.h"

int32_t gAutomapCount[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
int32_t gAutomapSum[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];

namespace {

// Single-precision constants: the 1 % added to the measured flow, and a third.
constexpr float kFlowMargin = 1.01f;
constexpr double kThird = static_cast<double>(0.33333334f);
constexpr float MIN_RPM = 500.0f;
constexpr int FLOW_LIMIT = 32760;
constexpr int SEED_WEIGHT = 10;

// The sample as the step reads it: measured flow A, engine speed R, absolute
// pressure P, all held in single precision.
struct Sample {
    float flow, rpm, bar;
};

Sample ReadSample() {
    Sample s;
    s.flow = static_cast<float>(MafRawToFlow(gLiveFrame.mafInRaw) * static_cast<double>(kFlowMargin));
    s.rpm = std::max(static_cast<float>(gLiveFrame.rpm), MIN_RPM);
    s.bar = static_cast<float>(RawToBar(gLiveFrame.mapRaw) + 1.0);
    return s;
}

// The measured flow carried to cell (d, c): a third scaled by the ratio of the
// cell's pressure x rpm to the sample's, two thirds as measured.
int CarriedFlow(const Sample& s, int d, int c) {
    double ratio = (RowBar(d) * 500 * (c + 1)) / s.bar / s.rpm;
    double flow = (ratio + 2.0) * s.flow * kThird;
    return std::clamp(TruncateToInt(flow), 0, FLOW_LIMIT);
}

// A cell whose sum would pass the 32-bit range (some 65,000 full-scale samples)
// first halves its count and its sum, keeping its mean: it goes on learning, each
// new sample weighing as much as two of the older ones.
void MakeRoom(int index, int flow) {
    int32_t& count = gAutomapCount[index];
    int32_t& sum = gAutomapSum[index];
    if (sum <= INT32_MAX - flow && count < INT32_MAX) return;
    int32_t halved = count / 2;
    sum = count > 0 ? static_cast<int32_t>(static_cast<long long>(sum) * halved / count) : 0;
    count = halved;
}

void FoldIntoCell(const Sample& s, int d, int c) {
    int index = d * AUTOMAP_GRID_SIZE + c;
    int16_t& cell = gEMap[d * MAP_COLS + c];
    if (gAutomapCount[index] == 0 && cell > 0) {
        gAutomapSum[index] = MafRawToFlow(cell) * SEED_WEIGHT;
        gAutomapCount[index] = SEED_WEIGHT;
    }
    int flow = CarriedFlow(s, d, c);
    MakeRoom(index, flow);
    gAutomapSum[index] += flow;
    gAutomapCount[index] += 1;
    double mean = static_cast<double>(gAutomapSum[index]) / gAutomapCount[index];
    cell = Low16(MafFlowToRaw(TruncateToInt(mean + 0.5)));
}

}  // namespace

void AutomapStep() {
    if (!gConnected) return;
    int lowCol, highCol, lowRow, highRow;
    LiveSpanColumns(gLiveFrame.rpm, &lowCol, &highCol);
    if (!LiveSpanRows(gLiveFrame.mapRaw, gHeader.MAP_LO, gHeader.MAP_HI, &lowRow, &highRow)) return;
    Sample s = ReadSample();
    // At or below absolute vacuum the pressure ratio has no meaning (and P = 0 would
    // divide by zero): a MAP count below the sensor's -1 bar point is no sample.
    if (!(s.bar > 0.0f)) return;
    for (int d = std::max(lowRow, 0); d <= std::min(highRow, MAP_ROWS - 1); d++)
        for (int c = std::max(lowCol, 0); c <= std::min(highCol, MAP_COLS - 1); c++) FoldIntoCell(s, d, c);
}
