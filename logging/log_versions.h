// The log text files of each release: the version a release writes, with its
// columns, titles and row formats, the version words its reader knows, and what the
// reader does with the records after reading them. One row per release; release
// 6.01's row is the current format.
#pragma once

#include "model/release.h"

// A version word the reader knows and the words per record (and header words) of
// its layout, columns 1..columns of RPM .. WGDuty.
struct LogVersionWord {
    const char* word;
    int columns;
};

struct LogVersion {
    // Writing: the first line without its line end, the number of columns, the
    // column header with its line end, and the row format of one record: printf
    // conversions of the first `columnsWritten` columns in file order, then the line
    // end. Every release writes a leading part of the same columns.
    const char* firstLine;
    int columnsWritten;
    const char* header;
    const char* rowFormat;
    // Reading: the version words compared exactly, then the layout of any other word.
    const LogVersionWord* versionWords;
    int versionWordCount;
    int otherColumns;
    // Runs over records 0..count-1 once they are read.
    void (*afterReading)(int count);
};

extern const LogVersion kLogVersions[RELEASE_COUNT];

// The running release's row.
const LogVersion& LogVersionNow();

// Words per record of a file with this version word, for the running release.
int LogColumnsOfVersion(const char* version);
