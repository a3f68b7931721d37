// The packet protocol spoken with the unit: the command table, the one packet
// buffer, the three request senders, the reply receiver, and the two structured
// replies other subjects read (the live frame and the identity reply).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The largest request is a firmware block: prefix, command, argument, 1,024 data
// bytes, checksum. The largest reply stores 961 bytes.
constexpr int PACKET_BUFFER_SIZE = 1029;

// Holds the request being sent and, afterwards, the reply being received.
extern uint8_t gPacketBuffer[PACKET_BUFFER_SIZE];

constexpr uint8_t REQUEST_PREFIX_1 = 0x13, REQUEST_PREFIX_2 = 0x14;
constexpr uint8_t REPLY_PREFIX_1 = 0x11, REPLY_PREFIX_2 = 0x12;

// Every request the program sends; each read command is its write command + 0x10.
constexpr uint8_t CMD_READ_LIVE = 0x01;
constexpr uint8_t CMD_WRITE_HEADER = 0x03;
constexpr uint8_t CMD_WRITE_EMAP = 0x04;
constexpr uint8_t CMD_WRITE_FMAP = 0x05;
constexpr uint8_t CMD_WRITE_SENSORS = 0x06;
constexpr uint8_t CMD_WRITE_METHMAP = 0x07;
constexpr uint8_t CMD_IDENTIFY = 0x10;
constexpr uint8_t CMD_READ_HEADER = 0x13;
constexpr uint8_t CMD_READ_EMAP = 0x14;
constexpr uint8_t CMD_READ_FMAP = 0x15;
constexpr uint8_t CMD_READ_SENSORS = 0x16;
constexpr uint8_t CMD_READ_METHMAP = 0x17;
constexpr uint8_t CMD_START_STREAM = 0x20;
constexpr uint8_t CMD_FW_BEGIN = 0x21;
constexpr uint8_t CMD_FW_HEADER = 0x22;
constexpr uint8_t CMD_FW_BLOCK = 0x23;

// A status byte of 0 means accepted; anything else refused (0xFF: nothing came).
constexpr uint8_t STATUS_ACCEPTED = 0;
constexpr uint8_t STATUS_NONE = 0xFF;

constexpr int FW_HEADER_SIZE = 64;
constexpr int FW_BLOCK_SIZE = 1024;

static_assert(std::endian::native == std::endian::little, "the unit's words are little-endian");

// The live frame as every view reads it, decoded from the data of the reply to
// CMD_READ_LIVE and of every live-stream frame (DecodeLiveFrame). Bytes 0-17 keep
// the wire's layout; the injector duty is wide enough for the signed 16-bit duty
// word of the earlier releases' frames.
struct LiveFrame {
    uint8_t switchStates;  // bit 0 = output A .. bit 3 = D
    uint8_t reserved;
    int16_t rpm;
    int16_t speed;        // km/h
    int16_t mapRaw;       // MAP sensor count, 0..4095
    int16_t mafInRaw;     // the engine's MAF sensor
    int16_t mafOutRaw;    // the synthesised MAF output
    int16_t throttleRaw;
    int16_t iatRaw;
    int16_t afrRaw;       // wideband oxygen sensor
    int16_t injDuty;      // percent: byte 18, unsigned, or the signed word 18-19
    int8_t wgDuty;        // percent, signed: byte 19 (0 beside a duty word)
    int16_t fuelCorr;     // percent: bytes 20-21
    int16_t knockRaw;     // bytes 22-23 (0 where the frame ends before them)
};

// The fields the wire's bytes 0-17 are copied into as they come.
constexpr int LIVE_FRAME_AS_SENT = 18;
static_assert(offsetof(LiveFrame, rpm) == 2);
static_assert(offsetof(LiveFrame, speed) == 4);
static_assert(offsetof(LiveFrame, mapRaw) == 6);
static_assert(offsetof(LiveFrame, mafInRaw) == 8);
static_assert(offsetof(LiveFrame, mafOutRaw) == 10);
static_assert(offsetof(LiveFrame, throttleRaw) == 12);
static_assert(offsetof(LiveFrame, iatRaw) == 14);
static_assert(offsetof(LiveFrame, afrRaw) == 16);
static_assert(offsetof(LiveFrame, injDuty) == LIVE_FRAME_AS_SENT);

// The data of the reply to CMD_IDENTIFY.
struct IdentityReply {
    char signature[3];  // the unit is recognised by exactly "K4T"
    uint8_t serial[7];  // each shown as two decimal digits
    uint8_t hwVersion;
    uint8_t swVersion;
};

static_assert(sizeof(IdentityReply) == 12);
static_assert(offsetof(IdentityReply, serial) == 3);
static_assert(offsetof(IdentityReply, hwVersion) == 10);
static_assert(offsetof(IdentityReply, swVersion) == 11);

// The last frame polled or streamed.
extern LiveFrame gLiveFrame;

// The 8-bit sum of the first n bytes of gPacketBuffer.
uint8_t ComputePacketChecksum(int n);

// Each builds its request at the start of gPacketBuffer and writes it in one call:
// 1 when every byte was written, else 0 (also for data that would not fit).
int SendCommand(uint8_t command, uint8_t argument);
int SendBlockPacket(uint8_t command, const void* data, int len);
int SendCommandWithData(uint8_t command, uint8_t argument, const void* data, int len);

// Receives a reply of n data bytes and its trailing byte into gPacketBuffer[0..n];
// 1 or 0. It skips what comes before 0x11 0x12 (a second 0x11 starts nothing), gives
// up after more than 2 x (n + 1) bytes, or when the line stays quiet as long as five
// empty one-byte reads would wait (four once a byte has come: 20 and 16 ms under the
// normal timeouts), and leaves the bytes after the reply for the next receive.
// ReceiveReply first clears the buffer's first 32 bytes; ReceiveStreamFrame does not.
int ReceiveReply(int n);
int ReceiveStreamFrame(int n);

// A one-byte status reply: 0 accepted, anything else refused, 0xFF when none came.
uint8_t ReceiveStatus();

// True when the first n bytes of gPacketBuffer are all 0xFF (erased memory).
bool IsErasedImage(int n);
