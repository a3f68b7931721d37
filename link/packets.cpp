// The packet protocol; see packets.h.
#include "link/packets.h"

#include <cstring>

#include "link/serial_port.h"

uint8_t gPacketBuffer[PACKET_BUFFER_SIZE];
LiveFrame gLiveFrame;

namespace {

constexpr int CLEARED_REPLY_BYTES = 32;
// A receive gives up after this many empty reads in a row.
constexpr int IDLE_READ_LIMIT = 5;

// Writes the first length bytes of gPacketBuffer, closed by their checksum.
int SendPacket(int length) {
    gPacketBuffer[length] = ComputePacketChecksum(length);
    uint32_t written = 0;
    plat::WriteFile(gComHandle, gPacketBuffer, static_cast<uint32_t>(length + 1), &written);
    return written == static_cast<uint32_t>(length + 1) ? 1 : 0;
}

// Copies data in behind a header of headerLength bytes; 0 when it would not fit.
int PutRequestData(int headerLength, const void* data, int len) {
    if (len < 0 || headerLength + len + 1 > PACKET_BUFFER_SIZE) return 0;
    if (len > 0) std::memcpy(gPacketBuffer + headerLength, data, static_cast<size_t>(len));
    return 1;
}

// States of the receiver: looking for 0x11, seen 0x11, storing data.
enum ReceiveState { RECEIVE_HUNT, RECEIVE_PREFIX, RECEIVE_DATA };

// Takes one byte; gives the next state, storing data bytes at *stored.
ReceiveState TakeReplyByte(ReceiveState state, uint8_t byte, int* stored) {
    switch (state) {
    case RECEIVE_DATA: gPacketBuffer[(*stored)++] = byte; return RECEIVE_DATA;
    case RECEIVE_PREFIX: return byte == REPLY_PREFIX_2 ? RECEIVE_DATA : RECEIVE_HUNT;
    default: return byte == REPLY_PREFIX_1 ? RECEIVE_PREFIX : RECEIVE_HUNT;
    }
}

// Reads one byte at a time until n data bytes and the trailing byte are stored,
// more than 2 x (n + 1) bytes have come without that, or 5 reads in a row are empty.
int ReceiveBytes(int n) {
    if (n < 0 || n + 1 > PACKET_BUFFER_SIZE) return 0;
    int target = n + 1, stored = 0, total = 0, idle = 0;
    ReceiveState state = RECEIVE_HUNT;
    for (;;) {
        uint8_t byte = 0;
        uint32_t got = 0;
        plat::ReadFile(gComHandle, &byte, 1, &got);
        total += static_cast<int>(got);
        if (got == 1) {
            idle = 0;
            state = TakeReplyByte(state, byte, &stored);
        }
        if (stored == target) return 1;
        if (total > 2 * target) return 0;
        if (++idle >= IDLE_READ_LIMIT) return 0;
    }
}

}  // namespace

uint8_t ComputePacketChecksum(int n) {
    uint8_t sum = 0;
    for (int i = 0; i < n && i < PACKET_BUFFER_SIZE; i++) sum = static_cast<uint8_t>(sum + gPacketBuffer[i]);
    return sum;
}

int SendCommand(uint8_t command, uint8_t argument) {
    const uint8_t request[] = {REQUEST_PREFIX_1, REQUEST_PREFIX_2, command, argument};
    std::memcpy(gPacketBuffer, request, sizeof request);
    return SendPacket(4);
}

int SendBlockPacket(uint8_t command, const void* data, int len) {
    if (!PutRequestData(3, data, len)) return 0;
    gPacketBuffer[0] = REQUEST_PREFIX_1;
    gPacketBuffer[1] = REQUEST_PREFIX_2;
    gPacketBuffer[2] = command;
    return SendPacket(3 + len);
}

int SendCommandWithData(uint8_t command, uint8_t argument, const void* data, int len) {
    if (!PutRequestData(4, data, len)) return 0;
    gPacketBuffer[0] = REQUEST_PREFIX_1;
    gPacketBuffer[1] = REQUEST_PREFIX_2;
    gPacketBuffer[2] = command;
    gPacketBuffer[3] = argument;
    return SendPacket(4 + len);
}

int ReceiveReply(int n) {
    std::memset(gPacketBuffer, 0, CLEARED_REPLY_BYTES);
    return ReceiveBytes(n);
}

int ReceiveStreamFrame(int n) {
    return ReceiveBytes(n);
}

uint8_t ReceiveStatus() {
    if (!ReceiveReply(1)) gPacketBuffer[0] = STATUS_NONE;
    return gPacketBuffer[0];
}

bool IsErasedImage(int n) {
    if (n > PACKET_BUFFER_SIZE) return false;
    for (int i = 0; i < n; i++)
        if (gPacketBuffer[i] != 0xFF) return false;
    return true;
}
