// Word groups of a log file; see log_words.h. Each word is taken apart as it is read:
// a plain number (an optional sign, digits and at most one point) gives its digits and
// the place of its point and converts exactly from them; any other word goes to the
// exact lenient parser.
#include "logging/log_words.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "logging/log_scan.h"
#include "model/conversions.h"
#include "model/lenient_number.h"

namespace {

static_assert(LOG_WORD_SIZE > LOG_SCAN_COPY && TEXT_BUFFER_SIZE > LOG_SCAN_COPY, "room for a short word's copy");


// Digits that always convert exactly: a mantissa below 10^15 is exact in double
// precision, and so is every power of ten up to 10^15. At most 9 digits fit an int.

// The parts of a word, a character at a time.
void PartsOf(std::string_view word, LogPlainNumber* n) {
    size_t at = 0;
    n->plain = false;
    n->negative = false;
    if (at < word.size() && (word[at] == '+' || word[at] == '-')) n->negative = word[at++] == '-';
    uint64_t mantissa = 0;  // past 19 digits it wraps, and the word is no plain number
    int digits = 0, point = -1;
    for (; at < word.size(); at++) {
        unsigned digit = static_cast<unsigned char>(word[at]) - static_cast<unsigned>('0');
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
            digits++;
        } else if (word[at] == '.' && point < 0) {
            point = digits;
        } else {
            return;
        }
    }
    if (digits == 0 || digits > LOG_FAST_DIGITS) return;
    n->plain = true;
    n->digits = digits;
    n->fraction = point < 0 ? -1 : digits - point;
    n->mantissa = mantissa;
}

// The word as read, stray zero bytes included: binary content reads as no number.
std::string_view TextOf(const LogColumnWord& w) {
    return std::string_view(w.text, w.length);
}

LogPlainNumber PartsOfWord(std::string_view word) {
    LogPlainNumber n;
    PartsOf(word, &n);
    return n;
}

}  // namespace

LogColumnWord gLogColumnWords[LOG_MAX_COLUMNS];

int OpenLogWords(const char* path) {
    if (!OpenLogScan(path)) return 0;
    for (LogColumnWord& w : gLogColumnWords) {
        w.text[0] = '\0';
        w.length = 0;
        w.number.plain = false;
    }
    return 1;
}

void CloseLogWords() {
    CloseLogScan();
}

size_t ReadLogTextWord() {
    const char* bytes;
    size_t length = ScanLogWord(gTextBuffer, sizeof gTextBuffer, &bytes);
    if (length == 0) gTextBuffer[0] = '\0';
    return length;
}

// A column that the group does not reach keeps its word: at the end of the file the
// scan stores nothing.
int ReadLogGroup(int columns) {
    if (columns > LOG_MAX_COLUMNS) columns = LOG_MAX_COLUMNS;
    for (int k = 0; k < columns; k++) {
        LogColumnWord& w = gLogColumnWords[k];
        const char* bytes;
        size_t length = ScanLogWord(w.text, sizeof w.text, &bytes);
        if (length == 0) return k;
        w.length = length;
        PartsOf(std::string_view(bytes, length), &w.number);
    }
    return columns;
}

int LenientLogWordInt(int column) {
    return LenientInt(TextOf(gLogColumnWords[column]));
}

double LenientLogWordDecimal(int column) {
    return LenientDouble(TextOf(gLogColumnWords[column]));
}

int FastLogInt(std::string_view word, int* value) {
    return PlainLogInt(PartsOfWord(word), value) ? 1 : 0;
}

int FastLogDecimal(std::string_view word, double* value) {
    return PlainLogDecimal(PartsOfWord(word), value) ? 1 : 0;
}
