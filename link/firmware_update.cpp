// The firmware update; see firmware_update.h.
#include "link/firmware_update.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "window_state/status_lines.h"
#include "window_state/ui_hooks.h"
#include "link/serial_port.h"
#include "model/conversions.h"
#include "model/input_file.h"
#include "platform/system/system.h"

namespace {

constexpr int FIRMWARE_PATH_SIZE = 260;
constexpr int PROBLEM_SIZE = 640;
constexpr uint32_t STEP_PAUSE_MS = 200;
constexpr uint32_t BLOCK_PAUSE_MS = 10;

// The file as read: the header, then the blocks.
uint8_t sFirmware[FIRMWARE_BUFFER_SIZE];

// What is wrong with the file, and that the unit was left alone.
int Refuse(char* problem, int size, const char* path, const char* what, const char* detail = "") {
    std::snprintf(problem, static_cast<size_t>(size), "The firmware file %s %s%s.\nNothing was sent to the unit.", path,
                  what, detail);
    return -1;
}

// The file opened for reading, or nullptr with the refusal. Nothing is opened before
// it is known to be a regular file (or a link to one), so a FIFO or a device is never
// waited on.
std::FILE* OpenFirmwareFile(const char* path, char* problem, int size) {
    InputProblem kind = INPUT_READABLE;
    std::FILE* file = OpenInputFile(path, &kind);
    switch (kind) {
    case INPUT_READABLE: return file;
    case INPUT_FOLDER: Refuse(problem, size, path, "is a folder"); break;
    case INPUT_MISSING: Refuse(problem, size, path, "does not exist"); break;
    case INPUT_NOT_REGULAR: Refuse(problem, size, path, "is not a regular file"); break;
    case INPUT_UNREADABLE: Refuse(problem, size, path, "cannot be read: ", LastReadReason()); break;
    }
    return nullptr;
}

int ReadOpenFile(std::FILE* file, const char* path, char* problem, int size) {
    size_t n = std::fread(sFirmware, 1, sizeof sFirmware, file);
    int failed = std::ferror(file), reason = errno;
    std::fclose(file);
    if (failed) return Refuse(problem, size, path, "cannot be read: ", std::strerror(reason));
    return static_cast<int>(n);
}

void ShowError(const char* text) {
    CallMessageBox(text, "Error");
}

// 1 when the unit took the update mode.
int BeginUpdate() {
    if (!OpenPort()) return 0;
    SendCommand(CMD_FW_BEGIN, 0);
    return ReceiveStatus() == STATUS_ACCEPTED;
}

int SendHeader() {
    SendCommandWithData(CMD_FW_HEADER, 0, sFirmware, FW_HEADER_SIZE);
    return ReceiveStatus() == STATUS_ACCEPTED;
}

// Sends the blocks in order, a refused one again unchanged; 0 once one was refused
// four times in a row. A request that did not go out shows as a missing status.
int SendBlocks(int count) {
    int retries = 0;
    for (int i = 0; i < count;) {
        SetStatusLine(STATUS_ACTIVITY_LINE, PrintText("(update:  %d%%)", 100 * i / count));
        SendCommandWithData(CMD_FW_BLOCK, static_cast<uint8_t>(i), sFirmware + FW_HEADER_SIZE + FW_BLOCK_SIZE * i,
                            FW_BLOCK_SIZE);
        plat::Sleep(BLOCK_PAUSE_MS);
        if (ReceiveStatus() == STATUS_ACCEPTED) {
            i++;
            retries = 0;
        } else if (++retries >= FIRMWARE_BLOCK_TRIES) {
            return 0;
        }
        plat::Sleep(BLOCK_PAUSE_MS);
    }
    return 1;
}

// The update proper, once the file is in the buffer.
void SendUpdate(int blocks) {
    SetStatusLine(STATUS_ACTIVITY_LINE, "(update: step 1...)");
    if (!BeginUpdate()) return ShowError("Update confirmation error!");
    plat::Sleep(STEP_PAUSE_MS);
    SetStatusLine(STATUS_ACTIVITY_LINE, "(update: step 2...)");
    if (!SendHeader()) return ShowError("Header confirmation error!");
    plat::Sleep(STEP_PAUSE_MS);
    if (!SendBlocks(blocks)) return ShowError("Upload confirmation error!");
    SetStatusLine(STATUS_ACTIVITY_LINE, "(update:  100%)");
    CallMessageBox("Update complete!", "Confirmation");
}

}  // namespace

int ReadFirmwareFile(const char* path, char* problem, int size) {
    std::FILE* file = OpenFirmwareFile(path, problem, size);
    if (!file) return -1;
    int n = ReadOpenFile(file, path, problem, size);
    if (n >= 0 && n < FIRMWARE_MIN_SIZE) {
        char detail[96];
        std::snprintf(detail, sizeof detail, "%d bytes, where a 64-byte header and one 1,024-byte block take 1,088", n);
        Refuse(problem, size, path, "is too short: ", detail);
    }
    return n;
}

int FirmwareBlockCount(int n) {
    if (n < FIRMWARE_MIN_SIZE) return 0;
    return std::min((n - FW_HEADER_SIZE) / FW_BLOCK_SIZE, FIRMWARE_BLOCK_LIMIT);
}

// A file with no whole block would put the unit into its update mode and leave it
// without an image while "Update complete!" said otherwise: such a file, like one
// that cannot be read, is refused before the port is touched.
void UpdateFirmware() {
    char path[FIRMWARE_PATH_SIZE];
    if (!CallChooseFirmwareFile(path, sizeof path)) return;
    char problem[PROBLEM_SIZE];
    int n = ReadFirmwareFile(path, problem, sizeof problem);
    if (n < FIRMWARE_MIN_SIZE) return ShowError(problem);
    SendUpdate(FirmwareBlockCount(n));
}
