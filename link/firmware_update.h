// The firmware update: a firmware file (".frw", a 64-byte header and then the image
// in 1,024-byte blocks) chosen in a dialog, read whole and sent to the unit in its
// update mode, each step confirmed by a status byte; the outcome in a message box.
#pragma once

#include "link/packets.h"

// The most bytes of a firmware file that are read; whole blocks of them are sent.
constexpr int FIRMWARE_BUFFER_SIZE = 64000;
// The most blocks an update sends: those that fit whole into the bytes read.
constexpr int FIRMWARE_BLOCK_LIMIT = (FIRMWARE_BUFFER_SIZE - FW_HEADER_SIZE) / FW_BLOCK_SIZE;
// A file shorter than its header and one whole block has nothing to send.
constexpr int FIRMWARE_MIN_SIZE = FW_HEADER_SIZE + FW_BLOCK_SIZE;
// A block refused this many times in a row ends the update.
constexpr int FIRMWARE_BLOCK_TRIES = 4;

// Reads the firmware file into the firmware buffer: the number of bytes read (at
// most FIRMWARE_BUFFER_SIZE), or -1 when it is not a regular file or cannot be read.
// On -1, and when fewer than FIRMWARE_MIN_SIZE bytes came, problem holds the
// message that says what is wrong with the file (size bytes at most).
int ReadFirmwareFile(const char* path, char* problem, int size);

// The blocks a file of n bytes (as read) gives: whole blocks after the header only.
int FirmwareBlockCount(int n);

// Runs the dialog, reads the chosen file, then opens the port afresh (with the
// timeouts in force) and sends the update: begin, header, blocks. Progress goes to
// the activity line, the outcome to a message box. A file that cannot be read or
// holds no whole block is refused with a message box before anything is sent. The
// port is left open: the caller closes it and restores the normal timeouts.
void UpdateFirmware();
