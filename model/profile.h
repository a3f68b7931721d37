// The profile text format: key:value tokens for the keyed words of the settings
// block and eight sections for the curves and maps. One format serves full profiles
// (.crv), partial settings (.par), "default.cfg" and "workmap.cfg". Each release
// reads and writes its own keys and sections (model/profile_releases.h).
#pragma once

#include <cstdio>

// Reads the file over the model: what it names is replaced, the rest stays. Every
// block is marked for upload first, also when the file does not open. Only a
// regular file is read: a folder, a device or a FIFO reads as a missing file. 1 when
// the file was read, whatever it held; 0 when it could not be opened, the model
// being as it was, with LastReadError (model/input_file.h) saying why.
int ReadProfile(const char* path);
// Reads the text of the open stream over the model as ReadProfile reads a file that
// opened, to the stream's end, and closes the stream.
void ReadProfileStream(std::FILE* file);

// Writes the whole model, safely (model/safe_write.h): when the file cannot be
// written, the old file stays, nothing else changes, LastWriteError says why and 0 is
// returned; 1 on success.
int WriteProfile(const char* path);
// Writes the whole model into the open stream, as WriteProfile writes its file.
void WriteProfileStream(std::FILE* file);

void WriteIntKey(std::FILE* file, const char* key, int value);
void WriteVoltKey(std::FILE* file, const char* key, int count);
