// The structured replies and the unit's other answers as the packet layer reads
// them: identity, live frame, live stream, firmware status, and the faults the
// stand-in unit plays.
#include <cstring>

#include "link/live_frame.h"
#include "unit_link.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The status byte of the reply to the request just sent, however late it comes.
uint8_t AwaitStatus() {
    return WaitUntil([] { return ReceiveReply(1) == 1; }) ? gPacketBuffer[0] : STATUS_NONE;
}

TEST_F(UnitLink, IdentityReplyCarriesSignatureSerialAndVersions) {
    unitsim::Identity id;
    id.serial = {12, 34, 56, 78, 90, 1, 99};
    id.hwVersion = 3;
    id.swVersion = 201;
    sim_.SetIdentity(id);
    ASSERT_EQ(SendCommand(CMD_IDENTIFY, 0), 1);
    ASSERT_EQ(AwaitReply(12), 1);
    IdentityReply reply;
    std::memcpy(&reply, gPacketBuffer, sizeof reply);
    EXPECT_EQ(std::memcmp(reply.signature, "K4T", 3), 0);
    EXPECT_EQ(Bytes(reply.serial, reply.serial + 7), (Bytes{12, 34, 56, 78, 90, 1, 99}));
    EXPECT_EQ(reply.hwVersion, 3);
    EXPECT_EQ(reply.swVersion, 201);
    // The unit's trailing byte: the 8-bit sum of the reply before it.
    uint32_t sum = 0x11 + 0x12;
    for (int i = 0; i < 12; i++) sum += gPacketBuffer[i];
    EXPECT_EQ(gPacketBuffer[12], static_cast<uint8_t>(sum));
}

TEST_F(UnitLink, LiveFrameFollowsTheEngineAsItPulls) {
    LiveFrame first{}, later{};
    ASSERT_EQ(SendCommand(CMD_READ_LIVE, 0), 1);
    ASSERT_EQ(AwaitReply(24), 1);
    DecodeLiveFrame(gPacketBuffer, &first);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_EQ(SendCommand(CMD_READ_LIVE, 0), 1);
    ASSERT_EQ(AwaitReply(24), 1);
    DecodeLiveFrame(gPacketBuffer, &later);
    for (const LiveFrame& f : {first, later}) {
        EXPECT_GE(f.rpm, 600);
        EXPECT_LE(f.rpm, 8000);
        EXPECT_GT(f.mapRaw, 0);
        EXPECT_LE(f.mapRaw, 4095);
        EXPECT_GE(f.throttleRaw, 400);
        EXPECT_LE(f.throttleRaw, 3700);
        EXPECT_LE(f.injDuty, 100);
        EXPECT_EQ(f.fuelCorr, -100);  // the erased fuel map's word 0xFFFF
    }
    EXPECT_GT(later.throttleRaw, first.throttleRaw);
    EXPECT_GT(later.rpm, first.rpm);
    EXPECT_GT(later.mapRaw, first.mapRaw);
}

// A frame that a loaded machine delays past the receiver's gap is missed, not
// misread: the frames that do come are whole, and each is the unit's last.
TEST_F(UnitLink, StreamRunsFromStartUntilIdentify) {
    sim_.SetStreamInterval(500);
    ASSERT_EQ(SendCommand(CMD_START_STREAM, 0), 1);
    int frames = 0;
    EXPECT_TRUE(WaitUntil([&] { return (frames += ReceiveStreamFrame(24)) >= 10; })) << frames << " frames";
    EXPECT_TRUE(sim_.Streaming());
    ASSERT_EQ(SendCommand(CMD_IDENTIFY, 0), 1);
    EXPECT_TRUE(WaitUntil([&] { return !sim_.Streaming(); }));
    Settle(2);
    EXPECT_EQ(ReceiveStreamFrame(24), 0) << "no frame after the identity request";
}

TEST_F(UnitLink, FirmwareCommandsAnswerWithStatus) {
    Bytes header(64, 0x5A), block(1024, 0x3C);
    ASSERT_EQ(SendCommandWithData(CMD_FW_HEADER, 0, header.data(), 64), 1);
    EXPECT_EQ(AwaitStatus(), 1) << "a header outside update mode is refused";
    ASSERT_EQ(SendCommand(CMD_FW_BEGIN, 0), 1);
    EXPECT_EQ(AwaitStatus(), STATUS_ACCEPTED);
    ASSERT_EQ(SendCommandWithData(CMD_FW_HEADER, 0, header.data(), 64), 1);
    EXPECT_EQ(AwaitStatus(), STATUS_ACCEPTED);
    ASSERT_EQ(SendCommandWithData(CMD_FW_BLOCK, 61, block.data(), 1024), 1);
    EXPECT_EQ(AwaitStatus(), STATUS_ACCEPTED);
    ASSERT_EQ(SendCommandWithData(CMD_FW_BLOCK, 62, block.data(), 1024), 1);
    EXPECT_EQ(AwaitStatus(), 1) << "no block 62";

    unitsim::Faults faults;
    faults.onlyCommand = CMD_FW_BLOCK;
    faults.refuseStatus = 3;
    sim_.SetFaults(faults);
    for (int attempt = 1; attempt <= 4; attempt++) {
        ASSERT_EQ(SendCommandWithData(CMD_FW_BLOCK, 0, block.data(), 1024), 1);
        EXPECT_EQ(AwaitStatus(), attempt <= 3 ? 1 : 0) << "attempt " << attempt;
    }
    faults = unitsim::Faults{};
    faults.refuseBlock = 5;
    faults.refuseBlockTimes = 2;
    sim_.SetFaults(faults);
    const int statuses[][2] = {{5, 1}, {4, 0}, {5, 1}, {5, 0}, {5, 0}};
    for (const auto& [index, status] : statuses) {
        ASSERT_EQ(SendCommandWithData(CMD_FW_BLOCK, static_cast<uint8_t>(index), block.data(), 1024), 1);
        EXPECT_EQ(AwaitStatus(), status) << "block " << index << ": only block 5 is refused, twice";
    }
    unitsim::FirmwareState fw = sim_.Firmware();
    EXPECT_EQ(fw.header, header);
    EXPECT_EQ(fw.blockWrites[0], 1);
    EXPECT_EQ(fw.blockWrites[4], 1);
    EXPECT_EQ(fw.blockWrites[5], 2);
    EXPECT_EQ(fw.blockWrites[61], 1);
    EXPECT_EQ(Bytes(fw.image.begin() + 61 * 1024, fw.image.end()), block);
}

// A stream asked to fall silent sends that many frames of the given ones, in turn;
// a new start streams again. Frames are waited for, not timed.
TEST_F(UnitLink, StreamPlaysGivenFramesThenFallsSilent) {
    std::vector<std::array<uint8_t, 24>> frames(3);
    for (size_t k = 0; k < frames.size(); k++) frames[k].fill(static_cast<uint8_t>(0x30 + k));
    sim_.SetLiveFrames(frames);
    unitsim::Faults faults;
    faults.streamStopAfter = 5;
    sim_.SetFaults(faults);
    sim_.SetStreamStartDelay(50000);
    for (int start = 0; start < 2; start++) {
        ASSERT_EQ(SendCommand(CMD_START_STREAM, 0), 1);
        std::vector<uint8_t> firsts;
        EXPECT_TRUE(WaitUntil([&] {
            if (ReceiveStreamFrame(24)) firsts.push_back(gPacketBuffer[0]);
            return firsts.size() >= 5;
        }));
        EXPECT_TRUE(WaitUntil([&] { return sim_.StreamFrameCount() == 5; }));
        EXPECT_EQ(firsts, (std::vector<uint8_t>{0x30, 0x31, 0x32, 0x30, 0x31})) << "start " << start;
        EXPECT_EQ(ReceiveStreamFrame(24), 0) << "silent after five frames";
        sim_.SetLiveFrames(frames);
    }
}

// Each fault against identity exchanges: does the reply get through one receive? A
// reply that should is given ten tries, since a loaded machine may hold the unit
// back past the receiver's 20 ms; one that should not gets one try, and any late
// reply is waited out before the next case.
TEST_F(UnitLink, FaultsAsTheReceiverSeesThem) {
    struct Case {
        const char* name;
        unitsim::Faults faults;
        bool received;
    };
    auto make = [](auto change) {
        unitsim::Faults f;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"none", unitsim::Faults{}, true},
        {"silence", make([](auto& f) { f.silent = true; }), false},
        {"silence of another command", make([](auto& f) { f.silent = true, f.onlyCommand = CMD_READ_LIVE; }), true},
        {"noise before the reply", make([](auto& f) { f.noise = {0x00, 0x11, 0x13, 0xFF}; }), true},
        {"noise beyond the receiver's allowance", make([](auto& f) { f.noise = Bytes(20, 0x00); }), false},
        {"a reply cut short", make([](auto& f) { f.cutAfter = 8; }), false},
        {"a delay the empty reads cover", make([](auto& f) { f.delayMs = 5; }), true},
        {"a delay far past five empty reads", make([](auto& f) { f.delayMs = 200; }), false},
    };
    int sent = 0;
    for (const Case& c : cases) {
        sim_.SetFaults(c.faults);
        bool received = false;
        for (int attempt = 0; attempt < (c.received ? 10 : 1) && !received; attempt++) {
            ASSERT_EQ(SendCommand(CMD_IDENTIFY, 0), 1) << c.name;
            sent++;
            received = ReceiveReply(12) == 1;
            Settle(sent);
        }
        EXPECT_EQ(received, c.received) << c.name;
        if (c.received) {
            EXPECT_EQ(std::memcmp(gPacketBuffer, "K4T", 3), 0) << c.name;
        }
    }
}

TEST_F(UnitLink, WrongSignatureArrivesAsItIs) {
    unitsim::Identity id;
    id.signature = {'K', '4', 'X'};
    sim_.SetIdentity(id);
    ASSERT_EQ(SendCommand(CMD_IDENTIFY, 0), 1);
    ASSERT_EQ(AwaitReply(12), 1);
    EXPECT_EQ(std::memcmp(gPacketBuffer, "K4X", 3), 0);
}

TEST_F(UnitLink, UnpluggedUnitLeavesAPortThatTransfersNothing) {
    unitsim::Faults faults;
    faults.unplugAfter = 1;
    sim_.SetFaults(faults);
    ASSERT_EQ(SendCommand(CMD_IDENTIFY, 0), 1);
    EXPECT_EQ(AwaitReply(12), 1);
    SendCommand(CMD_IDENTIFY, 0);
    EXPECT_EQ(ReceiveReply(12), 0);
    EXPECT_TRUE(WaitUntil([&] { return sim_.Unplugged(); }));
    Clock::time_point start = Clock::now();
    EXPECT_EQ(SendCommand(CMD_IDENTIFY, 0), 0);
    EXPECT_EQ(ReceiveReply(12), 0);
    EXPECT_LT(MsSince(start), 1000) << "nothing is waited for";
}

TEST_F(UnitLink, RequestWithAWrongChecksumOrUnknownCommandGetsNoReply) {
    const Bytes badSum = {0x13, 0x14, 0x10, 0x00, 0x00};
    const Bytes unknown = {0x13, 0x14, 0x7E, 0x00, 0xA5};
    for (const Bytes& request : {badSum, unknown}) {
        uint32_t written = 0;
        plat::WriteFile(gComHandle, request.data(), 5, &written);
        EXPECT_EQ(ReceiveReply(12), 0);
    }
    std::vector<unitsim::Request> requests = WaitForRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].checksumOk);
    EXPECT_TRUE(requests[1].checksumOk);
    EXPECT_EQ(requests[1].command, 0x7E);
    ASSERT_EQ(SendCommand(CMD_IDENTIFY, 0), 1);  // and the unit still answers after them
    EXPECT_EQ(AwaitReply(12), 1);
}

}  // namespace
