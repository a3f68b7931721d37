// Unit conversions between raw 12-bit counts and volts, bar, psi, percent, degrees
// Celsius, air-fuel ratio and air flow, read from the current calibration. The
// arithmetic is exact as written: single precision only where a value is stored as
// float, double everywhere else.
#pragma once

constexpr int TEXT_BUFFER_SIZE = 128;

// One shared buffer for short texts; valid until the next print into it.
extern char gTextBuffer[TEXT_BUFFER_SIZE];

// Bounded printf into gTextBuffer; returns the buffer.
const char* PrintText(const char* format, ...) __attribute__((format(printf, 1, 2)));

int VoltsToRaw(float volts);
double RawToVolts(int count);
const char* FormatVolts(int count);
double RawToBar(int count);
const char* FormatMapValue(int count);
int BarToRaw(int hundredths);
int ThrottleRawToPercent(int count);
int ThrottlePercentToRaw(int percent);
int IatRawToCelsius(int count);
int IatCelsiusToRaw(int celsius);
double AfrFromRaw(int count);
int MafRawToFlow(int count);
int MafFlowToRaw(int flow);
int MafFlowToRawSearch(int flow);

// Truncates toward zero into the int range; NaN gives 0 and values beyond the
// range give its nearest end, where a plain cast would be undefined.
int TruncateToInt(double value);
