// Writes a file whole or not at all: the text goes into a temporary file beside the
// target, which is renamed over the target only once every byte was written. A
// target that cannot be created leaves nothing behind and the old file untouched.
#pragma once

#include <cstdio>

constexpr int ATOMIC_PATH_SIZE = 4096;

struct AtomicFile {
    std::FILE* file = nullptr;
    char target[ATOMIC_PATH_SIZE];
    char temporary[ATOMIC_PATH_SIZE + 8];
};

// Opens the temporary file for writing; nullptr when it cannot be created (the
// folder is missing, not writable, or the path too long).
std::FILE* BeginAtomicWrite(AtomicFile* out, const char* path);

// Closes the temporary file and renames it over the target: 1 on success. On any
// write or rename failure the temporary file is removed and 0 returned.
int CommitAtomicWrite(AtomicFile* out);
