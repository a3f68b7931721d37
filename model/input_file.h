// The one way the program opens a file to read it (profiles, logs, firmware): only a
// regular file, or a link to one, is opened, and what the path names is looked at
// before anything is opened, so a FIFO is never waited on and a device never read.
#pragma once

#include <cstdio>

// "cannot open PATH: REASON", cut to fit.
constexpr int READ_ERROR_SIZE = 4096 + 256;

// What kept a file from being opened for reading.
enum InputProblem {
    INPUT_READABLE,     // it opened
    INPUT_MISSING,      // nothing of that name
    INPUT_FOLDER,       // a folder
    INPUT_NOT_REGULAR,  // a FIFO, a device, a socket
    INPUT_UNREADABLE,   // the system refused it (permissions, a path too long, ...)
};

// Opens the file for reading in binary; nullptr when it cannot be read, with
// *problem (when given) and LastReadError saying why.
std::FILE* OpenInputFile(const char* path, InputProblem* problem = nullptr);

// Why the last open that failed failed: "cannot open PATH: it is a folder",
// "...: it is not a regular file", "...: No such file or directory". "" after an
// open that succeeded.
const char* LastReadError();
// The reason alone, without "cannot open PATH: ".
const char* LastReadReason();
