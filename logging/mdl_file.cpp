// Reading the outside logger's data log; see mdl_file.h.
#include "logging/mdl_file.h"

#include "window_state/page_numbers.h"
#include "window_state/ui_hooks.h"
#include "logging/log_channels.h"
#include "logging/log_records.h"
#include "logging/log_words.h"
#include "model/conversions.h"

namespace {

constexpr int MDL_COLUMNS = 6;

// Single-precision factors, widened; each product is formed in double and the
// result stored as float.
constexpr double kKiloPascalToBar = static_cast<double>(0.01f);
constexpr double kAirFlowScale = static_cast<double>(0.1f);

// Columns 1..6: injector duty, absolute pressure in kPa, rpm, ignition angle, air
// flow in tenths, throttle. injPulse, rpmPerSpeed and scratch are left to the
// plots that compute them.
void StoreMdlRecord(LogRecord* r) {
    double duty = LogWordDecimal(0);
    r->injDuty = static_cast<float>(duty);
    r->fuelCorr = static_cast<float>(2.0 * duty);
    r->boost = static_cast<float>(LogWordDecimal(1) * kKiloPascalToBar - 1.0);
    r->rpm = LogWordInt(2);
    r->temperature = TruncateToInt(LogWordDecimal(3));
    r->mafIn = static_cast<float>(LogWordDecimal(4) * kAirFlowScale);
    r->throttle = static_cast<float>(LogWordDecimal(5));
    r->speed = 0;
    r->mafOut = 0.0f;
    r->afr = 0.0f;
    r->wgDuty = 0.0f;
    r->knock = 0.0f;
    r->flags = 0;
    r->ecuLoad = 0;
    r->ecuIgnition = 0.0f;
}

// As the .log reader: a short final group still makes a record, its missing
// columns repeating the previous record's; reading stops when the buffer is full.
int ReadMdlRecords() {
    int count = 0;
    while (count < LOG_CAPACITY) {
        int got = ReadLogGroup(MDL_COLUMNS);
        if (got == 0) break;
        StoreMdlRecord(&gLogRecords[count++]);
        if (got < MDL_COLUMNS) break;
    }
    return count;
}

}  // namespace

int ReadMdlFile(const char* path) {
    if (!OpenLogWords(path)) return 0;
    ShowMdlChannels();
    gLogCount = 0;
    int count = ReadMdlRecords();
    CloseLogWords();
    gLogCount = count;
    gLogIsMdl = 1;
    CallSwitchPage(PAGE_LOG_VIEWER);
    return 1;
}
