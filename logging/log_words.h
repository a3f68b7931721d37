// Reads a log file as a stream of white-space separated words taken in groups, one
// group per record, the way both log readers do: line structure plays no part, so
// a row with fewer or more words than a record simply shifts the words after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A data word is held in 31 characters and its terminator. A longer word is cut to
// its first 31 characters and the rest of it skipped: it still counts as one word,
// so the words after it keep their columns, and it reads as the leading number of
// those 31 characters.
constexpr int LOG_WORD_SIZE = 32;
// The widest record: the 15 columns of the current log version.
constexpr int LOG_MAX_COLUMNS = 15;

// Opens the file: 1 on success, else 0 with nothing changed. Every column word
// starts out empty.
int OpenLogWords(const char* path);
void CloseLogWords();

// Reads the next word into gTextBuffer (the magic, the version and the header
// words), cut to what the buffer holds. Returns its length; 0 at the end of the file.
size_t ReadLogTextWord();

// Reads the next group of up to `columns` words (at most LOG_MAX_COLUMNS), word k
// into column k. Returns how many were read: fewer at the end of the file, 0 when
// no word was left. A column that the group did not reach keeps its word from the
// previous group (empty before the first), so its value repeats.
int ReadLogGroup(int columns);

// A plain number's parts, taken as its word is read: an optional sign, digits and at
// most one point.
struct LogPlainNumber {
    bool plain;  // the word is one, of at most LOG_FAST_DIGITS digits
    bool negative;
    int digits;
    int fraction;  // digits after the point; -1 without a point
    uint64_t mantissa;
};

// A column's word as read, and its parts.
struct LogColumnWord {
    char text[LOG_WORD_SIZE];
    size_t length;
    LogPlainNumber number;
};
extern LogColumnWord gLogColumnWords[LOG_MAX_COLUMNS];

// Digits that always convert exactly: a mantissa below 10^15 is exact in double
// precision, and so is every power of ten up to 10^15. At most 9 digits fit an int.
constexpr int LOG_FAST_DIGITS = 15;
constexpr int LOG_FAST_INT_DIGITS = 9;
constexpr double kLogPowersOfTen[LOG_FAST_DIGITS + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

inline bool PlainLogInt(const LogPlainNumber& n, int* value) {
    if (!n.plain || n.fraction >= 0 || n.digits > LOG_FAST_INT_DIGITS) return false;
    int v = static_cast<int>(n.mantissa);
    *value = n.negative ? -v : v;
    return true;
}

// A correctly rounded quotient of two exact doubles is the correctly rounded value of
// the decimal, as the exact parser gives it.
inline bool PlainLogDecimal(const LogPlainNumber& n, double* value) {
    if (!n.plain) return false;
    double v = static_cast<double>(n.mantissa);
    if (n.fraction > 0) v /= kLogPowersOfTen[n.fraction];
    *value = n.negative ? -v : v;
    return true;
}

// The exact lenient parser on the column's word.
int LenientLogWordInt(int column);
double LenientLogWordDecimal(int column);

// The column's word read leniently: its leading integer, or its leading decimal
// number (0 when the word holds none). The plain numbers a log file is made of are
// converted here, inline, from their parts.
inline int LogWordInt(int column) {
    if (column < 0 || column >= LOG_MAX_COLUMNS) return 0;
    int value;
    return PlainLogInt(gLogColumnWords[column].number, &value) ? value : LenientLogWordInt(column);
}

inline double LogWordDecimal(int column) {
    if (column < 0 || column >= LOG_MAX_COLUMNS) return 0.0;
    double value;
    return PlainLogDecimal(gLogColumnWords[column].number, &value) ? value : LenientLogWordDecimal(column);
}

// The fast paths of those two, as the scan takes them, for the words a log file is
// made of: 1 and the value
// when the whole word is a plain number they take (an optional sign and at most 9
// digits; an optional sign, at most 15 digits and at most one decimal point), else 0
// and the word is left to the exact lenient parser. Where they answer, the value is
// the parser's.
int FastLogInt(std::string_view word, int* value);
int FastLogDecimal(std::string_view word, double* value);
