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

// A plain number's parts.
struct PlainNumber {
    bool plain;  // the word is one, of at most FAST_DIGITS digits
    bool negative;
    int digits;
    int fraction;  // digits after the point; -1 without a point
    uint64_t mantissa;
};

// A column's word as read, and its parts.
struct ColumnWord {
    char text[LOG_WORD_SIZE];
    size_t length;
    PlainNumber number;
};
static_assert(LOG_WORD_SIZE > LOG_SCAN_COPY && TEXT_BUFFER_SIZE > LOG_SCAN_COPY, "room for a short word's copy");

ColumnWord sColumns[LOG_MAX_COLUMNS];

// Digits that always convert exactly: a mantissa below 10^15 is exact in double
// precision, and so is every power of ten up to 10^15. At most 9 digits fit an int.
constexpr int FAST_DIGITS = 15;
constexpr int FAST_INT_DIGITS = 9;
constexpr double kPowersOfTen[FAST_DIGITS + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The parts of a word, a character at a time.
void PartsOf(std::string_view word, PlainNumber* n) {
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
    if (digits == 0 || digits > FAST_DIGITS) return;
    n->plain = true;
    n->digits = digits;
    n->fraction = point < 0 ? -1 : digits - point;
    n->mantissa = mantissa;
}

bool PlainInt(const PlainNumber& n, int* value) {
    if (!n.plain || n.fraction >= 0 || n.digits > FAST_INT_DIGITS) return false;
    int v = static_cast<int>(n.mantissa);
    *value = n.negative ? -v : v;
    return true;
}

// A correctly rounded quotient of two exact doubles is the correctly rounded value of
// the decimal, as the exact parser gives it.
bool PlainDecimal(const PlainNumber& n, double* value) {
    if (!n.plain) return false;
    double v = static_cast<double>(n.mantissa);
    if (n.fraction > 0) v /= kPowersOfTen[n.fraction];
    *value = n.negative ? -v : v;
    return true;
}

// The word as read, stray zero bytes included: binary content reads as no number.
std::string_view TextOf(const ColumnWord& w) {
    return std::string_view(w.text, w.length);
}

const ColumnWord* ColumnAt(int column) {
    return column >= 0 && column < LOG_MAX_COLUMNS ? &sColumns[column] : nullptr;
}

PlainNumber PartsOfWord(std::string_view word) {
    PlainNumber n;
    PartsOf(word, &n);
    return n;
}

}  // namespace

int OpenLogWords(const char* path) {
    if (!OpenLogScan(path)) return 0;
    for (ColumnWord& w : sColumns) {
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
        ColumnWord& w = sColumns[k];
        const char* bytes;
        size_t length = ScanLogWord(w.text, sizeof w.text, &bytes);
        if (length == 0) return k;
        w.length = length;
        PartsOf(std::string_view(bytes, length), &w.number);
    }
    return columns;
}

int LogWordInt(int column) {
    const ColumnWord* w = ColumnAt(column);
    if (w == nullptr) return 0;
    int value;
    return PlainInt(w->number, &value) ? value : LenientInt(TextOf(*w));
}

double LogWordDecimal(int column) {
    const ColumnWord* w = ColumnAt(column);
    if (w == nullptr) return 0.0;
    double value;
    return PlainDecimal(w->number, &value) ? value : LenientDouble(TextOf(*w));
}

int FastLogInt(std::string_view word, int* value) {
    return PlainInt(PartsOfWord(word), value) ? 1 : 0;
}

int FastLogDecimal(std::string_view word, double* value) {
    return PlainDecimal(PartsOfWord(word), value) ? 1 : 0;
}
