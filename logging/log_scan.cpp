// The word scan; see log_scan.h. The file is read a buffer at a time and scanned in
// place, by loops over a byte-class table that stop at a terminator placed behind the
// data, so that they test nothing but the class of each byte. A word that runs on into
// the next buffer, or holds a zero byte, is finished a byte at a time.
#include "logging/log_scan.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/lenient_number.h"
#include "model/text_reader.h"

namespace {

constexpr size_t SCAN_SIZE = 1 << 16;

// The reader opens the file (regular files only) and holds its stream. The scan's
// buffer has room behind the data for a terminator and for a short word's one copy.
TextReader sReader;
unsigned char sScan[SCAN_SIZE + LOG_SCAN_COPY];
size_t sLength, sPosition;

// The class of each byte: white space, a word's byte, or the zero byte placed behind
// the data, which stops both loops (and may also be a word's byte: they check).
enum ByteClass : uint8_t { WORD_BYTE, SPACE_BYTE, ZERO_BYTE };
constexpr std::array<uint8_t, 256> kClass = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; c++) table[c] = IsFormatSpace(static_cast<char>(c)) ? SPACE_BYTE : WORD_BYTE;
    table[0] = ZERO_BYTE;
    return table;
}();
constexpr uint64_t kEightBlanks = 0x2020202020202020ull;

// The next buffer of the file, with the terminator behind it; 0 at the file's end.
int Refill() {
    sPosition = sLength = 0;
    if (sReader.file) sLength = std::fread(sScan, 1, SCAN_SIZE, sReader.file);
    sScan[sLength] = 0;
    return sLength > 0 ? 1 : 0;
}

// Moves to the next word's first byte, across buffers; 0 when the file ends first.
// Runs of blanks, which a log file's columns are padded with, go eight at a step.
int SkipSpace() {
    for (;;) {
        const unsigned char* p = sScan + sPosition;
        for (;;) {
            uint64_t eight;
            std::memcpy(&eight, p, sizeof eight);
            if (eight != kEightBlanks) break;
            p += 8;
        }
        while (kClass[*p] == SPACE_BYTE) ++p;
        sPosition = static_cast<size_t>(p - sScan);
        if (sPosition < sLength) return 1;
        if (!Refill()) return 0;
    }
}

// The rest of a word from the position, a byte at a time and across buffers.
size_t SlowWord(char* out, size_t capacity) {
    size_t stored = 0;
    for (;;) {
        const unsigned char* start = sScan + sPosition;
        const unsigned char* end = sScan + sLength;
        const unsigned char* p = start;
        while (p < end && kClass[*p] != SPACE_BYTE) ++p;
        size_t run = static_cast<size_t>(p - start);
        size_t keep = run < capacity - 1 - stored ? run : capacity - 1 - stored;
        std::memcpy(out + stored, start, keep);
        stored += keep;
        sPosition += run;
        if (p < end || !Refill()) break;
    }
    out[stored] = '\0';
    return stored;
}

}  // namespace

int OpenLogScan(const char* path) {
    if (!OpenTextReader(&sReader, path)) return 0;
    sPosition = sLength = 0;
    sScan[0] = 0;
    return 1;
}

void CloseLogScan() {
    CloseTextReader(&sReader);
    sPosition = sLength = 0;
    sScan[0] = 0;
}

// A short word that ends inside the buffer (the usual one) is stored in one copy and
// taken apart from the buffer, not from the copy just stored.
size_t ScanLogWord(char* out, size_t capacity, const char** bytes) {
    if (!SkipSpace()) return 0;
    const unsigned char* start = sScan + sPosition;
    const unsigned char* p = start;
    while (kClass[*p] == WORD_BYTE) ++p;
    size_t run = static_cast<size_t>(p - start);
    if (run == 0 || run >= LOG_SCAN_COPY || kClass[*p] != SPACE_BYTE) {
        *bytes = out;
        return SlowWord(out, capacity);
    }
    std::memcpy(out, start, LOG_SCAN_COPY);
    out[run] = '\0';
    sPosition += run;
    *bytes = reinterpret_cast<const char*>(start);
    return run;
}
