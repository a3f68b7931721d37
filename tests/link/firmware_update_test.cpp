// The firmware update against the stand-in unit: every status path with the bytes
// of every request as the unit received them, the progress on the activity line,
// the pauses, the files of 1,088 and 64,000 bytes, and the files refused before
// anything is sent. The dialog and the message boxes are the test's own hooks.
#include "link/firmware_update.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "link_events.h"
#include "serial_ports.h"
#include "special_files.h"
#include "temp_dir.h"
#include "unit_link.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string sChosenPath;
int sDialogs;

// A file whose every block differs from the others: a block sent out of place shows.
std::string FirmwareBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t k = 0; k < size; k++) bytes[k] = static_cast<char>((k * 131 + (k >> 10) * 17 + 3) & 0xFF);
    return bytes;
}

Bytes Request(uint8_t command, uint8_t argument, const std::string& data) {
    Bytes bytes(4 + data.size());
    bytes[0] = 0x13;
    bytes[1] = 0x14;
    bytes[2] = command;
    bytes[3] = argument;
    std::copy(data.begin(), data.end(), bytes.begin() + 4);
    uint8_t sum = 0;
    for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
    bytes.push_back(sum);
    return bytes;
}

class Firmware : public UnitLink {
protected:
    void SetUp() override {
        UnitLink::SetUp();
        ClosePort();
        gCommTimeouts = COMM_TIMEOUTS_FIRMWARE;
        sDialogs = 0;
        gChooseFirmwareFileHook = [](char* path, int size) {
            sDialogs++;
            if (sChosenPath.empty()) return 0;
            std::snprintf(path, static_cast<size_t>(size), "%s", sChosenPath.c_str());
            return 1;
        };
        gMessageBoxHook = [](const char* text, const char* caption) {
            LinkEvents::Note("box " + std::string(caption) + ": " + text);
        };
    }
    void TearDown() override {
        gChooseFirmwareFileHook = nullptr;
        gMessageBoxHook = nullptr;
        gCommTimeouts = COMM_TIMEOUTS_NORMAL;
        sChosenPath.clear();
        ForgetSerialPorts();
        UnitLink::TearDown();
    }

    // Writes a firmware file of that size and runs the update on it; gives the
    // requests the unit received.
    std::vector<unitsim::Request> Update(size_t size) {
        file_ = FirmwareBytes(size);
        sChosenPath = dir_.Write("unit.frw", file_);
        return UpdateChosen();
    }
    std::vector<unitsim::Request> UpdateChosen() {
        events_.Clear();
        sim_.TakeRequests();
        int before = sim_.ReceivedCount();
        UpdateFirmware();
        EXPECT_TRUE(WaitUntil([&] { return sim_.HandledCount() >= sim_.ReceivedCount(); }));
        std::vector<unitsim::Request> requests = sim_.TakeRequests();
        EXPECT_EQ(static_cast<int>(requests.size()), sim_.ReceivedCount() - before);
        return requests;
    }
    std::string Block(int k) const { return file_.substr(64 + 1024 * static_cast<size_t>(k), 1024); }
    // The requests an update of the file sends when the unit takes every step:
    // begin, header, then block by block, block k as often as tries[k] says.
    std::vector<Bytes> ExpectedRequests(int blocks, const std::vector<int>& tries = {}) const {
        std::vector<Bytes> expected = {Request(0x21, 0, ""), Request(0x22, 0, file_.substr(0, 64))};
        for (int k = 0; k < blocks; k++)
            for (int t = 0; t < (k < static_cast<int>(tries.size()) ? tries[k] : 1); t++)
                expected.push_back(Request(0x23, static_cast<uint8_t>(k), Block(k)));
        return expected;
    }
    static std::vector<Bytes> BytesOf(const std::vector<unitsim::Request>& requests) {
        std::vector<Bytes> bytes;
        for (const unitsim::Request& r : requests) bytes.push_back(r.bytes);
        return bytes;
    }
    // What the unit holds of blocks 0..blocks-1.
    std::string UnitImage(int blocks) const {
        unitsim::FirmwareState fw = sim_.Firmware();
        return std::string(fw.image.begin(), fw.image.begin() + 1024 * blocks);
    }

    TempDir dir_;
    std::string file_;
    LinkEvents events_;
};

TEST_F(Firmware, AcceptedUpdateSendsHeaderAndBlocksWithProgressAndPauses) {
    std::vector<unitsim::Request> requests = Update(64 + 4 * 1024);
    EXPECT_EQ(BytesOf(requests), ExpectedRequests(4));
    const std::vector<std::string> expected = {"A:(update: step 1...)",
                                               "pause 200",
                                               "A:(update: step 2...)",
                                               "pause 200",
                                               "A:(update:  0%)",
                                               "pause 10",
                                               "pause 10",
                                               "A:(update:  25%)",
                                               "pause 10",
                                               "pause 10",
                                               "A:(update:  50%)",
                                               "pause 10",
                                               "pause 10",
                                               "A:(update:  75%)",
                                               "pause 10",
                                               "pause 10",
                                               "A:(update:  100%)",
                                               "box Confirmation: Update complete!"};
    EXPECT_EQ(events_.All(), expected);
    unitsim::FirmwareState fw = sim_.Firmware();
    EXPECT_EQ(std::string(fw.header.begin(), fw.header.end()), file_.substr(0, 64));
    EXPECT_EQ(UnitImage(4), file_.substr(64));
    EXPECT_NE(gComHandle, 0) << "the port stays open for the caller to close";
}

// Each refusal ends the update with its message box; the requests up to it went out
// as they should, and nothing after it.
TEST_F(Firmware, EveryStatusPathEndsWithItsMessage) {
    struct Case {
        const char* name;
        unitsim::Faults faults;
        int requests;  // of the whole update's begin, header and blocks 0, 1, 2, 2, 2, 2, 3
        const char* box;
    };
    auto faults = [](auto change) {
        unitsim::Faults f;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"begin refused", faults([](unitsim::Faults& f) { f.onlyCommand = 0x21, f.refuseStatus = 1; }), 1,
         "box Error: Update confirmation error!"},
        {"silent unit", faults([](unitsim::Faults& f) { f.silent = true; }), 1,
         "box Error: Update confirmation error!"},
        {"header refused", faults([](unitsim::Faults& f) { f.onlyCommand = 0x22, f.refuseStatus = 1; }), 2,
         "box Error: Header confirmation error!"},
        {"block 2 refused four times", faults([](unitsim::Faults& f) { f.refuseBlock = 2, f.refuseBlockTimes = 4; }), 8,
         "box Error: Upload confirmation error!"},
        {"block 2 accepted at its fourth try",
         faults([](unitsim::Faults& f) { f.refuseBlock = 2, f.refuseBlockTimes = 3; }), 9,
         "box Confirmation: Update complete!"},
    };
    for (const Case& c : cases) {
        sim_.SetFaults(c.faults);
        std::vector<unitsim::Request> requests = Update(64 + 4 * 1024);
        std::vector<Bytes> all = ExpectedRequests(4, {1, 1, 4});
        EXPECT_EQ(BytesOf(requests), std::vector<Bytes>(all.begin(), all.begin() + c.requests)) << c.name;
        ASSERT_FALSE(events_.All().empty()) << c.name;
        EXPECT_EQ(events_.All().back(), c.box) << c.name;
        EXPECT_EQ(events_.CountStarting("box "), 1) << c.name;
    }
}

// A refused block is sent again with its progress line; the next block starts with
// a fresh count, and the fourth refusal in a row ends the update without a pause.
TEST_F(Firmware, ARefusedBlockIsSentAgainUpToFourTimes) {
    unitsim::Faults faults;
    faults.refuseBlock = 1;
    faults.refuseBlockTimes = 3;
    sim_.SetFaults(faults);
    Update(64 + 4 * 1024);
    EXPECT_EQ(events_.Count("A:(update:  25%)"), 4);
    EXPECT_EQ(sim_.Firmware().blockWrites[1], 1);
    EXPECT_EQ(UnitImage(4), file_.substr(64));

    faults.refuseBlock = 3;
    faults.refuseBlockTimes = 4;
    sim_.SetFaults(faults);
    Update(64 + 4 * 1024);
    std::vector<std::string> tail(events_.All().end() - 3, events_.All().end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"A:(update:  75%)", "pause 10", "box Error: Upload confirmation error!"}));
    EXPECT_EQ(events_.Count("A:(update:  75%)"), 4);
    EXPECT_FALSE(events_.Saw("A:(update:  100%)"));
}

// The unit pulled out as a request comes (the one after the last it answers): that
// request and every try after it get no status, which counts as a refusal, so the
// update ends with the message of its step, and what the unit stored before stays.
// The port reads and writes nothing afterwards, and does not open again.
TEST_F(Firmware, UnpluggingTheUnitEndsTheUpdateWithTheMessageOfItsStep) {
    struct Case {
        int answered;  // requests answered before the unplug: begin, header, blocks 0, 1 ...
        int requests;  // that the unit received: the answered ones and the one it went at
        const char* box;
        int blocksStored;
    };
    const Case cases[] = {
        {1, 2, "box Error: Header confirmation error!", 0},
        {4, 5, "box Error: Upload confirmation error!", 2},
    };
    for (const Case& c : cases) {
        unitsim::UnitSim unit;
        ASSERT_TRUE(unit.Start());
        setenv("TARNWICK_COM1", unit.DevicePath(), 1);
        unitsim::Faults faults;
        faults.unplugAfter = c.answered;
        unit.SetFaults(faults);
        file_ = FirmwareBytes(64 + 4 * 1024);
        sChosenPath = dir_.Write("unit.frw", file_);
        events_.Clear();
        UpdateFirmware();
        EXPECT_TRUE(unit.Unplugged()) << c.box;
        std::vector<Bytes> all = ExpectedRequests(4);
        EXPECT_EQ(BytesOf(unit.Requests()), std::vector<Bytes>(all.begin(), all.begin() + c.requests)) << c.box;
        ASSERT_FALSE(events_.All().empty()) << c.box;
        EXPECT_EQ(events_.All().back(), c.box);
        EXPECT_EQ(events_.CountStarting("box "), 1) << c.box;
        EXPECT_FALSE(events_.Saw("A:(update:  100%)")) << c.box;
        unitsim::FirmwareState fw = unit.Firmware();
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(fw.blockWrites[k], k < c.blocksStored ? 1 : 0) << c.box << ", block " << k;
        EXPECT_EQ(std::string(fw.image.begin(), fw.image.begin() + 1024 * c.blocksStored),
                  file_.substr(64, 1024 * static_cast<size_t>(c.blocksStored)))
            << c.box;
        ClosePort();
        EXPECT_EQ(OpenPort(), 0) << "the unit is gone";
    }
    // The last block tried four times, each try with its progress line.
    EXPECT_EQ(events_.Count("A:(update:  50%)"), 4);
    EXPECT_FALSE(events_.Saw("A:(update:  75%)"));
}

// The file is read up to 64,000 bytes and sent in whole blocks only: 1,088 bytes
// make one block; 64,000 make 62, and the 448 bytes after them are never sent.
TEST_F(Firmware, FilesOf1088And64000BytesSendTheirWholeBlocks) {
    std::vector<unitsim::Request> requests = Update(1088);
    EXPECT_EQ(BytesOf(requests), ExpectedRequests(1));
    EXPECT_EQ(UnitImage(1), file_.substr(64));
    EXPECT_EQ(events_.All().back(), "box Confirmation: Update complete!");

    requests = Update(64000);
    EXPECT_EQ(BytesOf(requests), ExpectedRequests(62));
    EXPECT_EQ(UnitImage(62), file_.substr(64, 62 * 1024));
    EXPECT_EQ(events_.CountStarting("A:(update:  "), 63);
    EXPECT_TRUE(events_.Saw("A:(update:  98%)"));
    EXPECT_EQ(events_.All().back(), "box Confirmation: Update complete!");
}

TEST_F(Firmware, ReadingStopsAt64000BytesOf62WholeBlocks) {
    char problem[640] = "";
    std::string path = dir_.Write("long.frw", FirmwareBytes(70000));
    EXPECT_EQ(ReadFirmwareFile(path.c_str(), problem, sizeof problem), 64000);
    EXPECT_STREQ(problem, "");
    const int blocks[][2] = {{1087, 0}, {1088, 1}, {2111, 1}, {2112, 2}, {63551, 61}, {63552, 62}, {64000, 62}};
    for (const auto& [bytes, count] : blocks) EXPECT_EQ(FirmwareBlockCount(bytes), count) << bytes << " bytes";
}

// A file that cannot be read, is no regular file or has no whole block is refused
// with a message that says so; nothing at all goes to the unit and the port is not
// touched. (The unit would otherwise be put into its update mode, given a header
// and no image, and "Update complete!" shown.)
TEST_F(Firmware, AFileWithoutAWholeBlockIsRefusedBeforeAnythingIsSent) {
    struct Case {
        std::string path;
        std::string says;
    };
    std::vector<Case> cases = {
        {dir_.Write("short.frw", FirmwareBytes(1087)), "is too short: 1087 bytes"},
        {dir_.Write("header.frw", FirmwareBytes(63)), "is too short: 63 bytes"},
        {dir_.Write("empty.frw", ""), "is too short: 0 bytes"},
        {dir_.File("missing.frw"), "does not exist"},
    };
    std::vector<std::string> special = PathsOfNoRegularFile(dir_);
    cases.push_back({special[0], "is not a regular file"});
    cases.push_back({special[1], "is a folder"});
    cases.push_back({special[2], "is not a regular file"});
    for (const Case& c : cases) {
        sChosenPath = c.path;
        std::vector<unitsim::Request> requests;
        ReadGuarded(c.path, [&] { requests = UpdateChosen(); });
        EXPECT_TRUE(requests.empty()) << c.path;
        ASSERT_EQ(events_.All().size(), 1u) << c.path << ": the message box alone";
        const std::string& box = events_.All()[0];
        EXPECT_EQ(box.rfind("box Error: The firmware file " + c.path + " ", 0), 0u) << box;
        EXPECT_NE(box.find(c.says), std::string::npos) << box;
        EXPECT_NE(box.find("Nothing was sent to the unit."), std::string::npos) << box;
        EXPECT_EQ(gComHandle, 0) << c.path;
    }
}

TEST_F(Firmware, CancelledDialogOrAPortThatDoesNotOpen) {
    sChosenPath.clear();
    EXPECT_TRUE(UpdateChosen().empty());
    EXPECT_EQ(sDialogs, 1);
    EXPECT_TRUE(events_.All().empty()) << "a cancelled dialog shows nothing";

    PointSerialPorts({});
    EXPECT_TRUE(Update(2112).empty());
    EXPECT_EQ(events_.All(), (std::vector<std::string>{"A:(update: step 1...)", "A:COM1: FAILED",
                                                       "box Error: Update confirmation error!"}));
}

}  // namespace
