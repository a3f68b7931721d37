// The log plots' scales, found over the whole log at every paint, and the two
// channels the plots derive from other fields before they draw. Sums and products
// are formed in double precision from the single-precision fields and constants;
// what is stored is rounded to single precision.
#include <algorithm>
#include <cmath>

#include "views/log_plots_family.h"

namespace {

constexpr double kPointTwo = static_cast<double>(0.2f);
constexpr double kPulseMilliseconds = static_cast<double>(1200.0f);  // two revolutions: 120,000 ms per rpm, 1/100 duty

// Full scales above the largest value: 0 .. the next multiple of the step strictly
// above it. A log whose every value lies at or below -step would give a scale of 0 or
// less; it is drawn on the scale of an all-zero log instead (0 .. step), with every
// point on the bottom edge.
int64_t StepAboveLargest(int32_t LogRecord::*field, int step, int count) {
    int32_t largest = gLogRecords[0].*field;
    for (int i = 0; i < count; i++) largest = std::max(largest, gLogRecords[i].*field);
    int64_t full = (static_cast<int64_t>(largest) / step + 1) * step;
    return full > 0 ? full : step;
}

// The least and the largest value, both started at record 0's.
void FloatExtremes(float LogRecord::*field, int count, float* least, float* largest) {
    *least = *largest = gLogRecords[0].*field;
    for (int i = 0; i < count; i++) {
        float v = gLogRecords[i].*field;
        if (v < *least) *least = v;
        if (v > *largest) *largest = v;
    }
}

// The fifths around the data: the products 5 x least and 5 x largest are taken on the
// single-precision values, so a value just below a multiple of 0.2 falls a step lower.
void FifthsAround(float LogRecord::*field, int count, PlotScale* scale) {
    float least, largest;
    FloatExtremes(field, count, &least, &largest);
    float bottom = static_cast<float>(std::floor(5.0 * least) * kPointTwo);
    float top = static_cast<float>(std::floor(5.0 * largest) * kPointTwo + kPointTwo);
    scale->bottom = bottom;
    scale->top = top;
}

// The least value starts at 0, so the bottom is never above 0; the largest starts at
// record 0's.
void ZeroOrLeast(float LogRecord::*field, int count, PlotScale* scale) {
    float least = 0.0f, largest = gLogRecords[0].*field;
    for (int i = 0; i < count; i++) {
        float v = gLogRecords[i].*field;
        if (v < least) least = v;
        if (v > largest) largest = v;
    }
    scale->bottom = least;
    scale->top = largest;
}

void OneOrLargest(float LogRecord::*field, int count, PlotScale* scale) {
    float largest = 1.0f;
    for (int i = 0; i < count; i++) largest = std::max(largest, gLogRecords[i].*field);
    scale->bottom = 0.0;
    scale->top = largest;
}

}  // namespace

PlotScale FindPlotScale(const LogPlotMember& member, int count) {
    PlotScale scale{static_cast<int64_t>(member.fixedBottom), static_cast<int64_t>(member.fixedTop), member.fixedBottom,
                    member.fixedTop};
    switch (member.scale) {
    case SCALE_FIXED: break;
    case SCALE_STEP_ABOVE_LARGEST:
        scale.intBottom = 0;
        scale.intTop = StepAboveLargest(member.intField, member.scaleStep, count);
        break;
    case SCALE_FIFTHS_AROUND: FifthsAround(member.floatField, count, &scale); break;
    case SCALE_ZERO_OR_LEAST: ZeroOrLeast(member.floatField, count, &scale); break;
    case SCALE_ONE_OR_LARGEST: OneOrLargest(member.floatField, count, &scale); break;
    }
    return scale;
}

// The injector's open time per cycle in milliseconds: two revolutions (120,000 / rpm
// ms) times the duty fraction; 0 at or below 100 rpm.
void DeriveInjectorPulse(int count) {
    for (int i = 0; i < count; i++) {
        LogRecord& r = gLogRecords[i];
        r.injPulse = 0.0f;
        if (r.rpm > 100) r.injPulse = static_cast<float>(kPulseMilliseconds / r.rpm * r.injDuty);
    }
}

// Engine speed per km/h (0 at or below 10 km/h), then smoothed over the records
// i-2..i+1 with the weights 2, 1, 1, 1: the window leans one record into the past.
// The sums read the unsmoothed copy in scratch, so no smoothed value feeds another;
// records 0, 1, count-2 and count-1 keep their ratio.
void DeriveRpmPerSpeed(int count) {
    for (int i = 0; i < count; i++) {
        LogRecord& r = gLogRecords[i];
        r.rpmPerSpeed = 0.0f;
        if (r.speed > 10) r.rpmPerSpeed = static_cast<float>(static_cast<double>(r.rpm) / r.speed);
        r.scratch = r.rpmPerSpeed;
    }
    if (count <= 4) return;
    for (int i = 2; i <= count - 3; i++) {
        const LogRecord* r = gLogRecords;
        double sum = 2.0 * r[i - 2].scratch + r[i - 1].scratch + r[i].scratch + r[i + 1].scratch;
        gLogRecords[i].rpmPerSpeed = static_cast<float>(sum * kPointTwo);
    }
}
