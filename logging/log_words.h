// Reads a log file as a stream of white-space separated words taken in groups, one
// group per record, the way both log readers do: line structure plays no part, so
// a row with fewer or more words than a record simply shifts the words after it.
#pragma once

#include <cstddef>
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

// The column's word read leniently: its leading integer, or its leading decimal
// number (0 when the word holds none).
int LogWordInt(int column);
double LogWordDecimal(int column);

// The fast paths of those two, as the scan takes them, for the words a log file is
// made of: 1 and the value
// when the whole word is a plain number they take (an optional sign and at most 9
// digits; an optional sign, at most 15 digits and at most one decimal point), else 0
// and the word is left to the exact lenient parser. Where they answer, the value is
// the parser's.
int FastLogInt(std::string_view word, int* value);
int FastLogDecimal(std::string_view word, double* value);
