// The serial connection to the unit; see serial_port.h.
#include "link/serial_port.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "window_state/status_lines.h"
#include "link/link_releases.h"
#include "model/conversions.h"
#include "platform/system/system.h"

plat::Handle gComHandle;
int gComPortNumber = 1;
plat::COMMTIMEOUTS gCommTimeouts = COMM_TIMEOUTS_NORMAL;
int gFoundPorts[MAX_FOUND_PORTS];
int gFoundPortCount;
int gPortScanQuiet;

namespace {

constexpr uint32_t RECEIVE_QUEUE_SIZE = 65536;
constexpr uint32_t TRANSMIT_QUEUE_SIZE = 8192;

// Raw 8N1 at 115,200 baud, no flow control of any kind, DTR and RTS asserted; the
// other fields stay as the driver reported them.
void SetLinkState(plat::DCB* dcb) {
    dcb->BaudRate = 115200;
    dcb->ByteSize = 8;
    dcb->Parity = plat::NOPARITY;
    dcb->StopBits = plat::ONESTOPBIT;
    dcb->fBinary = 1;
    dcb->fParity = 1;
    dcb->fOutxCtsFlow = 0;
    dcb->fOutxDsrFlow = 0;
    dcb->fDtrControl = plat::DTR_CONTROL_ENABLE;
    dcb->fDsrSensitivity = 0;
    dcb->fTXContinueOnXoff = 1;
    dcb->fOutX = 0;
    dcb->fInX = 0;
    dcb->fErrorChar = 0;
    dcb->fNull = 0;
    dcb->fRtsControl = plat::RTS_CONTROL_ENABLE;
    dcb->fAbortOnError = 0;
}

int ReportOpenFailure() {
    if (!gPortScanQuiet) SetStatusLine(STATUS_ACTIVITY_LINE, PrintText("COM%d: FAILED", gComPortNumber));
    return 0;
}

}  // namespace

void InitCommTimeouts() {
    gCommTimeouts = SerialReleaseNow().timeouts;
}

// A handle whose state could not be applied stays held until the next open or close.
int OpenPort() {
    ClosePort();
    const SerialRelease& release = SerialReleaseNow();
    char name[32];
    std::snprintf(name, sizeof name, release.portName, gComPortNumber);
    gComHandle = plat::CreateFile(name);
    if (gComHandle == plat::INVALID_HANDLE_VALUE) return ReportOpenFailure();
    plat::DCB dcb{};
    if (!plat::GetCommState(gComHandle, &dcb)) return ReportOpenFailure();
    SetLinkState(&dcb);
    if (!plat::SetCommState(gComHandle, &dcb)) return ReportOpenFailure();
    plat::SetCommTimeouts(gComHandle, &gCommTimeouts);
    if (release.setsQueueSizes) plat::SetupComm(gComHandle, RECEIVE_QUEUE_SIZE, TRANSMIT_QUEUE_SIZE);
    return 1;
}

void ClosePort() {
    if (gComHandle != 0 && gComHandle != plat::INVALID_HANDLE_VALUE) plat::CloseHandle(gComHandle);
    gComHandle = 0;
}

void ScanComPorts() {
    const SerialRelease& release = SerialReleaseNow();
    int keptPort = gComPortNumber;
    // Entries past the count read 0, so a scan that finds nothing leaves port 0 first.
    std::fill(std::begin(gFoundPorts), std::end(gFoundPorts), 0);
    gFoundPortCount = 0;
    gPortScanQuiet = release.scanQuiet ? 1 : 0;
    for (int n = 1; n <= release.scannedPorts && n <= MAX_FOUND_PORTS; n++) {
        gComPortNumber = n;
        if (!OpenPort()) continue;
        ClosePort();
        plat::Sleep(50);
        gFoundPorts[gFoundPortCount++] = n;
    }
    gComPortNumber = release.scanTakesFirstFound && gFoundPortCount > 0 ? gFoundPorts[0] : keptPort;
    gPortScanQuiet = 0;
}

int BeginExchange() {
    return SerialReleaseNow().portPerExchange ? OpenPort() : 1;
}

void EndExchange() {
    if (SerialReleaseNow().portPerExchange) ClosePort();
}
