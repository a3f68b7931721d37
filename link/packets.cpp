// The packet protocol; see packets.h.
#include "link/packets.h"

#include <algorithm>
#include <cstring>

#include "link/serial_port.h"

uint8_t gPacketBuffer[PACKET_BUFFER_SIZE];
LiveFrame gLiveFrame;

namespace {

constexpr int CLEARED_REPLY_BYTES = 32;
// A receive gives up after the time of this many empty one-byte reads in a row.
constexpr int IDLE_READ_LIMIT = 5;
// The most bytes one receive takes in: 2 x (n + 1) + 1 for the largest reply.
constexpr int INCOMING_SIZE = 2 * PACKET_BUFFER_SIZE + 1;

// The bytes of one read, before the receiver takes them one by one.
uint8_t sIncoming[INCOMING_SIZE];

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

// How long a one-byte read of the port waits when nothing comes: its total timeout
// for one byte (multiplier x 1 + constant), 4 ms under the normal timeouts.
uint32_t EmptyReadMs() {
    plat::COMMTIMEOUTS t{};
    if (!plat::GetCommTimeouts(gComHandle, &t)) return 0;
    return t.ReadTotalTimeoutMultiplier + t.ReadTotalTimeoutConstant;
}

// The fewest bytes that can still complete the reply: the rest of the prefix, then
// the data and the trailing byte.
int BytesToComplete(ReceiveState state, int stored, int target) {
    int prefix = state == RECEIVE_HUNT ? 2 : state == RECEIVE_PREFIX ? 1 : 0;
    return prefix + target - stored;
}

// Takes in bytes until n data bytes and the trailing byte are stored, more than
// 2 x (n + 1) bytes have come without that, or the line stays quiet as long as five
// empty one-byte reads in a row would last (four once a byte has come). It waits
// for the bytes that can complete the reply at once and takes them in one read, so
// it stops at exactly the byte where reading one at a time would stop.
int ReceiveBytes(int n) {
    if (n < 0 || n + 1 > PACKET_BUFFER_SIZE) return 0;
    int target = n + 1, stored = 0, total = 0;
    ReceiveState state = RECEIVE_HUNT;
    uint32_t emptyRead = EmptyReadMs();
    uint32_t quietMs = IDLE_READ_LIMIT * emptyRead, gapMs = (IDLE_READ_LIMIT - 1) * emptyRead;
    for (;;) {
        uint32_t want = static_cast<uint32_t>(std::min(BytesToComplete(state, stored, target), 2 * target + 1 - total));
        uint32_t queued = plat::WaitForReceived(gComHandle, want, quietMs, gapMs);
        uint32_t got = 0;
        if (queued > 0) plat::ReadFile(gComHandle, sIncoming, std::min(want, queued), &got);
        for (uint32_t i = 0; i < got; i++) state = TakeReplyByte(state, sIncoming[i], &stored);
        total += static_cast<int>(got);
        if (stored == target) return 1;
        if (total > 2 * target) return 0;
        if (got < want) return 0;  // the line went quiet
        quietMs = gapMs;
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
