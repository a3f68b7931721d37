// Token reading over a buffered file; see text_reader.h.
#include "model/text_reader.h"

#include <climits>

#include "model/input_file.h"
#include "model/lenient_number.h"

namespace {

// Fills the buffer until it holds the character `ahead` past the position; then
// that character, or -1 at the end of the file.
int RefillAndPeek(TextReader* reader, size_t ahead) {
    while (reader->position + ahead >= reader->length) {
        if (!reader->file) return -1;
        size_t keep = reader->length - reader->position;
        for (size_t i = 0; i < keep; i++) reader->buffer[i] = reader->buffer[reader->position + i];
        reader->position = 0;
        reader->length = keep;
        size_t got = std::fread(reader->buffer + keep, 1, sizeof reader->buffer - keep, reader->file);
        if (got == 0) return -1;
        reader->length += got;
    }
    return reader->buffer[reader->position + ahead];
}

// The next character without taking it; -1 at the end of the file. The buffered
// case stays inline: it runs once for every character of a file.
inline int Peek(TextReader* reader, size_t ahead = 0) {
    if (reader->position + ahead < reader->length) return reader->buffer[reader->position + ahead];
    return RefillAndPeek(reader, ahead);
}

void SkipWhiteSpace(TextReader* reader) {
    for (int c = Peek(reader); c >= 0 && IsFormatSpace(static_cast<char>(c)); c = Peek(reader))
        reader->position++;
}

}  // namespace

int OpenTextReader(TextReader* reader, const char* path) {
    reader->file = OpenInputFile(path);
    reader->length = 0;
    reader->position = 0;
    return reader->file ? 1 : 0;
}

void StartTextReader(TextReader* reader, std::FILE* file) {
    reader->file = file;
    reader->length = 0;
    reader->position = 0;
}

void CloseTextReader(TextReader* reader) {
    if (reader->file) std::fclose(reader->file);
    reader->file = nullptr;
    reader->length = 0;
    reader->position = 0;
}

size_t ReadToken(TextReader* reader, char* token, size_t capacity) {
    SkipWhiteSpace(reader);
    size_t stored = 0;
    for (int c = Peek(reader); c >= 0 && !IsFormatSpace(static_cast<char>(c)); c = Peek(reader)) {
        if (stored + 1 < capacity) token[stored++] = static_cast<char>(c);
        reader->position++;
    }
    if (capacity > 0) token[stored] = '\0';
    return stored;
}

int ReadDecimal(TextReader* reader, int* value) {
    SkipWhiteSpace(reader);
    int c = Peek(reader);
    size_t signs = (c == '+' || c == '-') ? 1 : 0;
    int first = Peek(reader, signs);
    if (first < 0 || !IsDigit(static_cast<char>(first))) return 0;
    bool negative = c == '-';
    reader->position += signs;
    long long number = 0;
    for (int d = Peek(reader); d >= 0 && IsDigit(static_cast<char>(d)); d = Peek(reader)) {
        if (number <= static_cast<long long>(INT_MAX) + 1) number = number * 10 + (d - '0');
        reader->position++;
    }
    if (negative) number = -number;
    if (number > INT_MAX) number = INT_MAX;
    if (number < INT_MIN) number = INT_MIN;
    *value = static_cast<int>(number);
    return 1;
}
