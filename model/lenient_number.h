// Lenient number reading: leading white space, an optional sign and the longest
// leading number; whatever follows is ignored and text without a number reads as 0.
// Our own parser: the C library's also takes "inf", "nan", hexadecimal and the
// locale's decimal mark, none of which a tuner's files or typing mean.
#pragma once

#include <cstddef>
#include <string_view>

// White space as the file formats know it: blank, tab, CR, LF, vertical tab, form feed.
constexpr bool IsFormatSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign and decimal digits. A number beyond the 32-bit range saturates at
// its nearest end. *used (when given) receives the characters consumed, white space
// included; 0 when no number was found.
int LenientInt(std::string_view text, size_t* used = nullptr);

// Optional sign, digits, optional point and digits (at least one digit in all),
// optional exponent "e" or "E" with optional sign and digits. Correctly rounded;
// a magnitude beyond double range gives +-HUGE_VAL, one below it gives 0.
double LenientDouble(std::string_view text, size_t* used = nullptr);
