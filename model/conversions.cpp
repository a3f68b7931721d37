// Unit conversions; see conversions.h.
#include "model/conversions.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/calibration.h"

char gTextBuffer[TEXT_BUFFER_SIZE];

namespace {

// 5/4095 rounded to single precision: slightly above the exact fraction, so that
// count 4095 computes to 5.00000018 before the clamp.
constexpr double kVoltsPerCount = static_cast<double>(0.0012210013f);
constexpr double kIatPointsPerVolt = static_cast<double>(6.4f);
constexpr double kAfrSpanFactor = static_cast<double>(0.002f);
constexpr double kHundredth = static_cast<double>(0.01f);
constexpr double kPsiPerBar = 14.7;

// The formats the tick prints at every frame: a whole number or a fixed number of
// decimals, each perhaps followed by a percent sign.
struct NumberFormat {
    const char* format;
    int decimals;  // -1: a whole number
    bool percent;
};
constexpr NumberFormat kNumberFormats[] = {
    {"%d", -1, false}, {"%d%%", -1, true}, {"%.1f", 1, false}, {"%.2f", 2, false}};

const NumberFormat* FindNumberFormat(const char* format) {
    for (const NumberFormat& f : kNumberFormats)
        if (std::strcmp(format, f.format) == 0) return &f;
    return nullptr;
}

// Those are written by to_chars, which gives what printf gives in the C locale
// without reading the format; 0 when the number does not fit the buffer.
int PrintNumber(const NumberFormat& f, va_list args) {
    char* last = gTextBuffer + sizeof gTextBuffer - 2;  // room for '%' and the end
    std::to_chars_result end = f.decimals < 0
                                   ? std::to_chars(gTextBuffer, last, va_arg(args, int))
                                   : std::to_chars(gTextBuffer, last, va_arg(args, double), std::chars_format::fixed,
                                                   f.decimals);
    if (end.ec != std::errc()) return 0;
    if (f.percent) *end.ptr++ = '%';
    *end.ptr = '\0';
    return 1;
}

}  // namespace

const char* PrintText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const NumberFormat* number = FindNumberFormat(format);
    int printed = number != nullptr && PrintNumber(*number, args);
    va_end(args);
    if (printed) return gTextBuffer;
    // Everything else, and a number too long for the buffer, which printf cuts.
    va_start(args, format);
    std::vsnprintf(gTextBuffer, sizeof gTextBuffer, format, args);
    va_end(args);
    return gTextBuffer;
}

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

int VoltsToRaw(float volts) {
    double n = static_cast<double>(volts) * 819.0 + 0.5;
    // NaN reads as 0 V.
    if (!(n >= 0.0)) return 0;
    if (n >= 4096.0) return 4095;
    return static_cast<int>(n);
}

double RawToVolts(int count) {
    double volts = count * kVoltsPerCount;
    if (volts > 5.0) return 5.0;
    if (volts < 0.0) return 0.0;
    return volts;
}

const char* FormatVolts(int count) {
    return PrintText("%.2f", RawToVolts(count));
}

// With both calibration points at the same count the line has no slope; every
// count then reads as 0.0 bar rather than a division by zero.
double RawToBar(int count) {
    int span = gHeader.MAP_00V - gHeader.MAP_05V;
    if (span == 0) return 0.0;
    return static_cast<double>(count - gHeader.MAP_05V) / static_cast<double>(span) * 0.5 - 0.5;
}

const char* FormatMapValue(int count) {
    float bar = static_cast<float>(RawToBar(count));
    switch (gHeader.MAP_UNITS) {
    case 0: PrintText("%.2f", RawToVolts(count)); break;
    case 1: PrintText("%.2f", static_cast<double>(bar)); break;
    case 2: PrintText("%.2f", static_cast<double>(bar) * kPsiPerBar); break;
    default: break;  // any other unit prints nothing: the buffer keeps its text
    }
    return gTextBuffer;
}

int BarToRaw(int hundredths) {
    float zero = static_cast<float>(RawToVolts(gHeader.MAP_00V));
    double minusHalf = RawToVolts(gHeader.MAP_05V);
    float span = static_cast<float>(zero - minusHalf);
    float volts = static_cast<float>(minusHalf + (hundredths * kHundredth + 0.5) * span * 2);
    return VoltsToRaw(volts);
}

// Equal throttle points give 0 % rather than a division by zero.
int ThrottleRawToPercent(int count) {
    long long span = gHeader.THROTTLE_HI - gHeader.THROTTLE_LO;
    if (span == 0) return 0;
    return static_cast<int>((count - static_cast<long long>(gHeader.THROTTLE_LO)) * 100 / span);
}

int ThrottlePercentToRaw(int percent) {
    long long span = gHeader.THROTTLE_HI - gHeader.THROTTLE_LO;
    return static_cast<int>(gHeader.THROTTLE_LO + span * percent / 100);
}

int IatRawToCelsius(int count) {
    const int16_t* t = gSensors.iatCalibration;
    double x = RawToVolts(count) * kIatPointsPerVolt;
    if (x < 0.0) x = 0.0;
    if (x > 32.0) x = 32.0;
    int i = static_cast<int>(x);
    if (i >= IAT_POINTS - 1) return t[IAT_POINTS - 1];
    double f = x - i;
    return static_cast<int>(t[i] * (1 - f) + t[i + 1] * f);
}

int IatCelsiusToRaw(int celsius) {
    const int16_t* t = gSensors.iatCalibration;
    for (int i = 0; i < IAT_POINTS - 1; i++) {
        if (t[i + 1] <= celsius && celsius < t[i]) {
            long long d = t[i] - t[i + 1];
            return static_cast<int>(128 * i + ((t[i] - static_cast<long long>(celsius)) * 128 + d / 2 - 1) / d);
        }
    }
    return 0;
}

double AfrFromRaw(int count) {
    return RawToVolts(count) * (gHeader.AFR_5V - gHeader.AFR_0V) * kAfrSpanFactor +
           gHeader.AFR_0V * kHundredth;
}

// Negative counts and flows have no table entry below the first: they read as 0.
int MafRawToFlow(int count) {
    const uint16_t* c = gSensors.mafCalibration;
    if (count > 4095) count = 4095;
    if (count < 0) count = 0;
    int i = count / 128, f = count % 128;
    return (c[i] * (128 - f) + c[i + 1] * f + 64) / 128;
}

int MafFlowToRaw(int flow) {
    const uint16_t* r = gSensors.mafReverse;
    if (flow > 32767) flow = 32767;
    if (flow < 0) flow = 0;
    int i = flow / 128, f = flow % 128;
    return (r[i] * (128 - f) + r[i + 1] * f + 64) / 128;
}

int MafFlowToRawSearch(int flow) {
    const uint16_t* c = gSensors.mafCalibration;
    for (int i = 0; i < MAF_POINTS - 1; i++) {
        if (c[i] <= flow && flow < c[i + 1]) {
            long long d = c[i + 1] - c[i];
            return static_cast<int>(128 * i + ((flow - static_cast<long long>(c[i])) * 128 + d / 2) / d);
        }
    }
    return 4096;
}
