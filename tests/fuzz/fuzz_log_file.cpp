// Any bytes as a log text file: the reader must never crash or store past the
// buffer or a word field, and the writer must write whatever log the reader left.
// Every word of the input also goes through the fast number paths, which must read it
// as the exact lenient parser does wherever they answer.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_input_file.h"
#include "logging/log_file.h"
#include "logging/log_records.h"
#include "logging/log_words.h"
#include "model/lenient_number.h"

namespace {

void CheckFastPaths(std::string_view word) {
    double fast = 0, exact = LenientDouble(word);
    if (FastLogDecimal(word, &fast) && std::memcmp(&fast, &exact, sizeof fast) != 0) __builtin_trap();
    int fastInt = 0;
    if (FastLogInt(word, &fastInt) && fastInt != LenientInt(word)) __builtin_trap();
}

void CheckEveryWord(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsFormatSpace(text[at])) at++;
        size_t start = at;
        while (at < text.size() && !IsFormatSpace(text[at])) at++;
        if (at > start) CheckFastPaths(text.substr(start, at - start));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadLogFile(WriteFuzzInput("tarnwick-fuzz-log", data, size));
    if (gLogCount < 0 || gLogCount > LOG_CAPACITY) __builtin_trap();
    std::string written = FuzzInputPath("tarnwick-fuzz-log") + ".out";
    WriteLogFile(written.c_str());
    std::remove(written.c_str());
    CheckEveryWord(data, size);
    return 0;
}
