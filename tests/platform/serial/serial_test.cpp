// The serial layer's contract on a real pseudo-terminal: port mapping, exclusive
// open, raw 8N1 with modem lines, timeouts, writes, purge and hang-up.
#include "platform/serial/serial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/pty.h"
#include "temp_dir.h"
#include "wait.h"

namespace {

// Longer than a loaded machine ever holds a call back, far shorter than the wait a
// case rules out.
constexpr double AT_ONCE_MS = 1000;

constexpr plat::COMMTIMEOUTS kNormal = {2, 2, 2, 2, 2};

// Builds the line setup every test port gets: 115,200 baud, 8 data bits, no parity, one stop bit,
// binary, with DTR and RTS held on. The zero-initialised DCB leaves every flow-control flag off,
// which the state-report test reads back as 0.
plat::DCB LinkState() {
    plat::DCB dcb{};
    dcb.BaudRate = 115200;
    dcb.ByteSize = 8;
    dcb.Parity = plat::NOPARITY;
    dcb.StopBits = plat::ONESTOPBIT;
    dcb.fBinary = 1;
    dcb.fDtrControl = plat::DTR_CONTROL_ENABLE;
    dcb.fRtsControl = plat::RTS_CONTROL_ENABLE;
    return dcb;
}

// A pseudo-terminal as COM1, opened and set up as the link sets it up.
class SerialPort : public ::testing::Test {
protected:
    // Points TARNWICK_COM1 at the pseudo-terminal's device so that the name COM1 maps to it. The
    // device-namespace form "\\\\.\\COM1" is used here and plain "COM1" in Reopen, so both
    // spellings are exercised. A failed ASSERT ends the test before any case runs on a half-set
    // port.
    void SetUp() override {
        ASSERT_TRUE(plat::OpenPtyMaster(&pty_));
        setenv("TARNWICK_COM1", pty_.devicePath, 1);
        port_ = plat::CreateFile("\\\\.\\COM1");
        ASSERT_NE(port_, plat::INVALID_HANDLE_VALUE);
        plat::DCB dcb = LinkState();
        ASSERT_EQ(plat::SetCommState(port_, &dcb), 1);
        ASSERT_EQ(plat::SetCommTimeouts(port_, &kNormal), 1);
    }
    // Closes the port before its master, then drops the variable so the mapping does not reach
    // tests that expect COM1's fixed-table device.
    void TearDown() override {
        plat::CloseHandle(port_);
        plat::ClosePtyMaster(&pty_);
        unsetenv("TARNWICK_COM1");
    }
    // Asserts that the master accepted every byte, so a short write fails the test here and not
    // later as a missing byte.
    void Feed(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(plat::PtyWrite(&pty_, bytes.data(), bytes.size(), 100000), static_cast<int>(bytes.size()));
    }
    // The pseudo-terminal hands bytes over a moment after they were written.
    uint32_t WaitQueued(uint32_t count) {
        // Polls until the port's receive queue reports at least count bytes, because the
        // pseudo-terminal delivers them late. It returns the last seen count, which can be above
        // count.
        plat::COMSTAT stat{};
        WaitUntil([&] { return plat::ClearCommError(port_, nullptr, &stat) && stat.cbInQue >= count; });
        return stat.cbInQue;
    }
    // Takes a single snapshot of the receive queue without waiting, for checks where bytes must
    // not arrive.
    uint32_t Queued() {
        plat::COMSTAT stat{};
        plat::ClearCommError(port_, nullptr, &stat);
        return stat.cbInQue;
    }
    // Opens COM1 again, set up as at the start.
    void Reopen() {
        plat::CloseHandle(port_);
        port_ = plat::CreateFile("COM1");
        ASSERT_NE(port_, plat::INVALID_HANDLE_VALUE);
        plat::DCB dcb = LinkState();
        ASSERT_EQ(plat::SetCommState(port_, &dcb), 1);
        ASSERT_EQ(plat::SetCommTimeouts(port_, &kNormal), 1);
    }
    void SetTimeouts(plat::COMMTIMEOUTS timeouts) { ASSERT_EQ(plat::SetCommTimeouts(port_, &timeouts), 1); }

    plat::PtyMaster pty_;
    plat::Handle port_ = 0;
};

// With no variable set, COM1–8 map to ttyUSB0–7, COM9–12 to ttyACM0–3 and COM13–16 to ttyS0–3.
// Nothing maps past 16, or at 0 or below. A set variable wins over the table and reaches ports
// past 16, but it cannot rescue port 0. An empty variable gives no port rather than falling back
// to the table.
TEST(SerialPortMapping, FixedTableEnvironmentAndMissingPorts) {
    struct Case {
        int n;
        const char* variable;  // nullptr: unset
        const char* expected;  // nullptr: no port
    };
    const Case cases[] = {
        {1, nullptr, "/dev/ttyUSB0"}, {8, nullptr, "/dev/ttyUSB7"},   {9, nullptr, "/dev/ttyACM0"},
        {12, nullptr, "/dev/ttyACM3"}, {13, nullptr, "/dev/ttyS0"},   {16, nullptr, "/dev/ttyS3"},
        {17, nullptr, nullptr},        {0, nullptr, nullptr},         {-1, nullptr, nullptr},
        {2, "/tmp/elsewhere", "/tmp/elsewhere"}, {3, "", nullptr},    {20, "/dev/pts/9", "/dev/pts/9"},
        {0, "/dev/pts/9", nullptr},
    };
    for (const Case& c : cases) {
        std::string name = "TARNWICK_COM" + std::to_string(c.n);
        if (c.variable) setenv(name.c_str(), c.variable, 1);
        else unsetenv(name.c_str());
        // Prefilled with "x" so each miss is shown to leave an empty string, not an untouched
        // buffer.
        char path[64] = "x";
        int found = plat::GetComPortDevice(c.n, path, sizeof path);
        EXPECT_EQ(found, c.expected ? 1 : 0) << "port " << c.n;
        EXPECT_STREQ(path, c.expected ? c.expected : "") << "port " << c.n;
        unsetenv(name.c_str());
    }
}

// Only COM followed by a number, upper case and without leading zeros, is accepted. A mapped
// device that does not exist also fails to open.
TEST(SerialPortMapping, NamesOtherThanComPortsFail) {
    for (const char* name : {"COM", "COMx", "COM1x", "com1", "/dev/ptmx", "\\\\.\\", "", "COM00000001"})
        EXPECT_EQ(plat::CreateFile(name), plat::INVALID_HANDLE_VALUE) << name;
    EXPECT_EQ(plat::CreateFile(nullptr), plat::INVALID_HANDLE_VALUE);
    setenv("TARNWICK_COM4", "/nonexistent/tty", 1);
    EXPECT_EQ(plat::CreateFile("COM4"), plat::INVALID_HANDLE_VALUE);
    unsetenv("TARNWICK_COM4");
}

// A second open fails while SetUp's handle is held. Once that handle is closed, the port opens
// again with a handle other than 0.
TEST_F(SerialPort, OpensExclusivelyUntilClosed) {
    EXPECT_EQ(plat::CreateFile("COM1"), plat::INVALID_HANDLE_VALUE);
    ASSERT_EQ(plat::CloseHandle(port_), 1);
    port_ = plat::CreateFile("COM1");
    EXPECT_NE(port_, plat::INVALID_HANDLE_VALUE);
    EXPECT_NE(port_, 0);
}

TEST_F(SerialPort, ReportsRaw8N1WithModemLinesAsApplied) {
    plat::DCB dcb{};
    ASSERT_EQ(plat::GetCommState(port_, &dcb), 1);
    EXPECT_EQ(dcb.BaudRate, 115200u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, plat::NOPARITY);
    EXPECT_EQ(dcb.StopBits, plat::ONESTOPBIT);
    EXPECT_EQ(dcb.fOutxCtsFlow, 0);
    EXPECT_EQ(dcb.fOutX, 0);
    EXPECT_EQ(dcb.fInX, 0);
    EXPECT_EQ(dcb.fDtrControl, plat::DTR_CONTROL_ENABLE);
    EXPECT_EQ(dcb.fRtsControl, plat::RTS_CONTROL_ENABLE);
    dcb.BaudRate = 123456;
    // A baud rate outside the supported set is refused with 0.
    EXPECT_EQ(plat::SetCommState(port_, &dcb), 0);
}

TEST_F(SerialPort, EveryByteValuePassesUnchangedBothWays) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; i++) all[i] = static_cast<uint8_t>(i);
    Feed(all);
    // A total constant of 100 ms lets the 256-byte read wait for bytes the pseudo-terminal is
    // still handing over. A write budget of 1000 ms covers the 256 bytes out.
    SetTimeouts({0, 0, 100, 0, 1000});
    std::vector<uint8_t> got(256);
    uint32_t read = 0;
    ASSERT_EQ(plat::ReadFile(port_, got.data(), 256, &read), 1);
    EXPECT_EQ(read, 256u);
    EXPECT_EQ(got, all);

    uint32_t written = 0;
    ASSERT_EQ(plat::WriteFile(port_, all.data(), 256, &written), 1);
    EXPECT_EQ(written, 256u);
    std::vector<uint8_t> back(256);
    int total = 0;
    // Reads from the master until all 256 bytes are back, or it returns nothing, which then shows
    // as a mismatch.
    while (total < 256) {
        int n = plat::PtyRead(&pty_, back.data() + total, 256 - total, 100000);
        if (n <= 0) break;
        total += n;
    }
    EXPECT_EQ(back, all);
}

// Not sooner than 2 x 1 + 2 ms; how much later is the machine's business.
TEST_F(SerialPort, OneByteReadTimesOutAfterMultiplierPlusConstant) {
    uint8_t byte = 0;
    uint32_t read = 1;
    Clock::time_point start = Clock::now();
    ASSERT_EQ(plat::ReadFile(port_, &byte, 1, &read), 1);
    EXPECT_EQ(read, 0u);
    // kNormal gives 2 ms × 1 byte + 2 ms = 4 ms, checked with a tenth of a millisecond of slack.
    EXPECT_GE(MsSince(start), 3.9);

    Feed({0x5A});
    ASSERT_EQ(plat::ReadFile(port_, &byte, 1, &read), 1);
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(byte, 0x5A);
}

// Worked cases: {0,10,5} asking 3 bytes is 10 × 3 + 5 = 35 ms, so at least 34. An interval of 20
// ms ends a 10-byte read 20 ms after 3 bytes, long before its 5000 ms total. Asking exactly what
// is queued returns before the 1000 × 4 + 1000 ms total.
TEST_F(SerialPort, TimeoutTable) {
    struct Case {
        const char* name;
        plat::COMMTIMEOUTS timeouts;
        uint32_t ask;
        int queued;
        uint32_t expectRead;
        double minMs, maxMs;
    };
    const Case cases[] = {
        {"interval MAXDWORD returns at once", {plat::MAXDWORD, 0, 0, 0, 0}, 1, 0, 0, 0, AT_ONCE_MS},
        {"no timeouts at all do not wait", {0, 0, 0, 0, 0}, 4, 0, 0, 0, AT_ONCE_MS},
        {"total is multiplier x n + constant", {0, 10, 5, 0, 0}, 3, 0, 0, 34, EVENT_DEADLINE_MS},
        {"interval ends a read once a byte came", {20, 0, 5000, 0, 0}, 10, 3, 3, 19, 2500},
        {"total ends a read whose bytes stopped", {0, 0, 30, 0, 0}, 10, 4, 4, 29, EVENT_DEADLINE_MS},
        {"a read with every byte there returns", {0, 1000, 1000, 0, 0}, 4, 4, 4, 0, 2500},
    };
    for (const Case& c : cases) {
        SetTimeouts(c.timeouts);
        Feed(std::vector<uint8_t>(c.queued, 0x42));
        std::vector<uint8_t> buffer(c.ask);
        uint32_t read = 0;
        Clock::time_point start = Clock::now();
        EXPECT_EQ(plat::ReadFile(port_, buffer.data(), c.ask, &read), 1) << c.name;
        double ms = MsSince(start);
        EXPECT_EQ(read, c.expectRead) << c.name;
        EXPECT_GE(ms, c.minMs) << c.name;
        EXPECT_LT(ms, c.maxMs) << c.name;
        // Drops whatever a case left unread so it cannot satisfy the next case's read.
        plat::PurgeComm(port_, plat::PURGE_RXCLEAR);
    }
}

// 1,152 bytes are 100 ms at 115,200 baud; writes return with the last 16 (the
// transmit FIFO) still going out, so 98.6 ms at least, in one write or queued
// behind each other in many.
TEST_F(SerialPort, WritesTakeTheirWireTimeAndReportBytes) {
    struct Case {
        const char* name;
        uint32_t writes, size;
    } cases[] = {{"one block", 1, 1152}, {"requests queued behind each other", 72, 16}};
    for (const Case& c : cases) {
        std::vector<uint8_t> block(c.size, 0x33);
        Clock::time_point start = Clock::now();
        for (uint32_t k = 0; k < c.writes; k++) {
            uint32_t written = 0;
            ASSERT_EQ(plat::WriteFile(port_, block.data(), c.size, &written), 1) << c.name;
            EXPECT_EQ(written, c.size) << c.name;
        }
        EXPECT_GE(MsSince(start), 98.6) << c.name;
        // Empties the transmit queue so the second case does not start behind the first case's
        // bytes still going out.
        plat::PurgeComm(port_, plat::PURGE_TXCLEAR);
    }
}

TEST_F(SerialPort, WriteThatCannotFinishInItsBudgetReportsWhatWent) {
    // Only the write constant is set: 50 ms for the whole write, however long it is.
    SetTimeouts({0, 0, 0, 0, 50});
    // At 115,200 baud, 1 MiB takes about 91 s, so the 50 ms budget ends the write part way. The
    // call still returns 1, with the partial count.
    std::vector<uint8_t> flood(1 << 20, 0x44);  // nobody reads the other end
    uint32_t written = 0;
    Clock::time_point start = Clock::now();
    ASSERT_EQ(plat::WriteFile(port_, flood.data(), static_cast<uint32_t>(flood.size()), &written), 1);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, flood.size());
    EXPECT_GE(MsSince(start), 49);
    EXPECT_LT(MsSince(start), EVENT_DEADLINE_MS);
}

TEST_F(SerialPort, PurgeDiscardsWhatWasNotRead) {
    Feed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(WaitQueued(10), 10u);
    plat::COMSTAT stat{};
    ASSERT_EQ(plat::PurgeComm(port_, plat::PURGE_RXCLEAR), 1);
    ASSERT_EQ(plat::ClearCommError(port_, nullptr, &stat), 1);
    EXPECT_EQ(stat.cbInQue, 0u);
    uint8_t byte = 0;
    uint32_t read = 1;
    // The result is ignored; only the count matters. With kNormal the read gives up after about 4
    // ms.
    plat::ReadFile(port_, &byte, 1, &read);
    EXPECT_EQ(read, 0u);
}

// One-byte reads take the device's bytes in bulk: what a read left over still
// counts as queued, comes next in order, and a purge discards it too.
TEST_F(SerialPort, BytesReadAheadStayQueuedInOrderUntilPurged) {
    Feed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_EQ(WaitQueued(10), 10u);
    uint8_t byte = 0;
    uint32_t read = 0;
    ASSERT_EQ(plat::ReadFile(port_, &byte, 1, &read), 1);
    EXPECT_EQ(byte, 1);
    plat::COMSTAT stat{};
    ASSERT_EQ(plat::ClearCommError(port_, nullptr, &stat), 1);
    // Nine is the ten fed less the one byte taken: what the read fetched ahead still counts as
    // queued.
    EXPECT_EQ(stat.cbInQue, 9u);
    uint8_t next[3] = {};
    ASSERT_EQ(plat::ReadFile(port_, next, 3, &read), 1);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(next[0], 2);
    EXPECT_EQ(next[2], 4);
    ASSERT_EQ(plat::PurgeComm(port_, plat::PURGE_RXCLEAR), 1);
    ASSERT_EQ(plat::ClearCommError(port_, nullptr, &stat), 1);
    EXPECT_EQ(stat.cbInQue, 0u);
    Feed({42});
    ASSERT_EQ(WaitQueued(1), 1u);
    ASSERT_EQ(plat::ReadFile(port_, &byte, 1, &read), 1);
    EXPECT_EQ(byte, 42) << "nothing of the purged bytes is left";
}

// What came while nobody held the port, and what a read fetched ahead and nobody
// took, is gone when it opens again.
TEST_F(SerialPort, OpensWithAnEmptyReceiveQueue) {
    Feed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_EQ(WaitQueued(10), 10u);
    uint8_t byte = 0;
    uint32_t read = 0;
    ASSERT_EQ(plat::ReadFile(port_, &byte, 1, &read), 1);
    ASSERT_EQ(Queued(), 9u);
    ASSERT_EQ(plat::CloseHandle(port_), 1);
    Feed({11, 12, 13});  // a late reply, with the port closed
    Reopen();
    // Nothing of the nine fetched ahead, nor of the three fed while closed, survives the reopen.
    EXPECT_EQ(Queued(), 0u);
    Feed({42});
    ASSERT_EQ(WaitQueued(1), 1u);
    ASSERT_EQ(plat::ReadFile(port_, &byte, 1, &read), 1);
    EXPECT_EQ(byte, 42);
}

// WaitForReceived against bytes there before it, bytes that never come, and bytes
// fed from another thread while it waits. Lower bounds are the contract; the upper
// ones only tell which of two very different waits ended it.
TEST_F(SerialPort, WaitForReceivedEndsOnTheCountOrAQuietLine) {
    struct Case {
        const char* name;
        int queued;    // bytes there before the wait
        int fedLater;  // bytes fed 40 ms into the wait, one every 2 ms
        uint32_t count, firstMs, gapMs;
        uint32_t expect;
        double minMs, maxMs;
    };
    // Trace the gap case: 3 bytes are queued, 10 are asked and the gap is 30 ms. Since nothing new
    // comes, the gap counts from the call and the wait ends near 30 ms with 3. In the restart case
    // one byte comes at 40 ms with a 60 ms gap, so the wait ends no sooner than 40 + 60 = 100 ms.
    const Case cases[] = {
        {"all there already: at once", 10, 0, 10, 5000, 5000, 10, 0, 2500},
        {"more there than asked: all reported", 10, 0, 4, 5000, 5000, 10, 0, 2500},
        {"nothing comes: the first-byte limit", 0, 0, 5, 30, 5000, 0, 29, 2500},
        {"the rest never comes: the gap limit from the call", 3, 0, 10, 5000, 30, 3, 29, 2500},
        {"bytes that come are waited for", 0, 10, 10, 5000, 1000, 10, 40, 2500},
        {"a byte that comes restarts the gap", 0, 1, 2, 5000, 60, 1, 100, 2500},
        {"nothing asked: at once", 0, 0, 0, 5000, 5000, 0, 0, 2500},
        {"no wait allowed: what the device holds is seen", 10, 0, 20, 0, 0, 10, 0, 2500},
    };
    for (const Case& c : cases) {
        Feed(std::vector<uint8_t>(c.queued, 0x42));
        // With nothing to queue, WaitQueued(0) returns as soon as the queue can be read.
        ASSERT_EQ(WaitQueued(c.queued), static_cast<uint32_t>(c.queued)) << c.name;
        // Captures c by reference; the join before the next case keeps it alive for the thread's
        // whole run.
        std::thread feeder([&] {
            if (c.fedLater == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            for (int i = 0; i < c.fedLater; i++) {
                uint8_t byte = 0x24;
                plat::PtyWrite(&pty_, &byte, 1, 100000);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        Clock::time_point start = Clock::now();
        uint32_t got = plat::WaitForReceived(port_, c.count, c.firstMs, c.gapMs);
        double ms = MsSince(start);
        feeder.join();
        EXPECT_EQ(got, c.expect) << c.name;
        // After the wait the bytes are still queued: it only counts, and a read afterwards still
        // gets them.
        EXPECT_EQ(Queued(), got) << c.name << ": the wait takes nothing";
        EXPECT_GE(ms, c.minMs) << c.name;
        EXPECT_LT(ms, c.maxMs) << c.name;
        plat::PurgeComm(port_, plat::PURGE_RXCLEAR);
    }
}

TEST_F(SerialPort, WaitOnAnUnpluggedDeviceGivesWhatCameBefore) {
    Feed({1, 2, 3, 4, 5});
    ASSERT_EQ(WaitQueued(5), 5u);
    uint8_t byte = 0;
    uint32_t read = 0;
    ASSERT_EQ(plat::ReadFile(port_, &byte, 1, &read), 1);
    // Closing the master is the hang-up. Four bytes fetched ahead by the one-byte read stay in the
    // port's queue.
    plat::ClosePtyMaster(&pty_);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(plat::WaitForReceived(port_, 10, 5000, 5000), 4u);
    EXPECT_LT(MsSince(start), 2500) << "a hang-up ends the wait";
    uint8_t rest[4] = {};
    ASSERT_EQ(plat::ReadFile(port_, rest, 4, &read), 1);
    EXPECT_EQ(read, 4u);
    // rest[3] is the fifth byte fed, so the queue kept its order across the hang-up.
    EXPECT_EQ(rest[3], 5);
}

TEST_F(SerialPort, UnpluggedDeviceReadsAndWritesNothingAtOnce) {
    // Each transfer below would wait 1000 + 1000 × 1 = 2000 ms by these timeouts if the hang-up
    // did not end it.
    SetTimeouts({1000, 1000, 1000, 1000, 1000});
    plat::ClosePtyMaster(&pty_);
    uint8_t byte = 0;
    uint32_t count = 1;
    Clock::time_point start = Clock::now();
    EXPECT_EQ(plat::ReadFile(port_, &byte, 1, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(plat::WriteFile(port_, &byte, 1, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_LT(MsSince(start), AT_ONCE_MS) << "the timeouts would have waited 2 s";
}

TEST(SerialHandles, InvalidHandlesTransferNothingAtOnce) {
    // Neither value came from CreateFile in this test. The count is preset to 7 to show a failing
    // call zeroes it.
    for (plat::Handle bad : {plat::INVALID_HANDLE_VALUE, plat::Handle{0}, plat::Handle{999}}) {
        uint8_t byte = 0;
        uint32_t count = 7;
        Clock::time_point start = Clock::now();
        EXPECT_EQ(plat::ReadFile(bad, &byte, 1, &count), 0);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(plat::WriteFile(bad, &byte, 1, &count), 0);
        EXPECT_EQ(count, 0u);
        EXPECT_LT(MsSince(start), AT_ONCE_MS);
        EXPECT_EQ(plat::WaitForReceived(bad, 10, 5000, 5000), 0u);
        EXPECT_EQ(plat::CloseHandle(bad), 0);
        EXPECT_EQ(plat::PurgeComm(bad, plat::PURGE_RXCLEAR), 0);
    }
}

TEST(SerialHandles, DeviceThatIsNoTerminalOpensButHasNoState) {
    TempDir dir;
    // A regular empty file as COM2 opens like a device, but it has no line state to report or set.
    setenv("TARNWICK_COM2", dir.Write("not-a-tty", "").c_str(), 1);
    plat::Handle port = plat::CreateFile("COM2");
    ASSERT_NE(port, plat::INVALID_HANDLE_VALUE);
    plat::DCB dcb = LinkState();
    EXPECT_EQ(plat::GetCommState(port, &dcb), 0);
    EXPECT_EQ(plat::SetCommState(port, &dcb), 0);
    EXPECT_EQ(plat::CloseHandle(port), 1);
    unsetenv("TARNWICK_COM2");
}

}  // namespace
