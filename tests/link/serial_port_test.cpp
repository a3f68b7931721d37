// Opening and closing the unit's port, its settings, failure messages and the
// start-up scan, on real pseudo-terminals.
#include "link/serial_port.h"

#include <string>

#include "model/conversions.h"
#include "temp_dir.h"
#include "serial_ports.h"
#include "unit_link.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PortScan : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset runs before the units start, so globals such as the found-port count and the
        // chosen port number begin each test from their reset values.
        ResetProgramState();
        ASSERT_TRUE(unitA_.Start());
        ASSERT_TRUE(unitB_.Start());
    }
    void TearDown() override {
        ClosePort();
        ForgetSerialPorts();
    }
    unitsim::UnitSim unitA_, unitB_;
};

// The scan opens each mapped port on its own. It must not overwrite the activity line, must not
// move the chosen port 5 onto a found one, and must end with the quiet flag at 0.
TEST_F(PortScan, FindsExactlyThePortsThatOpenAndSaysNothing) {
    PointSerialPorts({{3, unitA_.DevicePath()}, {7, unitB_.DevicePath()}});
    SetStatusLine(STATUS_ACTIVITY_LINE, "before");
    gComPortNumber = 5;
    ScanComPorts();
    ASSERT_EQ(gFoundPortCount, 2);
    EXPECT_EQ(gFoundPorts[0], 3);
    EXPECT_EQ(gFoundPorts[1], 7);
    EXPECT_STREQ(GetStatusLine(STATUS_ACTIVITY_LINE), "before");
    EXPECT_EQ(gComPortNumber, 5);
    EXPECT_EQ(gPortScanQuiet, 0);
}

TEST_F(PortScan, NoPortAtAllFindsNothingQuietly) {
    PointSerialPorts({});
    // A stale count of 9 checks that the scan sets the count itself rather than building on what
    // was there.
    gFoundPortCount = 9;
    ScanComPorts();
    EXPECT_EQ(gFoundPortCount, 0);
    EXPECT_STREQ(GetStatusLine(STATUS_ACTIVITY_LINE), "");
}

TEST_F(PortScan, PortBusyElsewhereIsLeftOut) {
    PointSerialPorts({{3, unitA_.DevicePath()}, {7, unitB_.DevicePath()}});
    // Holding COM3 open here makes the scan's own open of port 3 fail, so only port 7 is listed.
    // The handle is released only after the scan.
    plat::Handle other = plat::CreateFile("COM3");
    ASSERT_NE(other, plat::INVALID_HANDLE_VALUE);
    ScanComPorts();
    plat::CloseHandle(other);
    ASSERT_EQ(gFoundPortCount, 1);
    EXPECT_EQ(gFoundPorts[0], 7);
}

TEST_F(PortScan, FailedOpenShowsThePortTried) {
    PointSerialPorts({});
    // Port 0 is tried as well as 5, so the message carries whatever number was tried, giving
    // "COM0: FAILED" as well as "COM5: FAILED".
    for (int n : {5, 0}) {
        gComPortNumber = n;
        EXPECT_EQ(OpenPort(), 0);
        EXPECT_EQ(gComHandle, plat::INVALID_HANDLE_VALUE);
        EXPECT_EQ(std::string(GetStatusLine(STATUS_ACTIVITY_LINE)), "COM" + std::to_string(n) + ": FAILED");
        EXPECT_STREQ(gTextBuffer, GetStatusLine(STATUS_ACTIVITY_LINE));
    }
    // Port 0 still fails to open even once COM0 points at a live unit.
    setenv("TARNWICK_COM0", unitA_.DevicePath(), 1);
    EXPECT_EQ(OpenPort(), 0) << "port 0 never opens";
    Clock::time_point start = Clock::now();
    // After a failed open, gComHandle holds INVALID_HANDLE_VALUE, and a receive on it must return
    // 0 within a second rather than wait.
    EXPECT_EQ(ReceiveReply(12), 0);
    EXPECT_LT(MsSince(start), 1000) << "an invalid handle reads nothing at once";
    ClosePort();
    // A close after a failed open leaves the handle at 0, not at the invalid value.
    EXPECT_EQ(gComHandle, 0);
}

TEST_F(PortScan, DeviceWhoseStateCannotBeSetStaysHeldUntilClosed) {
    TempDir dir;
    // A plain file opens as a handle but takes no serial settings. The open reports failure yet
    // keeps that handle until ClosePort.
    PointSerialPorts({{2, dir.Write("plain-file", "")}});
    gComPortNumber = 2;
    EXPECT_EQ(OpenPort(), 0);
    EXPECT_STREQ(GetStatusLine(STATUS_ACTIVITY_LINE), "COM2: FAILED");
    EXPECT_NE(gComHandle, 0);
    EXPECT_NE(gComHandle, plat::INVALID_HANDLE_VALUE);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(ReceiveReply(12), 0);
    EXPECT_LT(MsSince(start), 1000) << "nothing is waited for";
    ClosePort();
    EXPECT_EQ(gComHandle, 0);
}

TEST_F(PortScan, OpenSetsRaw8N1WithModemLinesAndTheTimeoutsInForce) {
    PointSerialPorts({{1, unitA_.DevicePath()}});
    ASSERT_EQ(OpenPort(), 1);
    ASSERT_EQ(OpenPort(), 1) << "an open first closes the port held, or the exclusive lock would refuse";
    plat::DCB dcb{};
    ASSERT_EQ(plat::GetCommState(gComHandle, &dcb), 1);
    EXPECT_EQ(dcb.BaudRate, 115200u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, plat::NOPARITY);
    EXPECT_EQ(dcb.StopBits, plat::ONESTOPBIT);
    // Every flow-control flag is off, so their sum is 0.
    EXPECT_EQ(dcb.fOutxCtsFlow + dcb.fOutxDsrFlow + dcb.fOutX + dcb.fInX, 0);
    EXPECT_EQ(dcb.fDtrControl, plat::DTR_CONTROL_ENABLE);
    EXPECT_EQ(dcb.fRtsControl, plat::RTS_CONTROL_ENABLE);
    plat::COMMTIMEOUTS t{};
    ASSERT_EQ(plat::GetCommTimeouts(gComHandle, &t), 1);
    EXPECT_EQ(t.ReadIntervalTimeout + t.ReadTotalTimeoutMultiplier + t.ReadTotalTimeoutConstant +
                  t.WriteTotalTimeoutMultiplier + t.WriteTotalTimeoutConstant, 10u);

    gCommTimeouts = COMM_TIMEOUTS_FIRMWARE;  // takes effect at the next open
    // The handle still shows the settings of the last open, with a read constant of 2.
    ASSERT_EQ(plat::GetCommTimeouts(gComHandle, &t), 1);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 2u);
    // The reopen applies the firmware timeouts. A one-byte read with nothing sent comes back empty
    // after at least 199 ms, but before EVENT_DEADLINE_MS.
    ASSERT_EQ(OpenPort(), 1);
    Clock::time_point start = Clock::now();
    uint8_t byte;
    uint32_t read = 0;
    plat::ReadFile(gComHandle, &byte, 1, &read);
    double ms = MsSince(start);
    EXPECT_EQ(read, 0u);
    EXPECT_GE(ms, 199);
    EXPECT_LT(ms, EVENT_DEADLINE_MS);
    // InitCommTimeouts puts gCommTimeouts back to the values whose read constant is 2.
    InitCommTimeouts();
    EXPECT_EQ(gCommTimeouts.ReadTotalTimeoutConstant, 2u);
}

// A reply that came while the port was closed, and bytes fetched ahead but not taken,
// are gone when it opens again: the next receive reads the next reply.
TEST_F(UnitLink, APortThatOpensStartsWithAnEmptyReceiveQueue) {
    // With the port closed, the unit's 7-byte reply is sent but never reaches the program's queue.
    ClosePort();
    Bytes late = {0x11, 0x12, 1, 2, 3, 4, 5};
    ASSERT_EQ(sim_.SendRaw(late.data(), late.size()), 7);
    ASSERT_EQ(OpenPort(), 1);
    EXPECT_EQ(Queued(), 0u);

    Bytes two = {0x11, 0x12, 1, 2, 3, 4, 5, 0x11, 0x12, 6, 7, 8, 9, 10};
    ASSERT_EQ(sim_.SendRaw(two.data(), two.size()), 14);
    // The receive takes only the first of the two replies, so 7 of the 14 bytes stay queued.
    ASSERT_EQ(ReceiveReply(4), 1);
    ASSERT_EQ(Queued(), 7u) << "the second reply waits";
    // The reopen discards those 7 bytes, so the next receive gets the reply sent afterwards, whose
    // five buffer bytes are 20 to 24.
    ASSERT_EQ(OpenPort(), 1);
    EXPECT_EQ(Queued(), 0u);
    Bytes next = {0x11, 0x12, 20, 21, 22, 23, 24};
    ASSERT_EQ(sim_.SendRaw(next.data(), next.size()), 7);
    ASSERT_EQ(ReceiveReply(4), 1);
    EXPECT_EQ(Buffer(5), (Bytes{20, 21, 22, 23, 24}));
}

}  // namespace
