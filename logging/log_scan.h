// The word scan under both log readers: a file read a buffer at a time and split into
// white-space separated words, line structure playing no part. White space is blank,
// tab, carriage return, line feed, vertical tab and form feed; every other byte, a
// zero byte too, belongs to a word.
#pragma once

#include <cstddef>

constexpr size_t LOG_SCAN_COPY = 16;

// Opens the file for the scan: 1 on success, else 0 (also for anything but a regular
// file).
int OpenLogScan(const char* path);
void CloseLogScan();

// Reads the next word into out: at most capacity - 1 characters and a terminating
// zero; the rest of a longer word is skipped, so it still counts as one word. Gives
// the stored length; 0 at the end of the file, with nothing stored. Capacity must be
// at least LOG_SCAN_COPY + 1: a short word is stored with LOG_SCAN_COPY bytes at
// once, so out's bytes behind the terminator may change too. *bytes is set to the
// stored word's bytes where they can be read at once: in the scan's buffer, valid
// until the next call, or out.
size_t ScanLogWord(char* out, size_t capacity, const char** bytes);
