// The link state; see link_state.h. Everything starts at 0.
#include "link/link_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "link/packets.h"
#include "link/serial_port.h"
#include "model/block_sums.h"

int gConnected;
int gLinkIdle;
int gSearchCountdown;
int gSearchRounds;
int gPortSearchIndex;
int gPageTickCount;
int gUploadTickCount;

namespace {

void ResetBlockSums() {
    // Six pairs are cleared here: each block's own sum and its sent sum.
    for (uint32_t* sum :
         {&gHeaderSum, &gHeaderSentSum, &gEMapSum, &gEMapSentSum, &gFMapSum, &gFMapSentSum, &gMethMapSum,
          &gMethMapSentSum, &gBoostMapSum, &gBoostMapSentSum, &gSensorsSum, &gSensorsSentSum})
        *sum = 0;
}

void ResetPortState() {
    // The port is closed before the number goes back to COM1, so that the handle of the port in
    // use is let go and not lost.
    ClosePort();
    gComPortNumber = 1;
    InitCommTimeouts();
    std::fill(std::begin(gFoundPorts), std::end(gFoundPorts), 0);
    gFoundPortCount = 0;
    gPortScanQuiet = 0;
}

}  // namespace

void ResetLinkState() {
    ResetPortState();
    gConnected = gLinkIdle = gSearchCountdown = gSearchRounds = gPortSearchIndex = 0;
    gPageTickCount = gUploadTickCount = 0;
    ResetBlockSums();
    // Both are cleared byte by byte, so no stale reply or live values stay after a reset.
    std::memset(gPacketBuffer, 0, sizeof gPacketBuffer);
    std::memset(&gLiveFrame, 0, sizeof gLiveFrame);
}
