// The live log recording against the stand-in unit's stream: the steps around it
// (timers, stream start and end, page), every field of a record, the pass filter,
// the Enter key, a stream that falls silent, the record limit, "default.log", and
// the recording with no port held. The window's hooks are the test's own.
//
// A loaded machine can stall the stream past the silent passes, or hold the program
// back until the first frames came and were purged with the receive queue; a test
// that needs a whole run then records again (at most five times) and asserts on the
// whole run.
#include "link/live_recording.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "window_state/page_numbers.h"
#include "link_events.h"
#include "live_frame_bytes.h"
#include "logging/log_channels.h"
#include "model/conversions.h"
#include "platform/system/system.h"
#include "serial_ports.h"
#include "temp_dir.h"
#include "unit_link.h"

namespace {

using Frame = std::array<uint8_t, 24>;

constexpr int ATTEMPTS = 5;
// A recording of a stream that falls silent ends well within this, however loaded
// the machine: 21 passes of two empty receives take under a second on an idle one.
constexpr int RECORDING_DEADLINE_MS = 6 * EVENT_DEADLINE_MS;
// The stream's first frame comes this long after its start, well after the
// program's purges on an idle machine.
constexpr int STREAM_DELAY_US = 100000;

struct FrameFields {
    uint8_t switchStates, reserved;
    int16_t rpm, speed, mapRaw, mafInRaw, mafOutRaw, throttleRaw, iatRaw, afrRaw;
    uint8_t injDuty;
    int8_t wgDuty;
    int16_t fuelCorr, knockRaw;
};

Frame MakeFrame(const FrameFields& f) {
    LiveFrame frame{f.switchStates, f.reserved, f.rpm,    f.speed,   f.mapRaw, f.mafInRaw, f.mafOutRaw,
                    f.throttleRaw,  f.iatRaw,   f.afrRaw, f.injDuty, f.wgDuty, f.fuelCorr, f.knockRaw};
    return LiveFrameBytes(frame);
}

// A frame that tells itself by its engine speed, at the given MAP count.
Frame NumberedFrame(int rpm, int mapRaw) {
    return MakeFrame({0, 0, static_cast<int16_t>(rpm), 0, static_cast<int16_t>(mapRaw), 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

// MAP counts of the start-up calibration (0 bar at 1,024, -0.5 bar at 573).
constexpr int16_t MAP_ZERO_BAR = 1024, MAP_MINUS_HALF = 573, MAP_BELOW_HALF = 572, MAP_VACUUM = 0;

std::string sLogsFolder;
int sKeyReads;
std::function<int(int)> sKeyAnswer;

class Recording : public UnitLink {
protected:
    void SetUp() override {
        UnitLink::SetUp();
        // The calibration the fixtures are composed with.
        gHeader.AFR_0V = 1000;
        gHeader.AFR_5V = 2000;
        for (int k = 0; k < IAT_POINTS; k++) gSensors.iatCalibration[k] = static_cast<int16_t>(100 - 5 * k);
        sLogsFolder = logs_.path().string();
        sKeyReads = 0;
        sKeyAnswer = [](int) { return 0; };
        gLogsFolderHook = [] { return sLogsFolder.c_str(); };
        gKillTimersHook = [] { LinkEvents::Note("kill timers"); };
        gSetTimersHook = [] { LinkEvents::Note("set timers"); };
        gSwitchPageHook = [](int page) { LinkEvents::Note("page " + std::to_string(page)); };
        gRedrawCurrentPageHook = [] { LinkEvents::Note("redraw"); };
        gMessageBoxHook = [](const char* text, const char* caption) {
            LinkEvents::Note(std::string("box ") + caption + ": " + text);
        };
        gEnterKeyStateHook = [] {
            LinkEvents::Note("key");
            return sKeyAnswer(sKeyReads++);
        };
        gLogCount = 0;
        gLogIsMdl = 1;
        gShowEcuLoad = gShowEcuIgnition = 1;
        sim_.SetStreamStartDelay(STREAM_DELAY_US);
    }
    void TearDown() override {
        gLogsFolderHook = nullptr;
        gKillTimersHook = gSetTimersHook = nullptr;
        gSwitchPageHook = nullptr;
        gRedrawCurrentPageHook = nullptr;
        gMessageBoxHook = nullptr;
        gEnterKeyStateHook = nullptr;
        gLogCount = 0;
        gLogIsMdl = 0;
        UnitLink::TearDown();
    }

    // The stream plays the frames and then falls silent.
    void StreamFrames(const std::vector<Frame>& frames) {
        frames_ = frames;
        unitsim::Faults faults;
        faults.streamStopAfter = static_cast<int>(frames.size());
        sim_.SetFaults(faults);
    }

    // Records on a thread of its own and waits for the recording's end. One that
    // has not ended by the deadline never will, and nothing can stop it: the test
    // fails and ends its process instead of hanging the suite.
    static void RecordEnding(int pass) {
        std::atomic<bool> ended{false};
        std::thread recording([&] {
            RecordLiveLog(pass);
            ended = true;
        });
        if (!WaitUntil([&] { return ended.load(); }, RECORDING_DEADLINE_MS)) {
            ADD_FAILURE() << "the recording did not end within " << RECORDING_DEADLINE_MS << " ms";
            std::fflush(stdout);
            std::_Exit(1);
        }
        recording.join();
    }

    // Records until whole() holds after a recording; the requests and events are
    // those of the last recording.
    void RecordUntil(int pass, const std::function<bool()>& whole) {
        for (int attempt = 0; attempt < ATTEMPTS; attempt++) {
            events_.Clear();
            sKeyReads = 0;
            if (!frames_.empty()) sim_.SetLiveFrames(frames_);
            sim_.TakeRequests();
            RecordEnding(pass);
            requests_ = WaitForRequests(2);
            if (whole()) return;
        }
        ADD_FAILURE() << "no whole recording in " << ATTEMPTS << " attempts; the last held " << gLogCount;
    }
    // Every frame given became a record.
    void RecordAllFrames(int pass, size_t records) {
        RecordUntil(pass, [&] { return gLogCount == static_cast<int>(records) && RecordedRpm(0) == FirstRpm(); });
    }
    int FirstRpm() const {
        int16_t rpm;
        std::memcpy(&rpm, frames_[0].data() + 2, 2);
        return rpm;
    }
    static int RecordedRpm(int i) { return gLogRecords[i].rpm; }
    static std::vector<int> RecordedRpms() {
        std::vector<int> rpms;
        for (int i = 0; i < gLogCount; i++) rpms.push_back(gLogRecords[i].rpm);
        return rpms;
    }
    std::string LogFile() const { return logs_.File("default.log"); }

    TempDir logs_;
    LinkEvents events_;
    std::vector<Frame> frames_;
    std::vector<unitsim::Request> requests_;
};

// The three frames that tests/fixtures/logs/recorded.log holds, composed by hand from
// the log format with the test's calibration: every field at both ends of its range
// and in between, the two flag bytes, signed engine speed and duties.
const FrameFields kKnownFrames[] = {
    {0x05, 0x00, 850, 0, 1024, 819, 1638, 410, 0, 0, 3, 0, 0, 0},
    {0x0A, 0x01, 3500, 88, 1475, 2457, 3276, 2048, 1000, 2048, 45, -20, -12, 4095},
    {0xFF, 0xFF, -1, 250, 573, 0, 4095, 3686, 4095, 4095, 255, 127, 300, 410},
};

TEST_F(Recording, KnownFramesBecomeTheRecordsOfDefaultLogInTheLogsFolder) {
    std::vector<Frame> frames;
    for (const FrameFields& f : kKnownFrames) frames.push_back(MakeFrame(f));
    StreamFrames(frames);
    for (int i = 0; i < 3; i++) gLogRecords[i].injPulse = gLogRecords[i].rpmPerSpeed = gLogRecords[i].scratch = 7.5f;
    RecordAllFrames(0, 3);

    EXPECT_EQ(ReadWholeFile(LogFile()), ReadWholeFile(TARNWICK_FIXTURES "/logs/recorded.log"));
    const LogRecord& r = gLogRecords[1];
    EXPECT_EQ(r.flags, 0x010A) << "both first bytes of the frame";
    EXPECT_EQ(r.throttle, 50.0f);
    EXPECT_EQ(r.boost, 0.5f);
    EXPECT_EQ(r.wgDuty, -20.0f);
    EXPECT_EQ(gLogRecords[2].flags, 0xFFFF);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(gLogRecords[i].ecuLoad, -1) << i;
        EXPECT_EQ(gLogRecords[i].ecuIgnition, -1.0f) << i;
        EXPECT_EQ(gLogRecords[i].injPulse, 7.5f) << i << ": left for the plots";
        EXPECT_EQ(gLogRecords[i].scratch, 7.5f) << i;
    }
    EXPECT_EQ(LiveFrameBytes(gLiveFrame), frames[2]) << "the last frame is the live frame";
    EXPECT_EQ(gLogIsMdl, 0);
    EXPECT_EQ(gShowEcuLoad, 0);
    EXPECT_EQ(gShowEcuIgnition, 0);
}

// The steps in order: the timers stop before the stream starts and run again before
// the log is written; the stream is started and ended by the identity request; the
// key is read once to be discarded, then on frame 1; the Log Viewer page is shown.
TEST_F(Recording, StopsTheTimersStartsAndEndsTheStreamAndShowsTheLogViewer) {
    StreamFrames({NumberedFrame(1000, MAP_ZERO_BAR), NumberedFrame(1001, MAP_ZERO_BAR)});
    uint32_t before = plat::timeGetTime();
    RecordAllFrames(0, 2);
    uint32_t after = plat::timeGetTime();

    const std::vector<std::string> expected = {
        "kill timers", "pause 5", "A:Logging. Press Enter.", "key", "C:Logged: 1", "pause 0", "key", "set timers", "A:",
        "page 10",     "redraw"};
    EXPECT_EQ(events_.All(), expected);
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[0].bytes, (std::vector<uint8_t>{0x13, 0x14, 0x20, 0x00, 0x47}));
    EXPECT_EQ(requests_[1].bytes, (std::vector<uint8_t>{0x13, 0x14, 0x10, 0x00, 0x37}));
    EXPECT_LE(gLogEndTime - before, after - before) << "the clock as the recording ended";
    EXPECT_TRUE(WaitUntil([&] { return !sim_.Streaming(); }));
    EXPECT_EQ(ReadWholeFile(LogFile()).substr(0, 26), "CORVANE_LOG_FILE_Ver 5.0\r\n");
}

// The pass recording keeps its first 21 records whatever their boost; after them a
// frame below -0.5 bar is overwritten by the next one, while exactly -0.5 bar stays.
// The plain recording keeps every frame.
TEST_F(Recording, PassRecordingDropsLowBoostAfterItsFirst21Records) {
    std::vector<Frame> frames;
    std::vector<int> kept;
    for (int k = 0; k < 21; k++) frames.push_back(NumberedFrame(100 + k, k % 2 ? MAP_ZERO_BAR : MAP_VACUUM));
    const int16_t later[] = {MAP_VACUUM, MAP_MINUS_HALF, MAP_BELOW_HALF, MAP_BELOW_HALF, MAP_ZERO_BAR, MAP_VACUUM};
    for (int k = 0; k < 6; k++) frames.push_back(NumberedFrame(200 + k, later[k]));
    for (int k = 0; k < 21; k++) kept.push_back(100 + k);
    kept.push_back(201);  // exactly -0.5 bar
    kept.push_back(204);
    StreamFrames(frames);

    RecordUntil(1, [&] { return gLogCount > 0 && RecordedRpm(0) == 100 && RecordedRpm(gLogCount - 1) >= 204; });
    EXPECT_EQ(RecordedRpms(), kept);
    EXPECT_EQ(gLogRecords[21].boost, -0.5f);
    EXPECT_EQ(gLogRecords[23].rpm, 205) << "the last frame, dropped, is still in the slot behind the log";

    RecordAllFrames(0, frames.size());
    EXPECT_EQ(gLogCount, 27);
}

// Enter is looked at on frames 1, 17, 33 ...; the read before the stream is thrown
// away, so Enter pressed before the recording does not stop it.
TEST_F(Recording, EnterStopsTheRecordingAtTheNextLookOnly) {
    std::vector<Frame> frames;
    for (int k = 0; k < 200; k++) frames.push_back(NumberedFrame(k, MAP_ZERO_BAR));
    StreamFrames(frames);
    // Read 0 is the one thrown away, read 3 the look at frame 33.
    sKeyAnswer = [](int read) { return read == 0 || read == 3 ? 1 : 0; };
    RecordUntil(0, [&] { return gLogCount > 0 && RecordedRpm(0) == 0; });
    EXPECT_GE(gLogCount, 33);
    EXPECT_LE(gLogCount, 34) << "the pass that saw Enter ends the recording";
    EXPECT_EQ(sKeyReads, 4);
    EXPECT_EQ(events_.Count("C:Logged: 33"), 1);
    EXPECT_EQ(events_.CountStarting("C:Logged: "), 3);
}

// A stream that falls silent ends the recording with what came, after 21 passes of
// two empty receives (each about 20 ms): not before 20 of them, and not never.
TEST_F(Recording, SilentStreamEndsTheRecordingWithWhatCame) {
    std::vector<Frame> frames;
    for (int k = 0; k < 40; k++) frames.push_back(NumberedFrame(k, MAP_ZERO_BAR));
    StreamFrames(frames);
    RecordUntil(0, [&] { return gLogCount == 40 && RecordedRpm(0) == 0; });
    EXPECT_EQ(RecordedRpm(39), 39);

    unitsim::Faults silent;
    silent.silent = true;
    sim_.SetFaults(silent);
    Clock::time_point start = Clock::now();
    RecordEnding(0);
    EXPECT_GE(MsSince(start), 20 * 2 * 20) << "the silent passes";
    EXPECT_EQ(gLogCount, 0);
    EXPECT_EQ(ReadWholeFile(LogFile()), ReadWholeFile(TARNWICK_FIXTURES "/logs/empty.log"))
        << "an empty log is still written";
}

// The unit pulled out at the look at frame 17 (read 2; read 0 is the one thrown
// away): the port then reads nothing, the silent passes run out at once and the
// recording ends with the frames that came whole, numbered from 0 with none lost,
// and then goes on as every recording does. A stream stalled past its silent
// passes before frame 17 is recorded again, from a fresh unit.
TEST_F(Recording, UnpluggingTheUnitEndsTheRecordingWithTheFramesThatCame) {
    std::vector<Frame> frames;
    for (int k = 0; k < 200; k++) frames.push_back(NumberedFrame(k, MAP_ZERO_BAR));
    bool pulledOut = false;
    for (int attempt = 0; attempt < ATTEMPTS && !pulledOut; attempt++) {
        unitsim::UnitSim unit;
        ASSERT_TRUE(unit.Start());
        unit.SetStreamStartDelay(STREAM_DELAY_US);
        unit.SetLiveFrames(frames);
        ClosePort();
        setenv("TARNWICK_COM1", unit.DevicePath(), 1);
        ASSERT_EQ(OpenPort(), 1);
        sKeyReads = 0;
        sKeyAnswer = [&unit](int read) {
            if (read == 2) unit.Unplug();
            return 0;
        };
        events_.Clear();
        RecordEnding(0);
        sKeyAnswer = [](int) { return 0; };
        pulledOut = unit.Unplugged() && gLogCount > 0 && RecordedRpm(0) == 0;
    }
    ASSERT_TRUE(pulledOut) << "no recording reached frame 17 in " << ATTEMPTS << " attempts";
    EXPECT_GE(gLogCount, 17);
    EXPECT_LE(gLogCount, 18) << "at most the frame already queued at the unplug";
    for (int i = 0; i < gLogCount; i++) EXPECT_EQ(RecordedRpm(i), i);
    EXPECT_EQ(sKeyReads, 3) << "no look after frame 17";
    std::string log = ReadWholeFile(LogFile());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 + gLogCount) << "default.log holds what came";
    std::vector<std::string> end(events_.All().end() - 4, events_.All().end());
    EXPECT_EQ(end, (std::vector<std::string>{"set timers", "A:", "page 10", "redraw"}));
}

// A stream that never stops ends once the log holds more than 5,990 records; the
// pass that crossed it may have added two. (About 14 s: a frame takes 2.3 ms on
// the wire.)
TEST_F(Recording, EndlessStreamStopsAtTheRecordLimit) {
    sim_.SetStreamStartDelay(0);
    sim_.SetLiveFrame(NumberedFrame(3000, MAP_ZERO_BAR));
    RecordUntil(0, [&] { return gLogCount > RECORDING_LIMIT; });
    EXPECT_GE(gLogCount, 5991);
    EXPECT_LE(gLogCount, 5992);
    std::string log = ReadWholeFile(LogFile());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 + gLogCount);
}

// A log that cannot be written is told on the activity line and, once the log is
// shown, in a message box with the file and the reason; the records are kept and
// shown all the same, for "Save Log As...".
TEST_F(Recording, AFailedWriteOfDefaultLogSaysSo) {
    std::filesystem::create_directory(LogFile());
    const struct {
        std::string folder, reason;
    } cases[] = {
        {sLogsFolder, "it is a folder"},
        {logs_.File("missing"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        sLogsFolder = c.folder;
        events_.Clear();
        StreamFrames({NumberedFrame(1000, MAP_ZERO_BAR), NumberedFrame(1001, MAP_ZERO_BAR)});
        testing::internal::CaptureStderr();
        RecordAllFrames(0, 2);
        std::string diagnostic = testing::internal::GetCapturedStderr();
        std::string reason = "cannot write " + c.folder + "/default.log: " + c.reason;
        EXPECT_EQ(GetStatusLine(STATUS_ACTIVITY_LINE), std::string("(default.log not saved)"));
        EXPECT_NE(diagnostic.find("tarnwick: " + reason + "\n"), std::string::npos) << diagnostic;
        const std::vector<std::string>& all = events_.All();
        auto shown = std::find(all.begin(), all.end(), "redraw");
        auto box = std::find(all.begin(), all.end(),
                             "box Error: The recorded log was not saved:\n" + reason +
                                 "\n\nThe records are still there: \"Save Log As...\" saves them.");
        EXPECT_NE(box, all.end()) << c.folder;
        EXPECT_LT(shown, box) << "the box comes once the log is shown";
        EXPECT_EQ(events_.CountStarting("box "), 1);
        EXPECT_EQ(gLogCount, 2) << "the records are kept";
    }
    EXPECT_TRUE(std::filesystem::is_directory(LogFile())) << "the folder in its place is left alone";
}

// The idle link holds no port: the recording opens the current port, records from
// the unit there and lets the port go again. With no port that opens it ends at once
// with an empty log, and the failure stays on the activity line.
TEST_F(Recording, WithNoPortHeldTheRecordingOpensTheCurrentOneAndLetsItGo) {
    ClosePort();
    StreamFrames({NumberedFrame(1000, MAP_ZERO_BAR), NumberedFrame(1001, MAP_ZERO_BAR)});
    RecordAllFrames(0, 2);
    EXPECT_EQ(gComHandle, 0) << "the port is let go again";

    PointSerialPorts({});
    gComPortNumber = 0;
    int received = sim_.ReceivedCount();
    events_.Clear();
    RecordLiveLog(0);
    EXPECT_EQ(gLogCount, 0);
    EXPECT_EQ(gComHandle, 0);
    EXPECT_EQ(GetStatusLine(STATUS_ACTIVITY_LINE), std::string("COM0: FAILED"));
    EXPECT_EQ(ReadWholeFile(LogFile()), ReadWholeFile(TARNWICK_FIXTURES "/logs/empty.log"));
    EXPECT_TRUE(events_.Saw("page 10"));
    EXPECT_FALSE(events_.Saw("key")) << "nothing was recorded";
    EXPECT_EQ(sim_.ReceivedCount(), received);
    ForgetSerialPorts();
}

}  // namespace
