// The outside logger's data log (".mdl"): six numbers per record, no magic, no
// version, no header; read only.
#pragma once

// Replaces the log with the file's records, shows exactly the six channels a .mdl
// log carries, sets gLogIsMdl to 1 and shows the Log Viewer page; no smoothing. A
// file that cannot be opened, and anything but a regular file, changes nothing and
// gives 0, with LastReadError (model/input_file.h) saying why; 1 when it was read.
// At most LOG_CAPACITY records are kept: the first ones; the rest of a longer file
// is not read.
int ReadMdlFile(const char* path);
