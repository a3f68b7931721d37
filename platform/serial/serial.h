// Serial ports on POSIX terminals, under the names of the Windows serial calls.
//
// Ports. Port n ("COM n") is the device named by the environment variable
// TARNWICK_COM<n> when that is set; set to an empty value, port n does not exist.
// Otherwise a fixed table gives each port its device, so a device keeps its number
// whatever else is plugged in: COM1..COM8 are /dev/ttyUSB0..7, COM9..COM12
// /dev/ttyACM0..3, COM13..COM16 /dev/ttyS0..3. Port 0, numbers outside 1..16 without
// a variable, and devices that are missing or may not be opened (the user must be in
// the device's group, usually dialout) fail to open.
//
// Opening. CreateFile opens the port for reading and writing, never as the
// controlling terminal, and exclusively: while a handle holds it, nobody else can
// open it (an exclusive lock, which also binds root, plus the terminal's exclusive
// mode). A port that opens starts with an empty receive queue: bytes that arrived
// while nobody held it (a late reply to the previous holder) are discarded. A device
// that opens but is no terminal gives a handle whose state cannot be read or set. A
// failed open gives INVALID_HANDLE_VALUE; 0 is never a handle.
//
// State. GetCommState reports the line as a DCB; SetCommState applies one: always
// raw (no echo, no line editing, no character translation, NUL and every other byte
// passed unchanged), the baud rate, byte size, parity and stop bits given, hardware
// flow control only with fOutxCtsFlow, software flow control only with fOutX/fInX,
// and the DTR and RTS lines raised or dropped as fDtrControl and fRtsControl say. A
// pseudo-terminal has no modem lines; that is accepted. Each gives 1 or 0.
//
// Timeouts (SetCommTimeouts, in milliseconds). A read of n bytes returns when n
// bytes are there, when the total time ReadTotalTimeoutMultiplier x n +
// ReadTotalTimeoutConstant is spent, or when, once a byte has come, the next one is
// later than ReadIntervalTimeout (0: no interval limit); it reports how many it got.
// An interval of MAXDWORD with both total fields 0 returns at once with what is
// queued. Every wait has a bound: where Windows would wait without end (no total
// timeout), a read waits for its first byte no longer than the interval timeout, and
// not at all when that is 0 too. A write of n bytes may take
// WriteTotalTimeoutMultiplier x n + WriteTotalTimeoutConstant; it returns once its
// bytes have gone out, and not before their time on the wire at the port's baud rate
// (10 bits a byte). A pseudo-terminal takes as long as a cable to a UART would: its
// bytes queue behind those still on the wire, and a write returns once all but the
// last 16 (the transmit FIFO) are out. A write that cannot finish within its budget
// reports the bytes it wrote. With both write fields 0 a write takes what the device
// accepts at once. The timeouts of a new handle are all 0.
//
// Waiting for a known number of bytes. WaitForReceived waits until count bytes (at
// most RECEIVE_WAIT_LIMIT) are in the receive queue, or until the line stays quiet
// too long: no byte within firstMs of the call when the queue is empty then (gapMs
// when it is not), or none within gapMs of the last one seen. It gives how many it
// found waiting (count or more when they came), which a read then takes without
// waiting; it takes nothing itself, and the port's timeouts play no part. Bytes
// cannot come faster than the port's baud rate (10 bits a byte), so before its first
// look and once they flow it sleeps for the missing bytes' time on the wire (never
// more than a quarter of gapMs at a time) instead of waking for each; a byte that
// came during such a sleep counts as seen when the sleep ends. Its first sleep, with
// nothing queued, counts from when the written bytes have left the line and allows
// the unit two byte times to turn round. On an unplugged handle it gives what is
// queued at once, on an invalid one 0.
//
// Errors are results, never exceptions, never a hang. ReadFile and WriteFile give 1
// when the call itself worked (a read that timed out empty works); on a closed,
// unplugged or invalid handle they give 0 at once with 0 bytes transferred.
// PurgeComm with PURGE_RXCLEAR discards what has arrived and was not read, with
// PURGE_TXCLEAR what was written and has not gone out. SetupComm accepts the queue
// sizes: the system's own buffers are large enough. ClearCommError reports the bytes
// waiting in the receive and transmit queues. CloseHandle releases the port.
//
// One thread uses a handle at a time; different handles may be used by different
// threads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

using Handle = intptr_t;
constexpr Handle INVALID_HANDLE_VALUE = -1;
constexpr uint32_t MAXDWORD = 0xFFFFFFFFu;

// Highest port number the fixed table names.
constexpr int COM_PORT_TABLE_SIZE = 16;

// The most bytes WaitForReceived waits for.
constexpr uint32_t RECEIVE_WAIT_LIMIT = 4096;

struct COMMTIMEOUTS {
    uint32_t ReadIntervalTimeout;
    uint32_t ReadTotalTimeoutMultiplier;
    uint32_t ReadTotalTimeoutConstant;
    uint32_t WriteTotalTimeoutMultiplier;
    uint32_t WriteTotalTimeoutConstant;
};

enum : uint8_t { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2 };
enum : uint8_t { ONESTOPBIT = 0, TWOSTOPBITS = 2 };
enum : uint8_t { DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1 };
enum : uint8_t { RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1 };

// The line settings. Fields this layer has no use for (fParity, fDsrSensitivity,
// fTXContinueOnXoff, fErrorChar, fNull, fAbortOnError) are kept as given.
struct DCB {
    uint32_t BaudRate;
    uint8_t ByteSize;
    uint8_t Parity;
    uint8_t StopBits;
    uint8_t fBinary;
    uint8_t fParity;
    uint8_t fOutxCtsFlow;
    uint8_t fOutxDsrFlow;
    uint8_t fDtrControl;
    uint8_t fDsrSensitivity;
    uint8_t fTXContinueOnXoff;
    uint8_t fOutX;
    uint8_t fInX;
    uint8_t fErrorChar;
    uint8_t fNull;
    uint8_t fRtsControl;
    uint8_t fAbortOnError;
};

struct COMSTAT {
    uint32_t cbInQue;   // bytes received and not yet read
    uint32_t cbOutQue;  // bytes written and not yet gone out
};

enum : uint32_t { PURGE_TXCLEAR = 0x4, PURGE_RXCLEAR = 0x8 };

// Writes the device path of port n into path (at most size bytes, terminated);
// 1 when port n names a device, else 0 and path is "".
int GetComPortDevice(int n, char* path, size_t size);

// Opens "COM<n>" or "\\.\COM<n>"; any other name fails.
Handle CreateFile(const char* portName);

int GetCommState(Handle port, DCB* dcb);
int SetCommState(Handle port, const DCB* dcb);
int SetCommTimeouts(Handle port, const COMMTIMEOUTS* timeouts);
int GetCommTimeouts(Handle port, COMMTIMEOUTS* timeouts);
int SetupComm(Handle port, uint32_t inQueue, uint32_t outQueue);
int ReadFile(Handle port, void* buffer, uint32_t count, uint32_t* read);
uint32_t WaitForReceived(Handle port, uint32_t count, uint32_t firstMs, uint32_t gapMs);
int WriteFile(Handle port, const void* buffer, uint32_t count, uint32_t* written);
int PurgeComm(Handle port, uint32_t flags);
int ClearCommError(Handle port, uint32_t* errors, COMSTAT* stat);
int CloseHandle(Handle port);

}  // namespace plat
