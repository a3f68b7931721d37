// A stand-in for the engine interceptor unit, speaking its serial protocol from the
// master side of a pseudo-terminal on a thread of its own. The program (or a test)
// opens DevicePath() as its COM port, for example through TARNWICK_COM1.
//
// What it plays: requests 0x13 0x14, command, [argument], [data], checksum (the 8-bit
// sum of every byte before it); replies 0x11 0x12, data, trailing byte. It answers
// the identity request (0x10) with signature, seven serial bytes, hardware and
// software version; the five block reads (0x13..0x17) with its own images, which
// the block writes (0x03..0x07) replace; the live read (0x01) with a frame from a
// small engine model; the live stream (0x20) with one frame after another until the
// next identity request; and the three firmware commands (0x21..0x23) with a status.
// It keeps its own images and state, never the program's, so tests in one process
// can hold the program's model and the unit's side by side.
//
// Choices the protocol leaves open, made here:
// - The trailing byte of a reply is the 8-bit sum of every reply byte before it,
//   prefix included, as a request's checksum is.
// - A request whose checksum is wrong is logged and otherwise ignored: no reply,
//   nothing stored.
// - A command it does not know is taken as a 5-byte command packet (command,
//   argument, checksum) and not answered.
// - A request that stops midway is dropped after 50 ms without a byte.
// - Firmware: 0x21 enters update mode and is accepted (status 0); the 64-byte header
//   (0x22) is stored as it came and not interpreted, accepted in update mode only;
//   a block (0x23, argument = index) is accepted only after a header and for
//   indexes 0..61, and stored at its index. Anything else gets status 1. The
//   identity request leaves update mode.
// - A stream (0x20) starts with its first frame at once, or after the start delay
//   asked for.
// - While streaming, other requests are still answered between frames.
// - "Unplugging" closes the pseudo-terminal: the program's port then reads and
//   writes nothing, and the device path disappears.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace unitsim {

enum Block { BLOCK_HEADER, BLOCK_EMAP, BLOCK_FMAP, BLOCK_SENSORS, BLOCK_METHMAP, BLOCK_COUNT };

// Bytes of each block, in the order of their commands (write 0x03 + block, read
// 0x13 + block).
constexpr int BLOCK_SIZES[BLOCK_COUNT] = {328, 960, 960, 856, 960};

constexpr int FIRMWARE_HEADER_SIZE = 64;
constexpr int FIRMWARE_BLOCK_SIZE = 1024;
constexpr int FIRMWARE_BLOCK_LIMIT = 62;

// One byte at 115,200 baud, 8N1: 10 bits.
constexpr double BYTE_TIME_US = 1e6 * 10 / 115200;
// A live frame on the wire: prefix, 24 data bytes, trailing byte.
constexpr int FRAME_WIRE_TIME_US = static_cast<int>(27 * BYTE_TIME_US);

struct Identity {
    std::array<uint8_t, 3> signature = {'K', '4', 'T'};
    std::array<uint8_t, 7> serial = {0, 0, 0, 0, 0, 0, 1};
    uint8_t hwVersion = 1;
    uint8_t swVersion = 1;
};

struct Faults {
    // 0: silence, noise, cut and delay apply to every command; else only to this one.
    uint8_t onlyCommand = 0;
    bool silent = false;            // answers and streams nothing
    std::vector<uint8_t> noise;     // sent before each reply
    int cutAfter = -1;              // each reply stops after this many bytes; -1: whole
    int delayMs = 0;                // waits this long before each reply
    int refuseStatus = 0;           // the next N status replies (of onlyCommand) are 1
    int refuseBlock = -1;           // the firmware block of this index is refused ...
    int refuseBlockTimes = 0;       // ... the first N times it comes
    int streamStopAfter = -1;       // each stream falls silent after N frames; -1: never
    int unplugAfter = -1;           // after answering N requests it is unplugged; -1: never
};

struct Options {
    Identity identity;
    bool patternImages = false;     // start with PatternImage() instead of erased images
    bool pace = false;              // replies one byte per BYTE_TIME_US, requests take their wire time
    int streamIntervalUs = FRAME_WIRE_TIME_US;  // from one stream frame to the next
    int streamStartDelayUs = 0;     // from the start request to the first frame
    Faults faults;
};

struct Request {
    uint8_t command = 0;
    uint8_t argument = 0;           // 0 for block writes, which carry none
    bool checksumOk = false;
    std::vector<uint8_t> bytes;     // the whole request as it came
};

struct FirmwareState {
    bool updateMode = false;
    bool headerReceived = false;
    std::vector<uint8_t> header;
    std::array<int, FIRMWARE_BLOCK_LIMIT> blockWrites{};  // accepted writes per index
    std::vector<uint8_t> image;     // FIRMWARE_BLOCK_LIMIT x 1,024 bytes, block k at 1,024 k
};

// The block image a pattern run starts with: byte k of block b is (37k + 11b + 5) mod 256.
std::vector<uint8_t> PatternImage(Block block);

class UnitSim {
public:
    explicit UnitSim(const Options& options = Options{});
    ~UnitSim();
    UnitSim(const UnitSim&) = delete;
    UnitSim& operator=(const UnitSim&) = delete;

    // Opens the pseudo-terminal and starts answering; true when it runs.
    bool Start();
    // Stops answering and closes the pseudo-terminal.
    void Stop();
    // The device path for TARNWICK_COM<n> ("" before Start).
    const char* DevicePath() const;

    void SetIdentity(const Identity& identity);
    void SetFaults(const Faults& faults);
    void SetPace(bool pace);
    void SetStreamInterval(int microseconds);
    void SetStreamStartDelay(int microseconds);

    // A block image in the unit's wire form; a shorter image leaves the rest as it was.
    void SetBlockImage(Block block, const void* bytes, size_t size);
    std::vector<uint8_t> BlockImage(Block block) const;
    void EraseImages();

    // The requests received so far, oldest first (at most the last 4,096).
    std::vector<Request> Requests() const;
    std::vector<Request> TakeRequests();
    // Requests received with a right checksum and answered or acted on.
    int AnsweredCount() const;
    // Requests received (any checksum) since the start, unlike the log, and those of
    // them the unit is done with: their reply, if any, has gone out in full.
    int ReceivedCount() const;
    int HandledCount() const;

    FirmwareState Firmware() const;
    bool Streaming() const;
    bool Unplugged() const;
    // The last live frame sent (all 0 before the first).
    std::array<uint8_t, 24> LastFrame() const;

    // Writes the bytes to the program's port now, from the calling thread; returns
    // the bytes written once they are in the port's receive queue (waiting at most
    // 200 ms for that), or -1 once unplugged.
    int SendRaw(const void* bytes, size_t size);
    // The next reply not yet replaced goes out as exactly these bytes (nothing for an
    // empty vector): each call replaces one more reply.
    void ReplaceNextReply(const std::vector<uint8_t>& bytes);
    // Every live frame, polled or streamed, is this one; nothing: the engine's again.
    void SetLiveFrame(const std::optional<std::array<uint8_t, 24>>& frame);
    // The live frames, polled or streamed, are these in turn, from the first again
    // after the last; none: the engine's again.
    void SetLiveFrames(const std::vector<std::array<uint8_t, 24>>& frames);
    // Frames sent by the stream since its last start.
    int StreamFrameCount() const;
    // Unplugs now (see above); returns once done.
    void Unplug();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace unitsim
