// The link of releases 5.03, 4.03, 3.01 and 2.06, each against the stand-in playing
// its firmware: the identity by firmware version, "Wrong F.W. version" and the search
// going on, the live frame, Upload and Download maps, the port opened and closed for
// each exchange, a recording with its flags, pass rule, timers and "default.log"
// folder; and the serial port's timeouts and start-up scan of every release.
//
// A loaded machine can hold a reply back past the receiver's quiet limit; the tests
// then try again and assert orders, counts and outcomes, never how fast.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "link/block_transfer.h"
#include "link/connection_tick.h"
#include "link/live_recording.h"
#include "link_events.h"
#include "logging/log_records.h"
#include "model/conversions.h"
#include "model/release.h"
#include "serial_ports.h"
#include "temp_dir.h"
#include "unit_link.h"

namespace {

using Frame = std::array<uint8_t, 24>;

struct ReleaseCase {
    Release release;
    unitsim::UnitFirmware firmware;
    std::vector<uint8_t> accepted;  // firmware versions the release takes
    std::vector<uint8_t> refused;   // the versions next to them, which it does not
    bool knockCount;                // the frame carries bytes 22-23
    bool portPerExchange;
    bool recordsFlags;
    std::vector<uint8_t> uploads;  // the requests of "Upload maps", in order
    std::vector<std::string> uploadTexts;
    std::vector<uint8_t> downloads;  // the block reads at connection and "Download maps"
    int droppedMessages;             // after a recording's stream
};

const std::vector<std::string> kFiveUploadTexts = {"(uploading header...)", "(uploading e-map...)",
                                                   "(uploading f-map...)", "(uploading meth-map...)",
                                                   "(uploading sensors...)"};
const std::vector<std::string> kFourUploadTexts = {"(uploading header...)", "(uploading e-map...)",
                                                   "(uploading f-map...)", "(uploading sensors...)"};

const ReleaseCase kReleases[] = {
    {RELEASE_503,
     unitsim::FIRMWARE_503,
     {7},
     {6, 8},
     true,
     false,
     true,
     {0x03, 0x04, 0x05, 0x07, 0x06},
     kFiveUploadTexts,
     {0x13, 0x14, 0x15, 0x17, 0x16},
     9},
    {RELEASE_403,
     unitsim::FIRMWARE_403,
     {7},
     {6, 8},
     true,
     true,
     true,
     {0x03, 0x04, 0x05, 0x07, 0x06},
     kFiveUploadTexts,
     {0x13, 0x14, 0x15, 0x17, 0x16},
     0},
    // The meth-map step of 3.01 shows its text and sends nothing; 2.06 has none.
    {RELEASE_301,
     unitsim::FIRMWARE_301,
     {5, 6},
     {4, 7},
     false,
     true,
     false,
     {0x03, 0x04, 0x05, 0x06},
     kFiveUploadTexts,
     {0x13, 0x14, 0x15, 0x16},
     0},
    {RELEASE_206,
     unitsim::FIRMWARE_206,
     {4, 5},
     {3, 6},
     false,
     true,
     false,
     {0x03, 0x04, 0x05, 0x06},
     kFourUploadTexts,
     {0x13, 0x14, 0x15, 0x16},
     0},
};

void PrintTo(const ReleaseCase& c, std::ostream* out) {
    *out << "release " << ReleaseNumber(c.release);
}

std::string NameOf(const testing::TestParamInfo<ReleaseCase>& info) {
    std::string name = std::string("Release") + ReleaseNumber(info.param.release);
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    return name;
}

// A frame as the earlier firmware sends it: bytes 18-19 one signed duty word.
Frame EarlierFrame(uint8_t switches, uint8_t high, int rpm, int speed, int throttleRaw, int duty, int knock) {
    Frame f{};
    auto put = [&f](int at, int value) {
        int16_t word = static_cast<int16_t>(value);
        std::memcpy(f.data() + at, &word, 2);
    };
    f[0] = switches;
    f[1] = high;
    put(2, rpm);
    put(4, speed);
    put(6, 1475);
    put(8, 819);
    put(10, 1638);
    put(12, throttleRaw);
    put(14, 1000);
    put(16, 2048);
    put(18, duty);
    put(20, -12);
    put(22, knock);
    return f;
}

int sDroppedMessages, sTimerCalls;
std::string sLogsFolder, sProgramPath;
std::function<int(int)> sKeyAnswer;
int sKeyReads;

class ReleaseLink : public UnitLink, public testing::WithParamInterface<ReleaseCase> {
protected:
    void SetUp() override {
        gRelease = GetParam().release;
        sim_.SetFirmware(GetParam().firmware);
        sim_.SetIdentity(IdentityOf(GetParam().accepted.back()));
        UnitLink::SetUp();
        ClosePort();
        PointSerialPorts({{1, sim_.DevicePath()}});
        sDroppedMessages = sTimerCalls = sKeyReads = 0;
        sKeyAnswer = [](int) { return 0; };
        sLogsFolder = dir_.File("logs-folder");
        sProgramPath = dir_.File("program") + "/tarnwick";
        std::filesystem::create_directories(sLogsFolder);
        std::filesystem::create_directories(dir_.File("program/logs"));
        // 3.01 and 2.06 keep "default.log" in the current folder: the test's own.
        std::filesystem::create_directories(dir_.File("cwd"));
        keptFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.File("cwd"));
        gDropWindowMessagesHook = [](int count) { sDroppedMessages += count; };
        gKillTimersHook = gSetTimersHook = [] { sTimerCalls++; };
        gLogsFolderHook = [] { return sLogsFolder.c_str(); };
        gProgramPathHook = [] { return sProgramPath.c_str(); };
        gEnterKeyStateHook = [] { return sKeyAnswer(sKeyReads++); };
        gSetTitleStatusHook = [](const char* text) { LinkEvents::Note(std::string("title ") + text); };
    }
    void TearDown() override {
        gDropWindowMessagesHook = nullptr;
        gKillTimersHook = gSetTimersHook = nullptr;
        gLogsFolderHook = nullptr;
        gProgramPathHook = nullptr;
        gEnterKeyStateHook = nullptr;
        gSetTitleStatusHook = nullptr;
        std::filesystem::current_path(keptFolder_);
        gLogCount = 0;
        UnitLink::TearDown();
        ForgetSerialPorts();
        gRelease = RELEASE_601;
        ResetLinkState();
    }

    static unitsim::Identity IdentityOf(uint8_t version) {
        unitsim::Identity id;
        id.hwVersion = 3;
        id.swVersion = version;
        return id;
    }

    // Nobody holds the port: another program could open it now.
    static bool PortFree() {
        plat::Handle other = plat::CreateFile("COM1");
        if (other == plat::INVALID_HANDLE_VALUE) return false;
        plat::CloseHandle(other);
        return true;
    }

    // The requests the program sent since event index first, by its status lines:
    // one per identity attempt and one per block read.
    int RequestsSince(size_t first) const {
        int n = 0;
        for (size_t i = first; i < events_.All().size(); i++) {
            const std::string& e = events_.All()[i];
            n += e.rfind("C:Search COM", 0) == 0 || e.rfind("A:(downloading", 0) == 0;
        }
        return n;
    }

    // Waits until the unit has had and answered every request the program sent (a
    // late one would otherwise show up among the next step's), then forgets them.
    void Settle() {
        WaitUntil([&] { return sim_.ReceivedCount() >= sent_ && sim_.HandledCount() == sim_.ReceivedCount(); });
        sim_.TakeRequests();
    }

    // Runs the step until done() holds after it; the unit's requests are those of the
    // last run.
    template <typename Step, typename Done>
    void RepeatUntil(Step step, Done done) {
        ASSERT_TRUE(WaitUntil([&] {
            Settle();
            size_t first = events_.All().size();
            step();
            sent_ += RequestsSince(first);
            return done();
        }));
    }

    // Identity attempts on COM1 until one connects.
    void Connect() {
        StartPortSearch();
        RepeatUntil(
            [&] {
                events_.Clear();
                IdentifyDevice();
            },
            [] { return gConnected == 1; });
    }

    // The unit's requests once it has had count of them.
    std::vector<uint8_t> CommandsWhenDone(size_t count) {
        WaitUntil([&] { return sim_.Requests().size() >= count && sim_.HandledCount() == sim_.ReceivedCount(); });
        return CommandsOf(sim_.TakeRequests());
    }

    // Records until whole() holds after a recording (frames can be lost to a stalled
    // machine, or purged at the start).
    void RecordUntil(int pass, const std::vector<Frame>& frames, const std::function<bool()>& whole) {
        for (int attempt = 0; attempt < 5; attempt++) {
            sim_.SetLiveFrames(frames);
            unitsim::Faults faults;
            faults.streamStopAfter = static_cast<int>(frames.size());
            sim_.SetFaults(faults);
            sKeyReads = sDroppedMessages = 0;
            events_.Clear();
            RecordLiveLog(pass);
            if (whole()) return;
        }
        ADD_FAILURE() << "no whole recording in 5 attempts; the last held " << gLogCount;
    }

    static bool Consecutive(int firstRpm) {
        for (int i = 0; i < gLogCount; i++)
            if (gLogRecords[i].rpm != firstRpm + i) return false;
        return gLogCount > 0;
    }

    std::string LogPath() const {
        switch (GetParam().release) {
        case RELEASE_403: return dir_.File("program/logs/default.log");
        case RELEASE_301:
        case RELEASE_206: return dir_.File("cwd/default.log");
        default: return sLogsFolder + "/default.log";
        }
    }

    TempDir dir_;
    std::filesystem::path keptFolder_;
    LinkEvents events_;
    int sent_ = 0;  // requests the program sent since the unit started
};

// Every version the release takes connects; the title is left alone, the blocks of
// the release are read, and the attempt is two exchanges and one per block where
// the port is opened for each.
TEST_P(ReleaseLink, IdentifiesTheUnitByItsFirmwareVersionAndReadsItsBlocks) {
    for (uint8_t version : GetParam().accepted) {
        SCOPED_TRACE(version);
        sim_.SetIdentity(IdentityOf(version));
        Connect();
        std::vector<uint8_t> expected = {CMD_IDENTIFY};
        expected.insert(expected.end(), GetParam().downloads.begin(), GetParam().downloads.end());
        EXPECT_EQ(CommandsWhenDone(expected.size()), expected);
        EXPECT_EQ(events_.CountStarting("title "), 0) << "the title stays fixed";
        EXPECT_EQ(events_.Count("C:Search COM1..."), 1);
        EXPECT_EQ(PortFree(), GetParam().portPerExchange);
        EXPECT_EQ(gSearchRounds, 0);
    }
}

// Another version: "Wrong F.W. version" for a second, then the search goes on to the
// next port, where a unit of the right firmware is found.
TEST_P(ReleaseLink, WrongFirmwareVersionPausesAndTheSearchGoesOn) {
    unitsim::UnitSim right;
    right.SetFirmware(GetParam().firmware);
    right.SetIdentity(IdentityOf(GetParam().accepted.front()));
    ASSERT_TRUE(right.Start());
    PointSerialPorts({{1, sim_.DevicePath()}, {2, right.DevicePath()}});
    for (uint8_t version : GetParam().refused) {
        SCOPED_TRACE(version);
        sim_.SetIdentity(IdentityOf(version));
        StartPortSearch();
        ASSERT_EQ(gComPortNumber, 1);
        EXPECT_TRUE(WaitUntil([&] {
            events_.Clear();
            gPortSearchIndex = 0;
            gComPortNumber = 1;
            IdentifyDevice();
            return events_.Saw("C:Wrong F.W. version");
        }));
        const std::vector<std::string> expected = {"C:Search COM1...", "C:Wrong F.W. version", "pause 1000", "C:"};
        EXPECT_EQ(events_.All(), expected);
        EXPECT_EQ(gConnected, 0);
        EXPECT_EQ(gComPortNumber, 2) << "the search goes on";
        EXPECT_TRUE(WaitUntil([&] {
            gPortSearchIndex = 1;
            gComPortNumber = 2;
            IdentifyDevice();
            return gConnected == 1;
        }));
        ClosePort();
    }
}

// The live frame: bytes 18-19 are one signed injector duty, taken as sent beyond
// a byte's range either way, no wastegate duty; the knock count where the frame has
// one. The poll is an exchange of its own where the port is opened for each.
TEST_P(ReleaseLink, PollDecodesTheFrameOfTheRelease) {
    Connect();
    for (int duty : {80, 255, 300, -5, -32768, 32767}) {
        SCOPED_TRACE(duty);
        int rpm = 3000 + duty / 2;  // tells this case's frame from the one before
        Frame frame = EarlierFrame(0x05, 0x01, rpm, 88, 2048, duty, 0x0123);
        sim_.SetLiveFrame(frame);
        EXPECT_TRUE(WaitUntil([&] {
            ConnectionTick();
            if (gLinkIdle) ConnectLink();
            return gConnected && gLiveFrame.rpm == rpm;
        }));
        EXPECT_EQ(gLiveFrame.injDuty, duty);
        EXPECT_EQ(gLiveFrame.wgDuty, 0);
        EXPECT_EQ(gLiveFrame.knockRaw, GetParam().knockCount ? 0x0123 : 0);
        EXPECT_EQ(std::memcmp(&gLiveFrame, frame.data(), 18), 0) << "bytes 0-17 as sent";
        EXPECT_EQ(gLiveFrame.fuelCorr, -12);
        EXPECT_EQ(PortFree(), GetParam().portPerExchange);
    }
}

// "Upload maps" sends every block of the release, changed or not, in order, each
// recorded as sent; "Download maps" reads them as at connection.
TEST_P(ReleaseLink, UploadAndDownloadMapsMoveEveryBlockOfTheRelease) {
    Connect();
    Settle();
    events_.Clear();
    gHeaderSentSum = gMethMapSentSum = gSensorsSentSum = SENT_SUM_INVALID;
    UploadAllBlocks();
    EXPECT_EQ(CommandsWhenDone(GetParam().uploads.size()), GetParam().uploads);
    std::vector<std::string> texts;
    for (const std::string& e : events_.All())
        if (e.rfind("A:(", 0) == 0) texts.push_back(e.substr(2));
    EXPECT_EQ(texts, GetParam().uploadTexts);
    EXPECT_EQ(gHeaderSentSum, gHeaderSum);
    EXPECT_EQ(gSensorsSentSum, gSensorsSum);
    EXPECT_EQ(gMethMapSentSum == gMethMapSum, GetParam().uploadTexts.size() == 5) << "a meth-map step records its sum";
    EXPECT_EQ(PortFree(), GetParam().portPerExchange);

    RepeatUntil(
        [] {
            gConnected = 1;
            DownloadAllBlocks();
        },
        [] { return gConnected == 1; });
    EXPECT_EQ(CommandsWhenDone(GetParam().downloads.size()), GetParam().downloads);
    EXPECT_EQ(PortFree(), GetParam().portPerExchange);
}

// A recording: the records of the release's frames (flags only where it has them,
// the injector duty word as sent),
// the timers left running, the messages dropped after the stream, the port closed
// after it where it is opened per exchange, and "default.log" in the release's
// folder. Enter at the second look (frame 17) ends it.
TEST_P(ReleaseLink, RecordsTheStreamIntoTheReleasesDefaultLog) {
    sim_.SetStreamStartDelay(100000);
    std::vector<Frame> frames;
    for (int k = 0; k < 40; k++) frames.push_back(EarlierFrame(0x05, 0x01, 1000 + k, 0, 2048, k % 2 ? 300 : -5, 819));
    sKeyAnswer = [](int read) { return read == 2 ? 1 : 0; };
    RecordUntil(0, frames, [] { return gLogCount >= 17 && Consecutive(1000); });

    EXPECT_GE(gLogCount, 17);
    EXPECT_LE(gLogCount, 18);
    const LogRecord& r = gLogRecords[5];
    EXPECT_EQ(r.flags, GetParam().recordsFlags ? 0x0105 : 0);
    EXPECT_EQ(r.injDuty, 300.0f);
    EXPECT_EQ(gLogRecords[6].injDuty, -5.0f);
    EXPECT_EQ(r.wgDuty, 0.0f);
    EXPECT_EQ(r.knock, GetParam().knockCount ? static_cast<float>(RawToVolts(819)) : 0.0f);
    EXPECT_EQ(r.boost, static_cast<float>(RawToBar(1475)));
    EXPECT_EQ(sTimerCalls, 0) << "the timers keep running";
    EXPECT_EQ(sDroppedMessages, GetParam().droppedMessages);
    EXPECT_TRUE(std::filesystem::exists(LogPath())) << LogPath();
    EXPECT_TRUE(PortFree()) << "the port is let go";
    EXPECT_TRUE(WaitUntil([&] { return !sim_.Streaming(); })) << "the identity request ended the stream";
}

// The releases that open the port for each exchange, 4.03 and older, which also
// have the pass recording that waits for the vehicle.
class PortPerExchange : public ReleaseLink {};

// Where the port is opened for each exchange, a port someone else holds fails each
// one on its own: every block of "Upload maps" says so, and the poll fails.
TEST_P(PortPerExchange, EachExchangeOpensThePortItself) {
    Connect();
    Settle();
    plat::Handle other = plat::CreateFile("COM1");
    ASSERT_NE(other, plat::INVALID_HANDLE_VALUE);
    events_.Clear();
    gHeaderSentSum = SENT_SUM_INVALID;
    UploadAllBlocks();
    EXPECT_EQ(events_.Count("A:COM1: FAILED"), static_cast<int>(GetParam().uploads.size()));
    EXPECT_NE(gHeaderSentSum, gHeaderSum) << "not sent";
    ConnectionTick();
    EXPECT_EQ(gConnected, 0);
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_EQ(sim_.ReceivedCount(), sim_.HandledCount());
    EXPECT_TRUE(sim_.TakeRequests().empty()) << "nothing reached the unit";
    plat::CloseHandle(other);
}

// The pass recording of 4.03 and older, while the vehicle stands: at 200 records the
// log is cut back to its last 100, so a standing pass keeps only its latest frames.
TEST_P(PortPerExchange, StandingPassRecordingKeepsItsLast100To199Records) {
    sim_.SetStreamStartDelay(100000);
    std::vector<Frame> frames;
    for (int k = 0; k < 450; k++) frames.push_back(EarlierFrame(0, 0, k, 0, gHeader.THROTTLE_LO, 0, 0));
    // Read 28 is the look at frame 433 (16 x 27 + 1).
    sKeyAnswer = [](int read) { return read == 28 ? 1 : 0; };
    RecordUntil(1, frames, [] { return Consecutive(300) && gLogRecords[gLogCount - 1].rpm >= 433; });
    EXPECT_GE(gLogCount, 134);
    EXPECT_LE(gLogCount, 135);
}

// Once the vehicle has moved, the pass ends after more than 100 records in a row
// below 3 % throttle; a record at 3 % or more starts the count again.
TEST_P(PortPerExchange, MovingPassRecordingEndsAfter101LowThrottleRecords) {
    sim_.SetStreamStartDelay(100000);
    int lo = gHeader.THROTTLE_LO, hi = gHeader.THROTTLE_HI;
    int atFloor = lo + (hi - lo) * 3 / 100 + 1;  // just above 3 %
    std::vector<Frame> frames;
    int rpm = 0;
    for (int k = 0; k < 10; k++) frames.push_back(EarlierFrame(0, 0, rpm++, 0, lo, 0, 0));   // standing, idle
    for (int k = 0; k < 20; k++) frames.push_back(EarlierFrame(0, 0, rpm++, 40, hi, 0, 0));  // moving
    for (int k = 0; k < 60; k++) frames.push_back(EarlierFrame(0, 0, rpm++, 40, lo, 0, 0));
    frames.push_back(EarlierFrame(0, 0, rpm++, 40, atFloor, 0, 0));
    for (int k = 0; k < 150; k++) frames.push_back(EarlierFrame(0, 0, rpm++, 40, lo, 0, 0));
    RecordUntil(1, frames, [] { return gLogCount > 0 && Consecutive(0); });
    EXPECT_GE(gLogCount, 10 + 20 + 60 + 1 + 101);
    EXPECT_LE(gLogCount, 10 + 20 + 60 + 1 + 102);

    // The plain recording has no such end: Enter at the look at the last frame (241 =
    // 16 x 15 + 1, read 16) ends it with every frame.
    sKeyAnswer = [](int read) { return read == 16 ? 1 : 0; };
    RecordUntil(0, frames, [&] { return gLogCount == static_cast<int>(frames.size()) && Consecutive(0); });
}

INSTANTIATE_TEST_SUITE_P(Earlier, ReleaseLink, testing::ValuesIn(kReleases), NameOf);

INSTANTIATE_TEST_SUITE_P(Earlier, PortPerExchange, testing::ValuesIn(kReleases + 1, std::end(kReleases)), NameOf);

// The serial port of every release: its normal timeouts, the ports its start-up scan
// tries, whether the scan tells of ports that fail, and the port in use after it.
struct SerialCase {
    Release release;
    uint32_t timeoutMs;
    int lastScanned;
    std::vector<int> found;  // with devices at COM2 and COM9
    bool failuresShown;
    int portWhenNoneFound;
};

const SerialCase kSerialCases[] = {
    {RELEASE_601, 2, 16, {2, 9}, false, 0}, {RELEASE_503, 2, 16, {2, 9}, false, 0},
    {RELEASE_403, 20, 16, {2, 9}, true, 1}, {RELEASE_301, 20, 8, {2}, true, 1},
    {RELEASE_206, 20, 16, {2, 9}, true, 1},
};

void PrintTo(const SerialCase& c, std::ostream* out) {
    *out << "release " << ReleaseNumber(c.release);
}

class ReleaseSerial : public testing::TestWithParam<SerialCase> {
protected:
    void SetUp() override {
        gRelease = GetParam().release;
        ResetProgramState();
    }
    void TearDown() override {
        ForgetSerialPorts();
        gRelease = RELEASE_601;
        ResetLinkState();
    }
    LinkEvents events_;
};

TEST_P(ReleaseSerial, TimeoutsAndStartUpScan) {
    unitsim::UnitSim second, ninth;
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(ninth.Start());
    PointSerialPorts({{2, second.DevicePath()}, {9, ninth.DevicePath()}});
    StartPortSearch();
    EXPECT_EQ(std::vector<int>(gFoundPorts, gFoundPorts + gFoundPortCount), GetParam().found);
    EXPECT_EQ(gComPortNumber, 2);
    const SerialCase& c = GetParam();
    EXPECT_EQ(events_.Saw("A:COM1: FAILED"), c.failuresShown);
    EXPECT_EQ(events_.Saw("A:COM8: FAILED"), c.failuresShown);
    EXPECT_EQ(events_.Saw("A:COM16: FAILED"), c.failuresShown && c.lastScanned == 16);

    gComPortNumber = 2;
    ASSERT_EQ(OpenPort(), 1);
    plat::COMMTIMEOUTS t{};
    ASSERT_EQ(plat::GetCommTimeouts(gComHandle, &t), 1);
    uint32_t ms = GetParam().timeoutMs;
    EXPECT_EQ(std::vector<uint32_t>({t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
                                     t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant}),
              std::vector<uint32_t>(5, ms));
    ClosePort();

    PointSerialPorts({});
    gComPortNumber = 1;
    StartPortSearch();
    EXPECT_EQ(gFoundPortCount, 0);
    EXPECT_EQ(gComPortNumber, GetParam().portWhenNoneFound);
}

std::string SerialName(const testing::TestParamInfo<SerialCase>& info) {
    std::string name = std::string("Release") + ReleaseNumber(info.param.release);
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(Every, ReleaseSerial, testing::ValuesIn(kSerialCases), SerialName);

}  // namespace
