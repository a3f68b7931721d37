// Reads a text file as a stream of white-space separated tokens, the way the profile
// and log formats are read: line structure plays no part, and no token is ever
// stored past the buffer it is read into.
#pragma once

#include <cstddef>
#include <cstdio>

struct TextReader {
    std::FILE* file = nullptr;
    unsigned char buffer[65536];
    size_t length = 0;
    size_t position = 0;
};

// 1 when the file opened for reading, else 0 with LastReadError saying why. Only a
// regular file (or a link to one) is opened (model/input_file.h): a folder, a device
// or a FIFO gives 0 at once, as a missing file does, so no read waits for a writer or
// goes on without end.
int OpenTextReader(TextReader* reader, const char* path);
// Reads the stream, already open, from where it stands; CloseTextReader closes it.
void StartTextReader(TextReader* reader, std::FILE* file);
void CloseTextReader(TextReader* reader);

// Skips white space, then reads the run of characters up to the next white space.
// At most capacity - 1 characters are stored, followed by a terminating zero; the
// rest of a longer run is skipped, so it still counts as one token. Returns the
// number of characters stored; 0 means the end of the file.
size_t ReadToken(TextReader* reader, char* token, size_t capacity);

// Reads one decimal integer as scanf's "%d" does: skips white space, then an
// optional sign and digits. When no digit follows, the characters after the white
// space stay unread (the sign too) and 0 is returned; else 1 and *value (beyond the
// 32-bit range: its nearest end).
int ReadDecimal(TextReader* reader, int* value);
