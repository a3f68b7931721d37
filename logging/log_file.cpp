// Reading and writing log text files; see log_file.h.
#include "logging/log_file.h"

#include <cstdio>

#include "window_state/page_numbers.h"
#include "window_state/ui_hooks.h"
#include "logging/log_records.h"
#include "logging/log_versions.h"
#include "logging/log_words.h"
#include "model/conversions.h"
#include "model/safe_write.h"

namespace {

// How a column's word becomes its field.
enum LogConversion {
    LEADING_INT,        // optional sign and digits, the rest ignored
    TRUNCATED_DECIMAL,  // leading decimal number, truncated toward zero
    DECIMAL,            // leading decimal number, stored as float
};

struct LogColumn {
    LogConversion conversion;
    int32_t LogRecord::* intField;
    float LogRecord::* floatField;
};

// The columns of a log text file in file order (RPM .. WGDuty); older versions
// hold a leading part of them.
const LogColumn kLogColumns[LOG_MAX_COLUMNS] = {
    {LEADING_INT, &LogRecord::rpm, nullptr},
    {DECIMAL, nullptr, &LogRecord::boost},
    {DECIMAL, nullptr, &LogRecord::throttle},
    {DECIMAL, nullptr, &LogRecord::mafIn},
    {DECIMAL, nullptr, &LogRecord::mafOut},
    {DECIMAL, nullptr, &LogRecord::fuelCorr},
    {LEADING_INT, &LogRecord::temperature, nullptr},
    {DECIMAL, nullptr, &LogRecord::afr},
    {TRUNCATED_DECIMAL, &LogRecord::speed, nullptr},
    {DECIMAL, nullptr, &LogRecord::injDuty},
    {DECIMAL, nullptr, &LogRecord::knock},
    {LEADING_INT, &LogRecord::flags, nullptr},
    {LEADING_INT, &LogRecord::ecuLoad, nullptr},
    {DECIMAL, nullptr, &LogRecord::ecuIgnition},
    {DECIMAL, nullptr, &LogRecord::wgDuty},
};

void StoreColumn(LogRecord* record, int column, int fromWord) {
    const LogColumn& c = kLogColumns[column];
    switch (c.conversion) {
    case LEADING_INT: record->*c.intField = fromWord ? LogWordInt(column) : 0; break;
    case TRUNCATED_DECIMAL: record->*c.intField = fromWord ? TruncateToInt(LogWordDecimal(column)) : 0; break;
    case DECIMAL: record->*c.floatField = fromWord ? static_cast<float>(LogWordDecimal(column)) : 0.0f; break;
    }
}

// Fills the record from the column words; the columns the layout lacks are 0.
// injPulse, rpmPerSpeed and scratch are left to the plots that compute them.
// The derived channels stay 0 but after the reader that derives them.
void StoreRecord(LogRecord* record, int columns) {
    for (int k = 0; k < LOG_MAX_COLUMNS; k++) StoreColumn(record, k, k < columns);
    record->acceleration = 0.0f;
    record->wheelHp = 0;
}

// Takes records until the end of the file or until the buffer is full; the words
// of a short final group still make a record, its missing columns repeating the
// previous record's words.
int ReadRecords(int columns) {
    int count = 0;
    while (count < LOG_CAPACITY) {
        int got = ReadLogGroup(columns);
        if (got == 0) break;
        StoreRecord(&gLogRecords[count++], columns);
        if (got < columns) break;
    }
    return count;
}

// The magic (not checked), the version word and the header words, skipped by count.
int ReadLogHead() {
    ReadLogTextWord();
    ReadLogTextWord();
    int columns = LogColumnsOfVersion(gTextBuffer);
    for (int k = 0; k < columns; k++) ReadLogTextWord();
    return columns;
}

// One record in the running release's row format, which converts a leading part
// of these fields; printf ignores the arguments after the last conversion.
void WriteLogRow(std::FILE* file, const char* format, const LogRecord& r) {
    std::fprintf(file, format, r.rpm, static_cast<double>(r.boost), static_cast<double>(r.throttle),
                 static_cast<double>(r.mafIn), static_cast<double>(r.mafOut), static_cast<double>(r.fuelCorr),
                 r.temperature, static_cast<double>(r.afr), r.speed, static_cast<double>(r.injDuty),
                 static_cast<double>(r.knock), r.flags, r.ecuLoad, static_cast<double>(r.ecuIgnition),
                 static_cast<double>(r.wgDuty));
}

}  // namespace

int ReadLogFile(const char* path) {
    if (!OpenLogWords(path)) return 0;
    gLogCount = 0;
    gLogIsMdl = 0;
    int columns = ReadLogHead();
    int count = ReadRecords(columns);
    CloseLogWords();
    gLogCount = count;
    LogVersionNow().afterReading(gLogCount);
    CallSwitchPage(PAGE_LOG_VIEWER);
    return 1;
}

int WriteLogFile(const char* path) {
    SafeWrite out;
    std::FILE* file = BeginSafeWrite(&out, path);
    if (!file) return 0;
    const LogVersion& version = LogVersionNow();
    std::fprintf(file, "%s\r\n", version.firstLine);
    std::fputs(version.header, file);
    int count = gLogCount < 0 ? 0 : (gLogCount > LOG_CAPACITY ? LOG_CAPACITY : gLogCount);
    for (int i = 0; i < count; i++) WriteLogRow(file, version.rowFormat, gLogRecords[i]);
    return CommitSafeWrite(&out);
}
