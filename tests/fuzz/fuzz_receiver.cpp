// Any bytes arriving on the port, for a reply of any length: the receiver must
// never take in more than 2n + 3 bytes, must stop, and a reply it accepts must be
// the n + 1 bytes right after a 0x11 0x12. The bytes go through a real
// pseudo-terminal; reads that find nothing return at once, so each run is quick.
//
// Input: two bytes of reply length (bit 15 chooses the stream receiver), then the
// bytes the unit sends.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "link/packets.h"
#include "link/serial_port.h"
#include "platform/serial/pty.h"

namespace {

constexpr size_t MAX_STREAM = 4000;  // what the terminal's input queue holds at once

plat::PtyMaster sPty;

bool OpenOnce() {
    static bool ready = [] {
        if (!plat::OpenPtyMaster(&sPty)) return false;
        setenv("TARNWICK_COM1", sPty.devicePath, 1);
        gCommTimeouts = {plat::MAXDWORD, 0, 0, 0, 0};
        gComPortNumber = 1;
        return OpenPort() == 1;
    }();
    return ready;
}

uint32_t Queued() {
    plat::COMSTAT stat{};
    plat::ClearCommError(gComHandle, nullptr, &stat);
    return stat.cbInQue;
}

// Writes the stream and waits (bounded) until all of it is in the receive queue.
bool Deliver(const uint8_t* bytes, size_t size) {
    plat::PurgeComm(gComHandle, plat::PURGE_RXCLEAR);
    if (size > 0 && plat::PtyWrite(&sPty, bytes, size, 100000) != static_cast<int>(size)) return false;
    for (int spin = 0; spin < 100000 && Queued() < size; spin++) {
    }
    return Queued() == size;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || !OpenOnce()) return 0;
    int n = (data[0] | (data[1] & 0x7F) << 8) % 1100;
    bool stream = data[1] & 0x80;
    const uint8_t* bytes = data + 2;
    size_t length = size - 2 < MAX_STREAM ? size - 2 : MAX_STREAM;
    if (!Deliver(bytes, length)) return 0;
    std::memset(gPacketBuffer, 0xAA, sizeof gPacketBuffer);
    int ok = stream ? ReceiveStreamFrame(n) : ReceiveReply(n);
    size_t consumed = length - Queued();
    Check(consumed <= static_cast<size_t>(2 * n + 3));
    if (n + 1 > PACKET_BUFFER_SIZE) Check(!ok && consumed == 0);
    if (!ok) return 0;
    Check(consumed >= static_cast<size_t>(n + 3));
    Check(bytes[consumed - n - 3] == 0x11 && bytes[consumed - n - 2] == 0x12);
    Check(std::memcmp(gPacketBuffer, bytes + consumed - n - 1, static_cast<size_t>(n + 1)) == 0);
    return 0;
}
