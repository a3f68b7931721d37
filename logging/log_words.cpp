// Word groups of a log file; see log_words.h.
#include "logging/log_words.h"

#include <string_view>

#include "model/conversions.h"
#include "model/lenient_number.h"
#include "model/text_reader.h"

namespace {

TextReader sReader;
char sWords[LOG_MAX_COLUMNS][LOG_WORD_SIZE];
size_t sLengths[LOG_MAX_COLUMNS];

// The word as read, stray zero bytes included: binary content reads as no number.
std::string_view ColumnWord(int column) {
    if (column < 0 || column >= LOG_MAX_COLUMNS) return {};
    return std::string_view(sWords[column], sLengths[column]);
}

}  // namespace

int OpenLogWords(const char* path) {
    if (!OpenTextReader(&sReader, path)) return 0;
    for (int k = 0; k < LOG_MAX_COLUMNS; k++) {
        sWords[k][0] = '\0';
        sLengths[k] = 0;
    }
    return 1;
}

void CloseLogWords() { CloseTextReader(&sReader); }

size_t ReadLogTextWord() { return ReadToken(&sReader, gTextBuffer, sizeof gTextBuffer); }

int ReadLogGroup(int columns) {
    if (columns > LOG_MAX_COLUMNS) columns = LOG_MAX_COLUMNS;
    for (int k = 0; k < columns; k++) {
        // At the end of the file ReadToken stores only a terminator in the first
        // byte: put the first character back, so the column keeps its word.
        char first = sWords[k][0];
        size_t length = ReadToken(&sReader, sWords[k], LOG_WORD_SIZE);
        if (length == 0) {
            sWords[k][0] = first;
            return k;
        }
        sLengths[k] = length;
    }
    return columns;
}

int LogWordInt(int column) { return LenientInt(ColumnWord(column)); }

double LogWordDecimal(int column) { return LenientDouble(ColumnWord(column)); }
