// The log files of each release; see log_versions.h.
#include "logging/log_versions.h"

#include <cstring>

#include "logging/log_derived_channels.h"
#include "logging/log_smoothing.h"

namespace {

// One column's title or format after the other, as in the file.
// clang-format off
// Titles and row formats of the columns that every release writes alike,
// RPM .. SPEED, but for the THROTTLE title, which has two more blanks before 6.01.
#define TITLES_TO_BOOST "  RPM     " "BOOST     "
#define TITLES_MAFIN_TO_SPEED "MAFIn     " "MAFOut    " "FuelCorr    " "TEMP      " "AFR     " "SPEED    "
#define TITLES_TO_SPEED_BEFORE_601 TITLES_TO_BOOST "THROTTLE     " TITLES_MAFIN_TO_SPEED
#define FORMATS_TO_SPEED                                                                                \
    "%5d     " "%1.2f       " "%1.2f      " "%1.2f       " "%1.2f        " "%4.0f     " "%3d    " \
    "%2.2f       " "%3d         "

const LogVersionWord kWords601[] = {
    {.word = "5.0", .columns = 15},
    {.word = "4.0", .columns = 14},
    {.word = "3.0", .columns = 12},
};
const LogVersionWord kWords503[] = {{.word = "4.0", .columns = 14}};
const LogVersionWord kWords403[] = {{.word = "1.0", .columns = 10}, {.word = "3.0", .columns = 12}};

}  // namespace

const LogVersion kLogVersions[RELEASE_COUNT] = {
    // 6.01: 15 columns, RPM .. WGDuty.
    {.firstLine = "CORVANE_LOG_FILE_Ver 5.0",
     .columnsWritten = 15,
     .header = TITLES_TO_BOOST "THROTTLE   " TITLES_MAFIN_TO_SPEED "INJ.DUTY  " "KNOCK  " "FLAGS   " "LOAD    " "IGN   "
               "WGDuty" "\r\n",
     .rowFormat = FORMATS_TO_SPEED "%3.1f   " "%1.2f    " "%3d    " "%3d  " "%3.2f      " "%3.1f  " "\r\n",
     .versionWords = kWords601,
     .versionWordCount = RowCount(kWords601),
     .otherColumns = 11,
     .afterReading = SmoothLog},
    // 5.03: 14 columns, RPM .. IGN.
    {.firstLine = "CORVANE_LOG_FILE_Ver 4.0",
     .columnsWritten = 14,
     .header = TITLES_TO_SPEED_BEFORE_601 "INJ.DUTY  " "KNOCK  " "FLAGS  " "LOAD  " "IGN" "\r\n",
     .rowFormat = FORMATS_TO_SPEED "%3.1f  " "%1.2f       " "%3d   " "%3d    " "%3.2f  " "\r\n",
     .versionWords = kWords503,
     .versionWordCount = RowCount(kWords503),
     .otherColumns = 12,
     .afterReading = SmoothLog},
    // 4.03: 12 columns, RPM .. FLAGS; FLAGS keeps its blanks before the line end.
    {.firstLine = "CORVANE_LOG_FILE_Ver 3.0",
     .columnsWritten = 12,
     .header = TITLES_TO_SPEED_BEFORE_601 "INJ.DUTY  " "KNOCK   " "FLAGS" "\r\n",
     .rowFormat = FORMATS_TO_SPEED "%3.1f  " "%1.2f  " "%3d    " "\r\n",
     .versionWords = kWords403,
     .versionWordCount = RowCount(kWords403),
     .otherColumns = 11,
     .afterReading = SmoothLogSpeedsAndBoost},
    // 3.01: 10 columns, RPM .. INJ.DUTY; the version word is never tested.
    {.firstLine = "CORVANE_LOG_FILE_Ver 1.0",
     .columnsWritten = 10,
     .header = TITLES_TO_SPEED_BEFORE_601 "INJ.DUTY" "\r\n",
     .rowFormat = FORMATS_TO_SPEED "%3.1f  " "\r\n",
     .versionWords = nullptr,
     .versionWordCount = 0,
     .otherColumns = 10,
     .afterReading = DeriveLogChannels},
    // 2.06: as 3.01.
    {.firstLine = "CORVANE_LOG_FILE_Ver 1.0",
     .columnsWritten = 10,
     .header = TITLES_TO_SPEED_BEFORE_601 "INJ.DUTY" "\r\n",
     .rowFormat = FORMATS_TO_SPEED "%3.1f  " "\r\n",
     .versionWords = nullptr,
     .versionWordCount = 0,
     .otherColumns = 10,
     .afterReading = DeriveLogChannels},
};

// clang-format on

const LogVersion& LogVersionNow() {
    return kLogVersions[ReleaseRow()];
}

int LogColumnsOfVersion(const char* version) {
    const LogVersion& v = LogVersionNow();
    for (int k = 0; k < v.versionWordCount; k++)
        if (std::strcmp(version, v.versionWords[k].word) == 0) return v.versionWords[k].columns;
    return v.otherColumns;
}
