// Lenient number reading; see lenient_number.h.
#include "model/lenient_number.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

size_t SkipSpace(std::string_view text, size_t at) {
    while (at < text.size() && IsFormatSpace(text[at])) at++;
    // Returns text.size() when only spaces remain.
    return at;
}

size_t SkipDigits(std::string_view text, size_t at) {
    while (at < text.size() && IsDigit(text[at])) at++;
    return at;
}

bool IsSign(char c) { return c == '+' || c == '-'; }

// Decimal order of magnitude of a mantissa [start, end) with exponent text
// [expStart, expEnd), enough to tell an overflow from an underflow.
long long DecimalOrder(std::string_view text, size_t start, size_t end, size_t expStart, size_t expEnd) {
    // The order is the power of ten of the first significant digit. "123.4" counts 0, then 1 and 2
    // for the digits after the first, giving 2. "0.005" counts -1, -2, -3 across the fraction,
    // giving -3. The exponent is then added.
    long long order = 0;
    bool seenNonZero = false, afterPoint = false;
    for (size_t i = start; i < end; i++) {
        char c = text[i];
        if (c == '.') { afterPoint = true; continue; }
        if (!seenNonZero && c == '0') { if (afterPoint) order--; continue; }
        if (!seenNonZero) { seenNonZero = true; if (afterPoint) order--; continue; }
        if (!afterPoint) order++;
    }
    long long exponent = 0;
    bool negative = false;
    size_t at = expStart;
    if (at < expEnd && IsSign(text[at])) negative = text[at++] == '-';
    for (; at < expEnd; at++)
        if (exponent < 1000000) exponent = exponent * 10 + (text[at] - '0');
    return order + (negative ? -exponent : exponent);
}

}  // namespace

int LenientInt(std::string_view text, size_t* used) {
    size_t at = SkipSpace(text, 0);
    bool negative = false;
    if (at < text.size() && IsSign(text[at])) negative = text[at++] == '-';
    size_t digits = at;
    long long value = 0;
    for (; at < text.size() && IsDigit(text[at]); at++) {
        // Digits past INT_MAX + 1 are no longer multiplied in, which keeps the sum within long
        // long. The value still clamps: "99999999999" gives INT_MAX, and "-2147483648" reaches
        // INT_MIN exactly.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[at] - '0');
    }
    // With no digit after the optional sign, used is 0, even when spaces or a sign were passed: "
    // -x" reads 0 with nothing used.
    if (at == digits) {
        if (used) *used = 0;
        return 0;
    }
    // used includes the leading spaces and the sign.
    if (used) *used = at;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double LenientDouble(std::string_view text, size_t* used) {
    size_t at = SkipSpace(text, 0);
    bool negative = false;
    if (at < text.size() && IsSign(text[at])) negative = text[at++] == '-';
    size_t start = at;
    size_t intEnd = SkipDigits(text, at);
    size_t end = intEnd;
    if (end < text.size() && text[end] == '.') end = SkipDigits(text, end + 1);
    // "5." and ".5" are numbers, but a lone "." is not: end = intEnd + 1 with no integer digit
    // leaves anyDigit false.
    bool anyDigit = intEnd > start || end > intEnd + 1;
    if (!anyDigit) {
        if (used) *used = 0;
        return 0.0;
    }
    size_t mantissaEnd = end, expStart = end;
    // The exponent is taken only when a digit follows "e" and its optional sign. "1e+" reads as 1,
    // with used stopping before the "e".
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t e = end + 1;
        if (e < text.size() && IsSign(text[e])) e++;
        size_t expEnd = SkipDigits(text, e);
        if (expEnd > e) {
            expStart = end + 1;
            end = expEnd;
        }
    }
    if (used) *used = end;
    double value = 0.0;
    // The parse starts after the sign, because from_chars does not accept a leading '+'. The sign
    // is applied at the end.
    std::from_chars_result r = std::from_chars(text.data() + start, text.data() + end, value);
    // from_chars leaves the value unset on out-of-range, so the order decides the result: "1e400"
    // has order 400 and gives HUGE_VAL, while "1e-400" gives 0. Without an exponent an empty range
    // is passed.
    if (r.ec == std::errc::result_out_of_range) {
        bool huge = DecimalOrder(text, start, mantissaEnd, expStart, expStart < end ? end : expStart) > 0;
        value = huge ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}
