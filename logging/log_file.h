// The program's own log text files: written in the running release's version
// ("5.0" with 15 columns in 6.01), read in the column layout that the file's version
// word selects (logging/log_versions.h).
#pragma once

// Replaces the log with the records of a log text file, smooths them (or derives
// the channels of releases 3.01 and 2.06 from them), sets
// gLogIsMdl to 0 and shows the Log Viewer page. A file that cannot be opened, and
// anything but a regular file (a folder, a device, a FIFO), changes nothing and
// gives 0, with LastReadError (model/input_file.h) saying why; 1 when it was read.
// At most LOG_CAPACITY records are kept: the first ones; the rest of a longer file
// is not read.
int ReadLogFile(const char* path);

// Writes records 0..gLogCount-1 as a log text file of the running release's
// version with CR LF line ends, safely (model/safe_write.h): when the file cannot be written, the old file
// stays, LastWriteError says why and 0 is returned; 1 on success. The buffer is not
// changed.
int WriteLogFile(const char* path);
