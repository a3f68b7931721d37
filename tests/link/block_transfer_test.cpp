// Block transfers against the stand-in unit: the wire conversions, full and failing
// downloads, erased images, and uploads of exactly the blocks that changed.
#include "link/block_transfer.h"

#include <cstring>
#include <string>

#include "link_events.h"
#include "model/conversions.h"
#include "model/profile.h"
#include "model/release.h"
#include "temp_dir.h"
#include "unit_link.h"

namespace {

using Bytes = std::vector<uint8_t>;
using unitsim::Block;

// Counts calls of the whole-model hook during one test. SetUp zeroes it; the tests expect 1 after
// a complete download and 0 after one that ends early.
int sFillCount;
void CountFill() {
    sFillCount++;
}

// Copies the raw object bytes, padding included, so a model array or struct can be compared byte
// for byte with an image the unit holds or received.
template <typename T>
Bytes BytesOf(const T& value) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    return Bytes(p, p + sizeof value);
}

// Reads a 16-bit word low byte first: bytes 0x00, 0x80 give 0x8000, which as int16_t is -32768.
// The caller must keep offset + 1 inside the image.
int16_t WordAt(const Bytes& image, size_t offset) {
    return static_cast<int16_t>(image[offset] | image[offset + 1] << 8);
}

// Each case sends a model value out through one conversion and reads the wire value back through
// its partner, so one row checks both directions and any loss between them.
TEST(WireForms, RevDivAccMaxAndFuelCellsBothWays) {
    struct Case {
        const char* what;
        // out and back are the matching pair of conversions. The wire column is unsigned so that
        // values such as 0x8000 and 0xFF80 can be written as the unit sees them.
        int16_t (*out)(int16_t);
        int16_t (*back)(int16_t);
        int16_t model;
        uint16_t wire;
        // readBack differs from model where information is lost: REV_DIV 9 and 8 both leave as 64,
        // so 64 can come back only as 8.
        int16_t readBack;
    };
    // The ACC_MAX rows fit wire = value * 128, and the fuel rows fit wire = (value + 100) * 128,
    // both kept to 16 bits. Fuel 200 gives 38400, which as int16_t is -27136, and -27136 / 128 -
    // 100 = -312. ACC_MAX 256 gives 32768, which reads as -32768, that is -256.
    const Case cases[] = {
        {"REV_DIV 0 (1/2)", RevDivToWire, RevDivFromWire, 0, 1, 0},
        {"REV_DIV 5 (6)", RevDivToWire, RevDivFromWire, 5, 12, 5},
        {"REV_DIV 8 (32)", RevDivToWire, RevDivFromWire, 8, 64, 8},
        {"REV_DIV 9 (64) reads back as 32", RevDivToWire, RevDivFromWire, 9, 64, 8},
        {"REV_DIV 10 (60-2)", RevDivToWire, RevDivFromWire, 10, 116, 10},
        {"REV_DIV 20, no entry, goes out as itself", RevDivToWire, RevDivFromWire, 20, 20, 20},
        {"REV_DIV 11 just past the table", RevDivToWire, RevDivFromWire, 11, 11, 11},
        {"REV_DIV -1", RevDivToWire, RevDivFromWire, -1, 0xFFFF, -1},
        {"REV_DIV 32767", RevDivToWire, RevDivFromWire, 32767, 32767, 32767},
        {"ACC_MAX 0", AccMaxToWire, AccMaxFromWire, 0, 0, 0},
        {"ACC_MAX 255", AccMaxToWire, AccMaxFromWire, 255, 32640, 255},
        {"ACC_MAX -256", AccMaxToWire, AccMaxFromWire, -256, 0x8000, -256},
        {"ACC_MAX 256 wraps to -256", AccMaxToWire, AccMaxFromWire, 256, 0x8000, -256},
        {"ACC_MAX -1", AccMaxToWire, AccMaxFromWire, -1, 0xFF80, -1},
        {"fuel -100", FuelCellToWire, FuelCellFromWire, -100, 0, -100},
        {"fuel 0", FuelCellToWire, FuelCellFromWire, 0, 12800, 0},
        {"fuel 155", FuelCellToWire, FuelCellFromWire, 155, 32640, 155},
        {"fuel 200 wraps to -312", FuelCellToWire, FuelCellFromWire, 200, 38400, -312},
        {"fuel -356", FuelCellToWire, FuelCellFromWire, -356, 0x8000, -356},
        {"fuel -101", FuelCellToWire, FuelCellFromWire, -101, 0xFF80, -101},
    };
    for (const Case& c : cases) {
        // The conversions return int16_t, so the result is compared through uint16_t to match the
        // unsigned wire column.
        int16_t wire = c.out(c.model);
        EXPECT_EQ(static_cast<uint16_t>(wire), c.wire) << c.what;
        EXPECT_EQ(c.back(wire), c.readBack) << c.what;
    }
    // Unit values the table does not hold stay as they came, and truncate toward zero.
    EXPECT_EQ(RevDivFromWire(128), 128);
    // Zero from the unit stays zero even though model 0 goes out as 1. Zero is not a wire value of
    // the table, so it comes back as itself.
    EXPECT_EQ(RevDivFromWire(0), 0);
    // -129 / 128 is about -1.008. It truncates toward zero to -1, not down to -2.
    EXPECT_EQ(AccMaxFromWire(-129), -1);
    // -1 / 128 truncates to 0, and 0 - 100 gives -100.
    EXPECT_EQ(FuelCellFromWire(-1), -100);
}

// Releases 3.01 and 2.06 have the first seven choices: the numbers 0..6 go out as
// 1 .. 16 and come back; 6.01's later choices are none of theirs and travel as
// values without a choice, both ways. 4.03 and 5.03 have all eleven.
TEST(WireForms, PulsesPerRevolutionByRelease) {
    // One release and one REV_DIV value per row. wire is the expected outgoing value, and readBack
    // is what that wire value gives back under the same release.
    struct Case {
        Release release;
        int16_t model, wire, readBack;
    };
    // RELEASE_206 with 7 and RELEASE_301 with 10 and 32 lie past the choices those releases have,
    // so they pass through unchanged. RELEASE_403 sends 7 as 32.
    const Case cases[] = {
        {RELEASE_301, 0, 1, 0},    {RELEASE_301, 2, 4, 2},  {RELEASE_206, 4, 8, 4},
        {RELEASE_301, 6, 16, 6},   {RELEASE_206, 7, 7, 7},  {RELEASE_301, 10, 10, 10},
        {RELEASE_301, 32, 32, 32}, {RELEASE_403, 7, 32, 7}, {RELEASE_503, 10, 116, 10},
    };
    for (const Case& c : cases) {
        // gRelease is a global read by both conversions, so it is set before each pair of calls.
        gRelease = c.release;
        EXPECT_EQ(RevDivToWire(c.model), c.wire) << ReleaseNumber(c.release) << ", REV_DIV " << c.model;
        EXPECT_EQ(RevDivFromWire(c.wire), c.readBack) << ReleaseNumber(c.release) << ", unit value " << c.wire;
    }
    // Leaves gRelease at RELEASE_601 rather than at the last row's release, since the global
    // outlives this test.
    gRelease = RELEASE_601;
}

// Fixture on UnitLink that gives each test a zeroed hook counter and an empty event record, plus
// helpers that prepare the unit's images and drive downloads.
class Transfers : public UnitLink {
protected:
    void SetUp() override {
        UnitLink::SetUp();
        sFillCount = 0;
        gShowWholeModelHook = CountFill;
        // Events are cleared after the base SetUp, so a test's event list holds only what the test
        // itself caused.
        events_.Clear();
    }

    // Every block counts as sent as the model stands.
    void MarkAllSent() {
        // Sums are recomputed first so the sent sums copy the current model. After this,
        // UploadChangedBlocks sends nothing until a block is edited. The boost map's sent sum is
        // not touched.
        ComputeBlockSums();
        gHeaderSentSum = gHeaderSum;
        gEMapSentSum = gEMapSum;
        gFMapSentSum = gFMapSum;
        gMethMapSentSum = gMethMapSum;
        gSensorsSentSum = gSensorsSum;
    }

    // Each download step and each upload sends one request.
    int RequestsSent() const { return events_.CountStarting("A:(downloading") + events_.CountStarting("A:(uploading"); }

    // What one download attempt did: the commands the unit received and the events recorded, in
    // order.
    struct Attempt {
        std::vector<uint8_t> commands;    // the requests of the attempt
        std::vector<std::string> events;  // its status lines and pauses
    };

    // DownloadAllBlocks, as an identified unit's first tick runs it, until it ends at
    // the step with the given read command, complete (connected 1) or failed there
    // as the unit plays it. A loaded machine can make an earlier reply miss its
    // receive; such an attempt is waited out and made again.
    Attempt DownloadEndingAt(uint8_t lastCommand, int connected) {
        Attempt attempt;
        // WaitUntil repeats the lambda until it returns true. Each pass first settles the requests
        // counted so far and drains the unit's request log, so the commands read back belong to
        // this pass alone.
        EXPECT_TRUE(WaitUntil([&] {
            Settle(RequestsSent());
            sim_.TakeRequests();
            size_t first = events_.All().size();
            // gConnected is set because DownloadAllBlocks returns at once when it is clear, as the
            // unplug test shows.
            gConnected = 1;
            DownloadAllBlocks();
            // Only the events added by this pass are kept, from index first onward.
            attempt.events.assign(events_.All().begin() + static_cast<long>(first), events_.All().end());
            size_t steps = 0;
            // rfind at position 0 is a starts-with test. Each download step line stands for one
            // request, so steps is the number of requests to wait for.
            for (const std::string& e : attempt.events) steps += e.rfind("A:(downloading", 0) == 0;
            attempt.commands = CommandsOf(WaitForRequests(steps));
            // The pass counts only when the last command received is the expected one and
            // gConnected ended as expected. Any other outcome, such as a reply that missed its
            // receive, runs the pass again.
            return !attempt.commands.empty() && attempt.commands.back() == lastCommand && gConnected == connected;
        })) << "no download ended at command "
            << int(lastCommand);
        return attempt;
    }

    // The unit's settings image, composed field by field in its wire form.
    void GiveUnitSettings() {
        // Fields are set in wire form. ACC_MAX 0x8000 should reach the model as -256 and REV_DIV
        // 64 as 8, while MAP_HI passes unchanged. METH_BAR_LO and THR1 are nonzero, so the derived
        // words computed after download are nonzero too. Every field not set is zero.
        HeaderBlock wire{};
        wire.MAP_00V = 1024;
        wire.MAP_05V = 573;
        wire.THROTTLE_LO = 410;
        wire.THROTTLE_HI = 3686;
        wire.MAP_LO = 410;
        wire.MAP_HI = 2703;
        wire.ACC_MAX = static_cast<int16_t>(0x8000);
        wire.REV_DIV = 64;
        wire.METH_BAR_LO = 50;
        wire.switchOutputs[1].THR1 = 40;
        sim_.SetBlockImage(unitsim::BLOCK_HEADER, &wire, sizeof wire);
    }
    void GiveUnitFuelMap() {
        // 960 bytes hold 480 words, low byte first. The first four cells carry the wire values
        // from the conversion table. Each later cell holds 12800 + 128 * (cell % 50), which reads
        // back as cell % 50, so cell 55 reads as 5.
        Bytes fmap(960);
        for (int cell = 0; cell < MAP_CELLS; cell++) {
            static const uint16_t words[] = {0, 12800, 32640, 38400};
            uint16_t word = cell < 4 ? words[cell] : static_cast<uint16_t>(12800 + 128 * (cell % 50));
            fmap[2 * cell] = static_cast<uint8_t>(word & 0xFF);
            fmap[2 * cell + 1] = static_cast<uint8_t>(word >> 8);
        }
        sim_.SetBlockImage(unitsim::BLOCK_FMAP, fmap.data(), fmap.size());
    }
    void GiveUnitPatterns() {
        // The other three blocks get the simulator's pattern images, which the tests later compare
        // byte for byte with the model.
        for (Block b : {unitsim::BLOCK_EMAP, unitsim::BLOCK_METHMAP, unitsim::BLOCK_SENSORS}) {
            Bytes image = unitsim::PatternImage(b);
            sim_.SetBlockImage(b, image.data(), image.size());
        }
    }

    // Records activity lines as "A:...", connection lines as "C:..." and pauses as "pause N", in
    // the order they happened.
    LinkEvents events_;
};

// One transfer step as the activity line and the pauses show it: its text, its
// pauses in order, the line cleared.
struct StepEvents {
    const char* text;
    std::vector<int> pauses;
};

// Expands the first count steps into the expected events: "A:" plus the text, one "pause N" per
// pause, then "A:" for the cleared line. A count past the end is clipped. EventsOf(kDownloadSteps,
// 2) gives six events, three each for the header and the e-map.
std::vector<std::string> EventsOf(const std::vector<StepEvents>& steps, size_t count) {
    std::vector<std::string> events;
    for (size_t i = 0; i < count && i < steps.size(); i++) {
        events.push_back(std::string("A:") + steps[i].text);
        for (int ms : steps[i].pauses) events.push_back("pause " + std::to_string(ms));
        events.push_back("A:");
    }
    return events;
}

// 100 ms after the settings, the e-map and the sensors.
const std::vector<StepEvents> kDownloadSteps = {
    {"(downloading header...)", {100}}, {"(downloading e-map...)", {100}},   {"(downloading f-map...)", {}},
    {"(downloading meth-map...)", {}},  {"(downloading sensors...)", {100}},
};

// 100 ms before each block, 300 after the settings, 500 after the others.
const std::vector<StepEvents> kUploadSteps = {
    {"(uploading header...)", {100, 300}},  {"(uploading e-map...)", {100, 500}},
    {"(uploading f-map...)", {100, 500}},   {"(uploading meth-map...)", {100, 500}},
    {"(uploading sensors...)", {100, 500}},
};

TEST_F(Transfers, FullDownloadConvertsTheWireFormsAndMarksEveryBlockSent) {
    GiveUnitSettings();
    GiveUnitFuelMap();
    GiveUnitPatterns();
    // A boost map sent sum that the download must leave alone, checked at the end.
    gBoostMapSentSum = 77;
    Attempt download = DownloadEndingAt(CMD_READ_SENSORS, 1);
    ASSERT_EQ(gConnected, 1);
    // Reads go in step order: header, e-map, f-map, meth-map, sensors. So the meth-map's 0x17
    // comes before the sensors' 0x16.
    EXPECT_EQ(download.commands, (std::vector<uint8_t>{0x13, 0x14, 0x15, 0x17, 0x16}));
    EXPECT_EQ(download.events, EventsOf(kDownloadSteps, 5));

    // These trace the wire image: 0x8000 became -256, 64 became 8, and MAP_HI arrived unchanged.
    EXPECT_EQ(gHeader.ACC_MAX, -256);
    EXPECT_EQ(gHeader.REV_DIV, 8);
    EXPECT_EQ(gHeader.MAP_HI, 2703);
    // The image held 0 for O2FB_Target, so 1400 comes from the defaults applied after download.
    EXPECT_EQ(gHeader.O2FB_Target, 1400) << "defaults ensured";
    EXPECT_NE(gHeader.methBarLoRaw, 0) << "derived words computed";
    EXPECT_NE(gHeader.switchOutputs[1].thr1Raw, 0);
    EXPECT_EQ(gFMap[0], -100);
    EXPECT_EQ(gFMap[1], 0);
    EXPECT_EQ(gFMap[2], 155);
    EXPECT_EQ(gFMap[3], -312);
    EXPECT_EQ(gFMap[55], 5);
    EXPECT_EQ(BytesOf(gEMap), unitsim::PatternImage(unitsim::BLOCK_EMAP));
    EXPECT_EQ(BytesOf(gMethMap), unitsim::PatternImage(unitsim::BLOCK_METHMAP));
    EXPECT_EQ(BytesOf(gSensors), unitsim::PatternImage(unitsim::BLOCK_SENSORS));

    // The whole-model hook runs once, after the last block.
    EXPECT_EQ(sFillCount, 1);
    // The sent sums are taken over the model after conversion, not over the wire bytes, so a later
    // upload compares like with like.
    EXPECT_EQ(gHeaderSentSum, SumBlockBytes(&gHeader, sizeof gHeader));
    EXPECT_EQ(gFMapSentSum, SumBlockBytes(gFMap, sizeof gFMap));
    EXPECT_EQ(gSensorsSentSum, SumBlockBytes(&gSensors, sizeof gSensors));
    EXPECT_EQ(gEMapSentSum, gEMapSum);
    EXPECT_EQ(gMethMapSentSum, gMethMapSum);
    EXPECT_EQ(gBoostMapSentSum, 77u);
    EXPECT_STREQ(GetStatusLine(STATUS_ACTIVITY_LINE), "");

    // With every sum matching, the upload finds no changed block.
    UploadChangedBlocks();
    EXPECT_EQ(events_.CountStarting("A:(uploading"), 0) << "nothing goes back straight after a complete download";
}

TEST_F(Transfers, ErasedImagesLeaveTheModelAndCountAsSent) {
    // No image is given, so the unit's blocks are erased. The model is edited and copied first so
    // any overwrite would show.
    gHeader.ACC_MAX = 12;
    gEMap[100] = 345;
    HeaderBlock header = gHeader;
    Bytes emap = BytesOf(gEMap), fmap = BytesOf(gFMap), meth = BytesOf(gMethMap), sensors = BytesOf(gSensors);
    DownloadEndingAt(CMD_READ_SENSORS, 1);
    EXPECT_EQ(gConnected, 1);
    EXPECT_EQ(BytesOf(gHeader), BytesOf(header));
    EXPECT_EQ(BytesOf(gEMap), emap);
    EXPECT_EQ(BytesOf(gFMap), fmap);
    EXPECT_EQ(BytesOf(gMethMap), meth);
    EXPECT_EQ(BytesOf(gSensors), sensors);
    // An erased download still completes: the hook runs, and since no upload follows, every block
    // counts as sent.
    EXPECT_EQ(sFillCount, 1);
    UploadChangedBlocks();
    EXPECT_EQ(events_.CountStarting("A:(uploading"), 0);
}

TEST_F(Transfers, ErasedSettingsAloneAreKeptAndTheDownloadGoesOn) {
    GiveUnitPatterns();
    // Only the settings image is erased. REV_DIV 3 shows the model's settings survive unconverted
    // while the later blocks still arrive.
    gHeader.REV_DIV = 3;
    Bytes header = BytesOf(gHeader);
    DownloadEndingAt(CMD_READ_SENSORS, 1);
    EXPECT_EQ(gConnected, 1);
    EXPECT_EQ(BytesOf(gHeader), header);
    EXPECT_EQ(BytesOf(gEMap), unitsim::PatternImage(unitsim::BLOCK_EMAP));
}

TEST_F(Transfers, FailureAtTheMethMapKeepsWhatCameBeforeAndUpdatesNoSum) {
    GiveUnitSettings();
    GiveUnitFuelMap();
    GiveUnitPatterns();
    unitsim::Faults faults;
    // The unit is silent to the meth-map read alone.
    faults.onlyCommand = CMD_READ_METHMAP;
    faults.silent = true;
    sim_.SetFaults(faults);
    gMethMap[7] = 99;
    Bytes meth = BytesOf(gMethMap), sensors = BytesOf(gSensors);
    // Every sent sum starts as SENT_SUM_INVALID, so any sum the download recorded would show.
    gHeaderSentSum = gEMapSentSum = gFMapSentSum = gMethMapSentSum = gSensorsSentSum = SENT_SUM_INVALID;
    Attempt download = DownloadEndingAt(CMD_READ_METHMAP, 0);
    // Four requests: the steps end at the meth-map, and the sensors are never asked for.
    EXPECT_EQ(download.commands, (std::vector<uint8_t>{0x13, 0x14, 0x15, 0x17}));
    EXPECT_EQ(download.events, EventsOf(kDownloadSteps, 4));
    // Blocks read before the failure keep their converted values. The meth-map and sensors stay as
    // they were.
    EXPECT_EQ(gHeader.REV_DIV, 8);
    EXPECT_EQ(BytesOf(gEMap), unitsim::PatternImage(unitsim::BLOCK_EMAP));
    EXPECT_EQ(gFMap[3], -312);
    EXPECT_EQ(BytesOf(gMethMap), meth);
    EXPECT_EQ(BytesOf(gSensors), sensors);
    // No hook call, since the download did not complete.
    EXPECT_EQ(sFillCount, 0);
    for (uint32_t sent : {gHeaderSentSum, gEMapSentSum, gFMapSentSum, gMethMapSentSum, gSensorsSentSum})
        EXPECT_EQ(sent, SENT_SUM_INVALID);
}

TEST_F(Transfers, AFailedStepStillTakesItsPause) {
    unitsim::Faults faults;
    faults.onlyCommand = CMD_READ_EMAP;
    faults.silent = true;
    sim_.SetFaults(faults);
    // The e-map read goes unanswered, yet the expected events still hold that step's 100 ms pause
    // and its cleared line.
    Attempt download = DownloadEndingAt(CMD_READ_EMAP, 0);
    EXPECT_EQ(download.events, EventsOf(kDownloadSteps, 2)) << "the failed e-map step still pauses";
}

// However late a loaded machine lets the first two replies come, the third request
// finds the unit gone: the download ends there, and nothing of it counts.
TEST_F(Transfers, UnpluggingMidDownloadEndsItWithinItsBounds) {
    GiveUnitSettings();
    GiveUnitFuelMap();
    GiveUnitPatterns();
    unitsim::Faults faults;
    // The unit drops after answering two requests.
    faults.unplugAfter = 2;
    sim_.SetFaults(faults);
    Bytes fmap = BytesOf(gFMap);
    gConnected = 1;
    Clock::time_point start = Clock::now();
    // DownloadAllBlocks is called directly, not through DownloadEndingAt, so the time bound covers
    // the whole call with no retries.
    DownloadAllBlocks();
    EXPECT_LT(MsSince(start), EVENT_DEADLINE_MS);
    EXPECT_EQ(gConnected, 0);
    // The f-map is the third block, asked for after the unit is gone, so the model keeps its own.
    EXPECT_EQ(BytesOf(gFMap), fmap);
    EXPECT_EQ(sFillCount, 0);
    // No sent sum is recorded, not even for the e-map that did arrive.
    EXPECT_EQ(gEMapSentSum, 0u);
    EXPECT_EQ(gFMapSentSum, 0u);

    events_.Clear();
    DownloadAllBlocks();  // returns at once with gConnected clear
    EXPECT_TRUE(events_.All().empty());
}

TEST_F(Transfers, UploadSendsExactlyTheChangedBlocks) {
    // gMethMap[0] is 5 when the sums are marked.
    gMethMap[0] = 5;
    MarkAllSent();
    gEMap[5] = 1234;
    gSensors.iatCalibration[3] = 77;
    gMethMap[0] = 2;  // one byte down by 3 and another up by 3: the same sum, not detected
    gMethMap[1] = 3;
    UploadChangedBlocks();
    // Two blocks go out, each with a 100 ms pause before and a 500 ms pause after.
    EXPECT_EQ(events_.Pauses(), (std::vector<std::string>{"pause 100", "pause 500", "pause 100", "pause 500"}));
    // The e-map goes before the sensors, as in the step order.
    std::vector<unitsim::Request> requests = WaitForRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, CMD_WRITE_EMAP);
    EXPECT_EQ(requests[0].bytes.size(), 964u);
    EXPECT_EQ(requests[1].command, CMD_WRITE_SENSORS);
    EXPECT_EQ(requests[1].bytes.size(), 860u);
    // The unit holds the model's bytes for these blocks, with no conversion.
    EXPECT_EQ(sim_.BlockImage(unitsim::BLOCK_EMAP), BytesOf(gEMap));
    EXPECT_EQ(sim_.BlockImage(unitsim::BLOCK_SENSORS), BytesOf(gSensors));
    // Only the blocks that went out get a new sent sum.
    EXPECT_EQ(gEMapSentSum, gEMapSum);
    EXPECT_EQ(gSensorsSentSum, gSensorsSum);
    EXPECT_STREQ(GetStatusLine(STATUS_ACTIVITY_LINE), "");
}

TEST_F(Transfers, SettingsAndFuelMapGoOutInTheirWireForms) {
    MarkAllSent();
    // 256 goes out as 0x8000, as in the conversion table.
    gHeader.ACC_MAX = 256;
    gHeader.REV_DIV = 20;  // no entry in the table
    gHeader.METH_BAR_LO = 80;  // its derived word is stale until the upload
    gFMap[0] = -100;
    gFMap[1] = 0;
    gFMap[2] = 155;
    gFMap[3] = 200;
    UploadChangedBlocks();
    EXPECT_EQ(CommandsOf(WaitForRequests(2)), (std::vector<uint8_t>{CMD_WRITE_HEADER, CMD_WRITE_FMAP}));
    Bytes header = sim_.BlockImage(unitsim::BLOCK_HEADER);
    EXPECT_EQ(static_cast<uint16_t>(WordAt(header, offsetof(HeaderBlock, ACC_MAX))), 0x8000);
    EXPECT_EQ(WordAt(header, offsetof(HeaderBlock, REV_DIV)), 20);
    EXPECT_EQ(WordAt(header, offsetof(HeaderBlock, METH_BAR_LO)), 80);
    // The upload recomputes methBarLoRaw before sending, so the unit receives the model's new
    // derived word.
    EXPECT_EQ(WordAt(header, offsetof(HeaderBlock, methBarLoRaw)), gHeader.methBarLoRaw);
    Bytes fmap = sim_.BlockImage(unitsim::BLOCK_FMAP);
    EXPECT_EQ(static_cast<uint16_t>(WordAt(fmap, 0)), 0);
    EXPECT_EQ(static_cast<uint16_t>(WordAt(fmap, 2)), 12800);
    EXPECT_EQ(static_cast<uint16_t>(WordAt(fmap, 4)), 32640);
    EXPECT_EQ(static_cast<uint16_t>(WordAt(fmap, 6)), 38400);
    EXPECT_EQ(gHeader.ACC_MAX, 256) << "the model keeps its own values";
    EXPECT_EQ(gHeader.REV_DIV, 20);
    EXPECT_EQ(gFMap[3], 200);

    // The sum recorded was taken before the derived word changed: one more settings
    // upload follows, after which the sums agree.
    events_.Clear();
    UploadChangedBlocks();
    // Only the settings differ now; the f-map's recorded sum still matches.
    EXPECT_EQ(events_.CountStarting("A:(uploading"), 1);
    EXPECT_TRUE(events_.Saw("A:(uploading header...)"));
    events_.Clear();
    UploadChangedBlocks();
    EXPECT_TRUE(events_.All().empty());
}

TEST_F(Transfers, AfterAProfileReadEveryBlockGoesOutInOrderWithItsPauses) {
    TempDir dir;
    MarkAllSent();
    ReadProfile(dir.File("missing.crv").c_str());  // marks every block, even when the file does not open
    UploadChangedBlocks();
    // All five upload steps, each with both its pauses, in the order of kUploadSteps.
    EXPECT_EQ(events_.All(), EventsOf(kUploadSteps, 5));
    // Writes go in the same block order as the reads, the meth-map before the sensors.
    EXPECT_EQ(CommandsOf(WaitForRequests(5)), (std::vector<uint8_t>{0x03, 0x04, 0x05, 0x07, 0x06}));
    HeaderBlock wire;
    // The unit's settings equal the wire image built from the model, not the model's own bytes.
    BuildHeaderWireImage(&wire);
    EXPECT_EQ(sim_.BlockImage(unitsim::BLOCK_HEADER), BytesOf(wire));
    EXPECT_EQ(sim_.BlockImage(unitsim::BLOCK_METHMAP), BytesOf(gMethMap));
    EXPECT_EQ(gMethMapSentSum, gMethMapSum);
}

TEST_F(Transfers, FailedUploadsStayMarkedAndDoNotStopTheOthers) {
    MarkAllSent();
    gEMap[0] = 1;
    gSensors.knockCalibration[0] = 2;
    // The unit is unplugged before the upload, so every write fails.
    sim_.Unplug();
    UploadChangedBlocks();
    EXPECT_TRUE(events_.Saw("A:(uploading e-map...)"));
    EXPECT_TRUE(events_.Saw("A:(uploading sensors...)")) << "both uploads were tried";
    // Each block that was tried still takes both its pauses, two per block.
    EXPECT_EQ(events_.Pauses().size(), 4u);
    // The sent sums stay behind, so both blocks still count as changed on a later upload.
    EXPECT_NE(gEMapSentSum, gEMapSum);
    EXPECT_NE(gSensorsSentSum, gSensorsSum);
    // A single-block upload reports 0 while the unit is unplugged.
    EXPECT_EQ(UploadMethMap(), 0);
}

}  // namespace
