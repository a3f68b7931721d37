// Serial ports on POSIX terminals; see serial.h. The only file that sets terminal
// modes: timeouts are built on ppoll(), never on VTIME, whose tenths of a second
// cannot give a 4-ms read.
#include "platform/serial/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/serial/raw_mode.h"

namespace plat {

namespace {

// Bytes are read from the device as many at a time as have arrived and handed out
// from `pending`, so a reply read one byte per call costs no system call for each
// byte. The pending bytes are part of the receive queue.
constexpr size_t READ_AHEAD_SIZE = RECEIVE_WAIT_LIMIT;

// A UART's transmit FIFO: a write returns once the bytes beyond it have gone out,
// and the last of them leave while the caller goes on.
constexpr size_t TRANSMIT_FIFO_BYTES = 16;
// What a unit takes to turn round from a request to its reply, in byte times.
constexpr size_t TURNAROUND_BYTES = 2;

struct Port {
    int fd = -1;
    bool pseudo = false;  // a pseudo-terminal's terminal side, as the stand-in unit offers
    COMMTIMEOUTS timeouts{};
    DCB dcb{};  // the last state applied, for the fields terminals do not keep
    int64_t lineFreeAt = 0;  // a pseudo-terminal: when the written bytes are off its wire
    unsigned char pending[READ_AHEAD_SIZE];
    size_t pendingStart = 0, pendingEnd = 0;
};

size_t PendingCount(const Port* port) {
    return port->pendingEnd - port->pendingStart;
}

// Moves up to count pending bytes to the caller; gives how many.
uint32_t TakePending(Port* port, unsigned char* out, uint32_t count) {
    size_t have = PendingCount(port);
    uint32_t n = count < have ? count : static_cast<uint32_t>(have);
    std::memcpy(out, port->pending + port->pendingStart, n);
    port->pendingStart += n;
    if (port->pendingStart == port->pendingEnd) port->pendingStart = port->pendingEnd = 0;
    return n;
}

// Appends what the device holds to the pending bytes: the byte count, 0 when nothing
// is there (EAGAIN) or the buffer is full, -1 when the device hung up or failed.
ssize_t FillPending(Port* port) {
    if (port->pendingStart > 0) {
        std::memmove(port->pending, port->pending + port->pendingStart, PendingCount(port));
        port->pendingEnd -= port->pendingStart;
        port->pendingStart = 0;
    }
    size_t room = sizeof port->pending - port->pendingEnd;
    if (room == 0) return 0;
    for (;;) {
        ssize_t got = ::read(port->fd, port->pending + port->pendingEnd, room);
        if (got > 0) {
            port->pendingEnd += static_cast<size_t>(got);
            return got;
        }
        if (got < 0 && errno == EINTR) continue;
        return (got < 0 && errno == EAGAIN) ? 0 : -1;
    }
}

constexpr int MAX_OPEN_PORTS = 32;
Port sPorts[MAX_OPEN_PORTS];
std::mutex sPortsLock;

struct BaudEntry {
    uint32_t rate;
    speed_t speed;
};

constexpr BaudEntry kBaudRates[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

const char* const kPortTable[COM_PORT_TABLE_SIZE] = {
    "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3", "/dev/ttyUSB4", "/dev/ttyUSB5",
    "/dev/ttyUSB6", "/dev/ttyUSB7", "/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM2", "/dev/ttyACM3",
    "/dev/ttyS0",   "/dev/ttyS1",   "/dev/ttyS2",   "/dev/ttyS3",
};

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t MsToNs(uint64_t ms) {
    return static_cast<int64_t>(ms) * 1000000;
}

Port* FindPort(Handle handle) {
    if (handle < 1 || handle > MAX_OPEN_PORTS) return nullptr;
    Port* port = &sPorts[handle - 1];
    return port->fd >= 0 ? port : nullptr;
}

// Waits up to the given time for the events; gives the events seen, 0 on timeout.
short WaitFor(int fd, short events, int64_t timeoutNs) {
    if (timeoutNs < 0) timeoutNs = 0;
    pollfd entry{fd, events, 0};
    timespec limit{static_cast<time_t>(timeoutNs / 1000000000), static_cast<long>(timeoutNs % 1000000000)};
    int result = ppoll(&entry, 1, &limit, nullptr);
    if (result < 0) return errno == EINTR ? 0 : POLLERR;
    return result == 0 ? 0 : entry.revents;
}

void SleepUntil(int64_t deadlineNs) {
    int64_t left = deadlineNs - NowNs();
    if (left <= 0) return;
    timespec span{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

// The port number in "COM<n>" or "\\.\COM<n>", or -1.
int ParsePortName(const char* name) {
    if (!name) return -1;
    if (std::strncmp(name, "\\\\.\\", 4) == 0) name += 4;
    if (std::strncmp(name, "COM", 3) != 0) return -1;
    name += 3;
    int n = 0, digits = 0;
    for (; *name >= '0' && *name <= '9'; name++, digits++) {
        if (digits == 4) return -1;
        n = n * 10 + (*name - '0');
    }
    return (digits == 0 || *name != 0) ? -1 : n;
}

// Whether the device is the terminal side of a pseudo-terminal (Linux numbers those
// devices from major 136 to 143).
bool IsPseudoTerminal(int fd) {
    struct stat device {};
    if (fstat(fd, &device) != 0 || !S_ISCHR(device.st_mode)) return false;
    unsigned int kind = major(device.st_rdev);
    return kind >= 136 && kind <= 143;
}

Handle AddPort(int fd) {
    std::lock_guard<std::mutex> hold(sPortsLock);
    for (int i = 0; i < MAX_OPEN_PORTS; i++) {
        if (sPorts[i].fd >= 0) continue;
        sPorts[i] = Port{};
        sPorts[i].fd = fd;
        sPorts[i].pseudo = IsPseudoTerminal(fd);
        return i + 1;
    }
    return INVALID_HANDLE_VALUE;
}

uint32_t BaudRateOf(speed_t speed) {
    for (const BaudEntry& entry : kBaudRates)
        if (entry.speed == speed) return entry.rate;
    return 0;
}

int SpeedOf(uint32_t rate, speed_t* speed) {
    for (const BaudEntry& entry : kBaudRates) {
        if (entry.rate != rate) continue;
        *speed = entry.speed;
        return 1;
    }
    return 0;
}

uint8_t Flag(tcflag_t bits) {
    return bits != 0 ? 1 : 0;
}

uint8_t ByteSizeOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

tcflag_t CsizeOf(uint8_t byteSize) {
    switch (byteSize) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// Raises or drops one modem line; a terminal without modem lines is accepted.
int SetModemLine(int fd, int line, bool raised) {
    int bits = line;
    if (ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &bits) == 0) return 1;
    return errno == ENOTTY ? 1 : 0;
}

void ApplyDcbToTermios(const DCB& dcb, termios* mode) {
    cfmakeraw(mode);
    mode->c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    mode->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    mode->c_cflag |= CsizeOf(dcb.ByteSize) | CLOCAL | CREAD;
    if (dcb.Parity != NOPARITY) mode->c_cflag |= PARENB;
    if (dcb.Parity == ODDPARITY) mode->c_cflag |= PARODD;
    if (dcb.Parity != NOPARITY && dcb.fParity) mode->c_iflag |= INPCK;
    if (dcb.StopBits == TWOSTOPBITS) mode->c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow) mode->c_cflag |= CRTSCTS;
    if (dcb.fOutX) mode->c_iflag |= IXON;
    if (dcb.fInX) mode->c_iflag |= IXOFF;
    // The descriptor never blocks; VMIN 1 makes an empty read say EAGAIN rather
    // than 0, which would look like a hang-up.
    mode->c_cc[VMIN] = 1;
    mode->c_cc[VTIME] = 0;
}

// The end of the read: what the timeouts allow from now, or 0 when it must not wait.
int64_t ReadWaitEnd(const COMMTIMEOUTS& t, uint32_t got, int64_t start, int64_t lastByte, int64_t totalEnd) {
    bool interval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;
    bool total = totalEnd > start;
    if (got > 0 && interval) {
        int64_t intervalEnd = lastByte + MsToNs(t.ReadIntervalTimeout);
        return total && totalEnd < intervalEnd ? totalEnd : intervalEnd;
    }
    if (total) return totalEnd;
    if (got == 0 && interval) return start + MsToNs(t.ReadIntervalTimeout);
    return 0;
}

// The time count bytes take on the wire at the port's baud rate, 10 bits a byte in
// 8N1; 0 when no rate was set.
int64_t WireTimeNs(const Port* port, size_t count) {
    if (port->dcb.BaudRate == 0) return 0;
    return static_cast<int64_t>(count) * 10 * 1000000000 / port->dcb.BaudRate;
}

// Waits until the written bytes have left the transmit queue, or until the deadline.
void WaitUntilSent(int fd, int64_t deadline) {
    int queued = 0;
    while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && NowNs() < deadline) {
        int64_t step = deadline - NowNs();
        SleepUntil(NowNs() + (step < 1000000 ? step : 1000000));
    }
}

// A pseudo-terminal keeps no transmit queue: the other end has the bytes at once.
// It takes as long as the wire would all the same: the bytes queue behind those still
// on it, and the write returns once all but a transmit FIFO's worth are out.
void LeaveOnEmulatedWire(Port* port, int64_t start, uint32_t written, int64_t deadline) {
    if (port->dcb.BaudRate == 0 || written == 0) return;
    int64_t offWire = std::max(start, port->lineFreeAt) + WireTimeNs(port, written);
    port->lineFreeAt = std::min(offWire, deadline);
    SleepUntil(std::min(offWire - WireTimeNs(port, TRANSMIT_FIFO_BYTES), deadline));
}

}  // namespace

int MakeTerminalRaw(int fd) {
    termios mode{};
    if (tcgetattr(fd, &mode) != 0) return 0;
    DCB dcb{};
    dcb.ByteSize = 8;
    ApplyDcbToTermios(dcb, &mode);
    return tcsetattr(fd, TCSANOW, &mode) == 0 ? 1 : 0;
}

int GetComPortDevice(int n, char* path, size_t size) {
    if (size == 0) return 0;
    path[0] = 0;
    if (n <= 0) return 0;
    char name[32];
    std::snprintf(name, sizeof name, "TARNWICK_COM%d", n);
    const char* device = std::getenv(name);
    if (!device) device = n <= COM_PORT_TABLE_SIZE ? kPortTable[n - 1] : "";
    if (device[0] == 0 || std::strlen(device) >= size) return 0;
    std::snprintf(path, size, "%s", device);
    return 1;
}

Handle CreateFile(const char* portName) {
    char path[4096];
    if (!GetComPortDevice(ParsePortName(portName), path, sizeof path)) return INVALID_HANDLE_VALUE;
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    ioctl(fd, TIOCEXCL);
    // What arrived while nobody held the port belongs to no request of ours.
    tcflush(fd, TCIFLUSH);
    Handle handle = AddPort(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        close(fd);
        return handle;
    }
    GetCommState(handle, &sPorts[handle - 1].dcb);
    return handle;
}

int GetCommState(Handle handle, DCB* dcb) {
    Port* port = FindPort(handle);
    termios mode{};
    if (!port || tcgetattr(port->fd, &mode) != 0) return 0;
    *dcb = port->dcb;
    dcb->BaudRate = BaudRateOf(cfgetospeed(&mode));
    dcb->ByteSize = ByteSizeOf(mode.c_cflag);
    dcb->Parity = !(mode.c_cflag & PARENB) ? NOPARITY : (mode.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb->StopBits = (mode.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb->fBinary = 1;
    dcb->fOutxCtsFlow = Flag(mode.c_cflag & CRTSCTS);
    dcb->fOutX = Flag(mode.c_iflag & IXON);
    dcb->fInX = Flag(mode.c_iflag & IXOFF);
    int lines = 0;
    if (ioctl(port->fd, TIOCMGET, &lines) == 0) {
        dcb->fDtrControl = (lines & TIOCM_DTR) ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
        dcb->fRtsControl = (lines & TIOCM_RTS) ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    }
    return 1;
}

int SetCommState(Handle handle, const DCB* dcb) {
    Port* port = FindPort(handle);
    termios mode{};
    speed_t speed{};
    if (!port || !SpeedOf(dcb->BaudRate, &speed) || tcgetattr(port->fd, &mode) != 0) return 0;
    ApplyDcbToTermios(*dcb, &mode);
    if (cfsetispeed(&mode, speed) != 0 || cfsetospeed(&mode, speed) != 0) return 0;
    if (tcsetattr(port->fd, TCSANOW, &mode) != 0) return 0;
    if (!SetModemLine(port->fd, TIOCM_DTR, dcb->fDtrControl == DTR_CONTROL_ENABLE)) return 0;
    if (!SetModemLine(port->fd, TIOCM_RTS, dcb->fRtsControl == RTS_CONTROL_ENABLE)) return 0;
    port->dcb = *dcb;
    return 1;
}

int SetCommTimeouts(Handle handle, const COMMTIMEOUTS* timeouts) {
    Port* port = FindPort(handle);
    if (!port) return 0;
    port->timeouts = *timeouts;
    return 1;
}

int GetCommTimeouts(Handle handle, COMMTIMEOUTS* timeouts) {
    Port* port = FindPort(handle);
    if (!port) return 0;
    *timeouts = port->timeouts;
    return 1;
}

int SetupComm(Handle handle, uint32_t, uint32_t) {
    return FindPort(handle) ? 1 : 0;
}

int ReadFile(Handle handle, void* buffer, uint32_t count, uint32_t* read) {
    *read = 0;
    Port* port = FindPort(handle);
    if (!port) return 0;
    const COMMTIMEOUTS& t = port->timeouts;
    int64_t start = NowNs(), lastByte = start;
    int64_t totalEnd = start + MsToNs(static_cast<uint64_t>(t.ReadTotalTimeoutMultiplier) * count +
                                      t.ReadTotalTimeoutConstant);
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    while (*read < count) {
        if (port->pendingEnd > port->pendingStart) {
            *read += TakePending(port, bytes + *read, count - *read);
            lastByte = NowNs();
            continue;
        }
        ssize_t got = FillPending(port);
        if (got > 0) continue;
        if (got < 0) return 0;  // hung up or gone
        int64_t end = ReadWaitEnd(t, *read, start, lastByte, totalEnd);
        if (end <= NowNs()) break;
        short events = WaitFor(port->fd, POLLIN, end - NowNs());
        if (events == 0) break;
        if (!(events & POLLIN)) return 0;
    }
    return 1;
}

// Sleeps through the missing bytes' wire time before the first look and while bytes
// flow: they cannot all be there sooner, so a paced reply costs one or two wake-ups
// rather than one per chunk. After a look that found nothing new it waits on the
// device for the next byte, whose arrival it then sees at once. The device is looked
// at once even when no wait is allowed.
uint32_t WaitForReceived(Handle handle, uint32_t count, uint32_t firstMs, uint32_t gapMs) {
    Port* port = FindPort(handle);
    if (!port) return 0;
    if (count > READ_AHEAD_SIZE) count = READ_AHEAD_SIZE;
    int64_t longestSleep = MsToNs(gapMs) / 4;
    bool sawBytes = PendingCount(port) > 0;
    int64_t deadline = NowNs() + MsToNs(sawBytes ? gapMs : firstMs);
    if (sawBytes && PendingCount(port) < count && FillPending(port) < 0)
        return static_cast<uint32_t>(PendingCount(port));
    for (bool firstLook = true; PendingCount(port) < count; firstLook = false) {
        // The reply cannot begin before the request has left the line, and the unit
        // takes a moment to turn round.
        int64_t from = NowNs();
        if (firstLook && !sawBytes) from = std::max(from, port->lineFreeAt) + WireTimeNs(port, TURNAROUND_BYTES);
        int64_t wire = std::min(WireTimeNs(port, count - PendingCount(port)), longestSleep);
        if ((sawBytes || firstLook) && wire > 0)
            SleepUntil(std::min(from + wire, deadline));
        else
            WaitFor(port->fd, POLLIN, deadline - NowNs());  // a hang-up shows in the read below
        ssize_t got = FillPending(port);
        if (got < 0) break;  // hung up or gone: what came before stays
        sawBytes = got > 0;
        if (sawBytes)
            deadline = NowNs() + MsToNs(gapMs);
        else if (NowNs() >= deadline)
            break;
    }
    return static_cast<uint32_t>(PendingCount(port));
}

int WriteFile(Handle handle, const void* buffer, uint32_t count, uint32_t* written) {
    *written = 0;
    Port* port = FindPort(handle);
    if (!port) return 0;
    const COMMTIMEOUTS& t = port->timeouts;
    int64_t start = NowNs();
    int64_t deadline = start + MsToNs(static_cast<uint64_t>(t.WriteTotalTimeoutMultiplier) * count +
                                      t.WriteTotalTimeoutConstant);
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    while (*written < count) {
        ssize_t put = ::write(port->fd, bytes + *written, count - *written);
        if (put > 0) {
            *written += static_cast<uint32_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put == 0 || errno != EAGAIN) return 0;
        if (deadline <= NowNs()) break;
        short events = WaitFor(port->fd, POLLOUT, deadline - NowNs());
        if (events == 0) break;
        if (!(events & POLLOUT)) return 0;
    }
    if (port->pseudo) {
        LeaveOnEmulatedWire(port, start, *written, deadline);
        return 1;
    }
    WaitUntilSent(port->fd, deadline);
    SleepUntil(std::min(start + WireTimeNs(port, *written), deadline));
    return 1;
}

int PurgeComm(Handle handle, uint32_t flags) {
    Port* port = FindPort(handle);
    if (!port) return 0;
    bool rx = flags & PURGE_RXCLEAR, tx = flags & PURGE_TXCLEAR;
    if (!rx && !tx) return 1;
    if (rx) port->pendingStart = port->pendingEnd = 0;
    if (tx) port->lineFreeAt = 0;
    return tcflush(port->fd, rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH) == 0 ? 1 : 0;
}

int ClearCommError(Handle handle, uint32_t* errors, COMSTAT* stat) {
    Port* port = FindPort(handle);
    if (errors) *errors = 0;
    if (!port) return 0;
    int in = 0, out = 0;
    if (ioctl(port->fd, FIONREAD, &in) != 0 || ioctl(port->fd, TIOCOUTQ, &out) != 0) return 0;
    uint32_t queued = static_cast<uint32_t>(in) + static_cast<uint32_t>(PendingCount(port));
    if (stat) *stat = COMSTAT{queued, static_cast<uint32_t>(out)};
    return 1;
}

int CloseHandle(Handle handle) {
    std::lock_guard<std::mutex> hold(sPortsLock);
    Port* port = FindPort(handle);
    if (!port) return 0;
    // The terminal's exclusive mode outlives this descriptor if anyone else holds the
    // device open (the stand-in unit does): end it, or the next open would fail.
    ioctl(port->fd, TIOCNXCL);
    close(port->fd);
    port->fd = -1;
    return 1;
}

}  // namespace plat
