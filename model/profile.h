// The profile text format: key:value tokens for the keyed words of the settings
// block and eight sections for the curves and maps. One format serves full profiles
// (.crv), partial settings (.par), "default.cfg" and "workmap.cfg".
#pragma once

#include <cstdio>

// Reads the file over the model: what it names is replaced, the rest stays. Every
// block is marked for upload first, also when the file does not open.
void ReadProfile(const char* path);

// Writes the whole model. The file is replaced whole or not at all: when it cannot
// be written, the old file stays and nothing else changes. 1 on success, else 0.
int WriteProfile(const char* path);

void WriteIntKey(std::FILE* file, const char* key, int value);
void WriteVoltKey(std::FILE* file, const char* key, int count);
