// What the stand-in unit does with each request; see unit_sim.h for its choices.
#include <algorithm>
#include <cstring>

#include "tools/unit-sim/unit_state.h"

namespace unitsim {

namespace {

// Writes 0x03..0x07 and reads 0x13..0x17 each name one of five blocks by their offset from the
// first: 0x05 writes images[2], 0x15 reads it.
constexpr uint8_t READ_LIVE = 0x01, WRITE_FIRST = 0x03, WRITE_LAST = 0x07, IDENTIFY = 0x10;
constexpr uint8_t READ_FIRST = 0x13, READ_LAST = 0x17, START_STREAM = 0x20;
constexpr uint8_t FW_BEGIN = 0x21, FW_HEADER = 0x22, FW_BLOCK = 0x23;
constexpr uint8_t ACCEPTED = 0, REFUSED = 1;

bool IsBlockWrite(uint8_t command) {
    return command >= WRITE_FIRST && command <= WRITE_LAST;
}

bool IsBlockRead(uint8_t command) {
    return command >= READ_FIRST && command <= READ_LAST;
}

// What one release answers: identity length, live frame length, and the version byte main uses for
// swVersion when --sw is not given.
struct FirmwarePlay {
    const char* name;
    int identitySize;
    int frameSize;
    uint8_t version;
};

// The firmware of each release; 6.01's version is the software version byte of its
// identity, shown only.
const FirmwarePlay kFirmware[FIRMWARE_COUNT] = {
    {.name = "6.01", .identitySize = 12, .frameSize = 24, .version = 1},
    {.name = "5.03", .identitySize = 2, .frameSize = 24, .version = 7},
    {.name = "4.03", .identitySize = 2, .frameSize = 24, .version = 7},
    {.name = "3.01", .identitySize = 2, .frameSize = 22, .version = 6},
    {.name = "2.06", .identitySize = 2, .frameSize = 22, .version = 5},
};

// Any value outside the table plays as 6.01.
const FirmwarePlay& Play(UnitFirmware firmware) {
    return kFirmware[firmware >= 0 && firmware < FIRMWARE_COUNT ? firmware : FIRMWARE_601];
}

std::vector<uint8_t> IdentityBytes(const Identity& id, UnitFirmware firmware) {
    if (Play(firmware).identitySize == 2) return {id.hwVersion, id.swVersion};
    // The 12-byte identity: 3 signature bytes, 7 serial bytes, then hardware and software version.
    std::vector<uint8_t> data(id.signature.begin(), id.signature.end());
    data.insert(data.end(), id.serial.begin(), id.serial.end());
    data.push_back(id.hwVersion);
    data.push_back(id.swVersion);
    return data;
}

void StoreBlock(UnitSim::State& s, const Request& r) {
    std::vector<uint8_t>& image = s.images[r.command - WRITE_FIRST];
    // The payload lies between the 3-byte head and the closing checksum; RequestLength sizes each
    // write, e.g. 3 + 328 + 1 for 0x03, so 328 bytes land at the start of the image.
    std::copy(r.bytes.begin() + 3, r.bytes.end() - 1, image.begin());
}

// Firmware: begin, then the header, then blocks; see unit_sim.h.
uint8_t FirmwareStatus(FirmwareState& fw, const Request& r) {
    if (r.command == FW_BEGIN) {
        // Beginning resets all firmware state, erased image included, and must come before the
        // header or any block.
        InitFirmwareState(&fw);
        fw.updateMode = true;
        return ACCEPTED;
    }
    if (!fw.updateMode) return REFUSED;
    // Firmware requests carry a 4-byte head before their data.
    const uint8_t* data = r.bytes.data() + 4;
    if (r.command == FW_HEADER) {
        fw.header.assign(data, data + FIRMWARE_HEADER_SIZE);
        fw.headerReceived = true;
        return ACCEPTED;
    }
    // A block before a header, or past the block limit, is refused and stores nothing.
    if (!fw.headerReceived || r.argument >= FIRMWARE_BLOCK_LIMIT) return REFUSED;
    // Block k lands at k * FIRMWARE_BLOCK_SIZE, so blocks may come in any order and repeat;
    // blockWrites counts each one.
    std::copy(data, data + FIRMWARE_BLOCK_SIZE, fw.image.begin() + FIRMWARE_BLOCK_SIZE * r.argument);
    fw.blockWrites[r.argument]++;
    return ACCEPTED;
}

uint8_t StatusFor(UnitSim::State& s, const Request& r) {
    Faults& faults = s.options.faults;
    // onlyCommand 0 means no command was named, so every command is a target.
    bool targeted = faults.onlyCommand == 0 || faults.onlyCommand == r.command;
    if (targeted && faults.refuseStatus > 0) {
        faults.refuseStatus--;
        return REFUSED;
    }
    // The block refusal ignores onlyCommand. Either refusal returns before FirmwareStatus, so a
    // refused request changes no firmware state.
    if (r.command == FW_BLOCK && r.argument == faults.refuseBlock && faults.refuseBlockTimes > 0) {
        faults.refuseBlockTimes--;
        return REFUSED;
    }
    return FirmwareStatus(s.firmware, r);
}

}  // namespace

bool FirmwareByName(const char* name, UnitFirmware* firmware) {
    for (int f = 0; f < FIRMWARE_COUNT; f++) {
        if (std::strcmp(kFirmware[f].name, name) != 0) continue;
        *firmware = static_cast<UnitFirmware>(f);
        return true;
    }
    return false;
}

int IdentitySize(UnitFirmware firmware) {
    return Play(firmware).identitySize;
}

int LiveFrameSize(UnitFirmware firmware) {
    return Play(firmware).frameSize;
}

uint8_t FirmwareVersion(UnitFirmware firmware) {
    return Play(firmware).version;
}

// Whole request length: head, payload and checksum byte; 0x06 takes 3 + 856 + 1 = 860 bytes, and
// any command not listed takes 5.
size_t RequestLength(uint8_t command) {
    switch (command) {
    case 0x03: return 3 + 328 + 1;
    case 0x04:
    case 0x05:
    case 0x07: return 3 + 960 + 1;
    case 0x06: return 3 + 856 + 1;
    case FW_HEADER: return 4 + FIRMWARE_HEADER_SIZE + 1;
    case FW_BLOCK: return 4 + FIRMWARE_BLOCK_SIZE + 1;
    default: return 5;
    }
}

Request DescribeRequest(const std::vector<uint8_t>& bytes) {
    Request r;
    r.bytes = bytes;
    r.command = bytes[2];
    // Block writes carry data from byte 3, so they have no argument.
    r.argument = IsBlockWrite(r.command) ? 0 : bytes[3];
    uint8_t sum = 0;
    // The checksum is the last byte, the sum modulo 256 of all bytes before it.
    for (size_t i = 0; i + 1 < bytes.size(); i++) sum = static_cast<uint8_t>(sum + bytes[i]);
    r.checksumOk = sum == bytes.back();
    return r;
}

std::vector<uint8_t> FrameReply(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> reply;
    reply.reserve(data.size() + 3);
    reply.push_back(0x11);
    reply.push_back(0x12);
    // The reply sum starts from the two head bytes, so it covers everything before it.
    uint8_t sum = 0x11 + 0x12;
    for (uint8_t byte : data) {
        reply.push_back(byte);
        sum = static_cast<uint8_t>(sum + byte);
    }
    reply.push_back(sum);
    return reply;
}

void InitFirmwareState(FirmwareState* firmware) {
    *firmware = FirmwareState{};
    // An empty image reads as 0xFF in every byte.
    firmware->image.assign(FIRMWARE_BLOCK_LIMIT * FIRMWARE_BLOCK_SIZE, 0xFF);
}

// The earlier firmware sends the injector duty as one signed 16-bit word in bytes
// 18-19 (in place of the duty byte and the wastegate duty) and a 22-byte frame
// leaves out the knock count.
void FrameForFirmware(UnitFirmware firmware, std::array<uint8_t, LIVE_FRAME_SIZE>* frame) {
    if (firmware == FIRMWARE_601) return;
    (*frame)[19] = 0;
    if (LiveFrameSize(firmware) < LIVE_FRAME_SIZE) (*frame)[22] = (*frame)[23] = 0;
}

std::vector<uint8_t> NextLiveFrame(UnitSim::State& s) {
    size_t size = static_cast<size_t>(LiveFrameSize(s.options.firmware));
    // Held frames, when set, are played in turn and wrap around; the engine is not stepped
    // meanwhile.
    if (!s.heldFrames.empty()) {
        s.lastFrame = s.heldFrames[s.nextHeldFrame];
        s.nextHeldFrame = (s.nextHeldFrame + 1) % s.heldFrames.size();
        return std::vector<uint8_t>(s.lastFrame.begin(), s.lastFrame.begin() + static_cast<long>(size));
    }
    Clock::time_point now = Clock::now();
    // The engine moves by the wall time since the last frame; StepEngine caps that at half a
    // second.
    StepEngine(&s.engine, std::chrono::duration<double>(now - s.engineTime).count());
    s.engineTime = now;
    ComposeLiveFrame(s.engine, s.images[BLOCK_EMAP].data(), s.images[BLOCK_FMAP].data(), s.lastFrame.data());
    FrameForFirmware(s.options.firmware, &s.lastFrame);
    // Only the firmware's frame length is sent: 22 bytes for 3.01 and 2.06.
    return std::vector<uint8_t>(s.lastFrame.begin(), s.lastFrame.begin() + static_cast<long>(size));
}

std::optional<std::vector<uint8_t>> ActOnRequest(UnitSim::State& s, const Request& r) {
    // nullopt means the request gets no reply data: block writes, stream start and unknown
    // commands.
    if (r.command == READ_LIVE) return NextLiveFrame(s);
    if (IsBlockWrite(r.command)) {
        StoreBlock(s, r);
        return std::nullopt;
    }
    if (IsBlockRead(r.command)) return s.images[r.command - READ_FIRST];
    if (r.command == IDENTIFY) {
        // Identifying ends any stream and leaves firmware update mode, so a new update must begin
        // again.
        s.streaming = false;
        s.firmware.updateMode = false;
        return IdentityBytes(s.options.identity, s.options.firmware);
    }
    if (r.command == START_STREAM) {
        s.streaming = true;
        s.streamFrames = 0;
        s.nextFrameAt = Clock::now() + std::chrono::microseconds(s.options.streamStartDelayUs);
        return std::nullopt;
    }
    if (r.command >= FW_BEGIN && r.command <= FW_BLOCK) return std::vector<uint8_t>{StatusFor(s, r)};
    return std::nullopt;
}

std::vector<uint8_t> PatternImage(Block block) {
    std::vector<uint8_t> image(BLOCK_SIZES[block]);
    // Byte k is (37k + 11 * block + 5) mod 256; block 0 starts 5, 42, 79.
    for (size_t k = 0; k < image.size(); k++) image[k] = static_cast<uint8_t>((37 * k + 11 * block + 5) & 0xFF);
    return image;
}

}  // namespace unitsim
