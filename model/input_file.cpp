// Opening a file to read; see input_file.h.
#include "model/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr size_t READ_REASON_SIZE = 256;

char sReadReason[READ_REASON_SIZE];
char sReadError[READ_ERROR_SIZE];

std::nullptr_t Refuse(const char* path, InputProblem kind, const char* reason, InputProblem* problem) {
    std::snprintf(sReadReason, sizeof sReadReason, "%s", reason);
    std::snprintf(sReadError, sizeof sReadError, "cannot open %s: %s", path, reason);
    if (problem) *problem = kind;
    return nullptr;
}

}  // namespace

// The type is read from the file system (following links) before the file is
// opened: opening a FIFO waits for a writer, and a device reads without end.
std::FILE* OpenInputFile(const char* path, InputProblem* problem) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return Refuse(path, INPUT_MISSING, std::strerror(ENOENT), problem);
    if (error) return Refuse(path, INPUT_UNREADABLE, error.message().c_str(), problem);
    if (fs::is_directory(status)) return Refuse(path, INPUT_FOLDER, "it is a folder", problem);
    if (!fs::is_regular_file(status)) return Refuse(path, INPUT_NOT_REGULAR, "it is not a regular file", problem);
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return Refuse(path, INPUT_UNREADABLE, std::strerror(errno != 0 ? errno : EIO), problem);
    sReadReason[0] = sReadError[0] = '\0';
    if (problem) *problem = INPUT_READABLE;
    return file;
}

const char* LastReadError() {
    return sReadError;
}

const char* LastReadReason() {
    return sReadReason;
}
