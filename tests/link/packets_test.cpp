// The packet layer against the stand-in unit: the bytes of each request kind, the
// receiver's state machine and its bounds, and the structured replies.
#include "link/packets.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "unit_link.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a reply the way the unit sends it, the bytes 0x11 0x12 and then the given bytes. For
// example, {1, 2, 3, 4, 5} becomes seven bytes, which ReceiveReply(4) reads as four data bytes and
// one trailing byte.
Bytes Reply(const Bytes& data) {
    Bytes reply(data.size() + 2);
    reply[0] = 0x11;
    reply[1] = 0x12;
    std::copy(data.begin(), data.end(), reply.begin() + 2);
    return reply;
}

TEST_F(UnitLink, EachRequestKindGoesOutAsPrefixCommandDataAndWrappingChecksum) {
    Bytes block(960), firmware(1024);
    for (int i = 0; i < 960; i++) block[i] = static_cast<uint8_t>(i * 7);
    for (int i = 0; i < 1024; i++) firmware[i] = static_cast<uint8_t>(255 - i);
    ASSERT_EQ(SendCommand(0x01, 0), 1);
    ASSERT_EQ(SendCommand(0xF0, 0xF0), 1);
    // A block packet has no argument byte after the command, unlike SendCommandWithData. Its
    // expected bytes below are therefore prefix, command, block and checksum.
    ASSERT_EQ(SendBlockPacket(0x04, block.data(), 960), 1);
    ASSERT_EQ(SendCommandWithData(0x23, 61, firmware.data(), 1024), 1);
    std::vector<unitsim::Request> requests = WaitForRequests(4);
    ASSERT_EQ(requests.size(), 4u);
    // The checksum is the low 8 bits of the sum of every byte before it: 0x13 + 0x14 + 0x01 + 0x00
    // = 0x28.
    EXPECT_EQ(requests[0].bytes, (Bytes{0x13, 0x14, 0x01, 0x00, 0x28}));
    EXPECT_EQ(requests[1].bytes, (Bytes{0x13, 0x14, 0xF0, 0xF0, 0x07}));  // 0x207 kept to 8 bits

    Bytes expectBlock = {0x13, 0x14, 0x04};
    expectBlock.insert(expectBlock.end(), block.begin(), block.end());
    uint32_t sum = 0;
    for (uint8_t b : expectBlock) sum += b;
    expectBlock.push_back(static_cast<uint8_t>(sum));
    EXPECT_EQ(requests[2].bytes, expectBlock);

    Bytes expectFirmware = {0x13, 0x14, 0x23, 61};
    expectFirmware.insert(expectFirmware.end(), firmware.begin(), firmware.end());
    sum = 0;
    for (uint8_t b : expectFirmware) sum += b;
    expectFirmware.push_back(static_cast<uint8_t>(sum));
    EXPECT_EQ(requests[3].bytes, expectFirmware);
    EXPECT_EQ(ComputePacketChecksum(0), 0);
}

// Requests are judged by their length before anything is sent. A command with 1024 data bytes goes
// out. One with 1025, a block of 1026, or a negative length returns 0.
TEST_F(UnitLink, RequestThatWouldNotFitTheBufferIsNotSent) {
    Bytes big(1100, 0x55);
    EXPECT_EQ(SendBlockPacket(0x04, big.data(), 1026), 0);
    EXPECT_EQ(SendCommandWithData(0x23, 0, big.data(), 1025), 0);
    EXPECT_EQ(SendBlockPacket(0x04, big.data(), -1), 0);
    EXPECT_EQ(SendCommandWithData(0x23, 0, big.data(), 1024), 1);  // the largest request fits
    EXPECT_EQ(WaitForRequests(1).size(), 1u);
    // Asking for PACKET_BUFFER_SIZE data bytes plus the trailing byte would run past the buffer,
    // so the receive returns 0.
    EXPECT_EQ(ReceiveReply(PACKET_BUFFER_SIZE), 0);
}

// The receiver over the bytes as they arrive: result, data, and bytes taken in.
TEST_F(UnitLink, ReceiverStateMachine) {
    struct Case {
        const char* name;
        Bytes stream;
        int n;
        bool ok;
        Bytes data;  // data and trailing byte, when ok
        int consumed;
    };
    // With n = 4, a success needs the prefix to finish with its five bytes within 2(n+1) = 10
    // bytes. A failure in a long stream takes in at most 2n+3 = 11 bytes. A 0x11 that follows a
    // 0x11 does not begin a prefix, but a later 0x11 0x12 does.
    const Case cases[] = {
        {"0x11 0x11 0x12 does not start a reply", {0x11, 0x11, 0x12, 1, 2, 3, 4, 5}, 4, false, {}, 8},
        {"noise then 0x11 0x12 does", {0x13, 0x11, 0x05, 0x11, 0x12, 1, 2, 3, 4, 0xAA}, 4, true, {1, 2, 3, 4, 0xAA}, 10},
        {"noise then 0x11 0x12, longer reply", {0x00, 0xFF, 0x13, 0x11, 0x05, 0x11, 0x12, 1, 2, 3, 4, 5, 6, 7, 0xAA}, 7,
         true, {1, 2, 3, 4, 5, 6, 7, 0xAA}, 15},
        {"a fresh prefix after 0x11 0x11 0x12", {0x11, 0x11, 0x12, 0x11, 0x12, 9, 8, 7, 6, 5}, 4, true,
         {9, 8, 7, 6, 5}, 10},
        {"data may hold the prefix bytes", {0x11, 0x12, 0x11, 0x12, 0x11, 0x12}, 3, true, {0x11, 0x12, 0x11, 0x12}, 6},
        {"a reply cut short fails", {0x11, 0x12, 1, 2}, 4, false, {}, 4},
        {"noise beyond 2(n+1) stops at 2n+3 bytes", Bytes(40, 0x00), 4, false, {}, 11},
        {"prefix too late to finish within 2(n+1)", {0, 0, 0, 0, 0, 0, 0x11, 0x12, 1, 2, 3, 4, 5}, 4, false, {}, 11},
        {"exactly 2(n+1) bytes still succeed", {0, 0, 0, 0x11, 0x12, 1, 2, 3, 4, 5}, 4, true, {1, 2, 3, 4, 5}, 10},
    };
    for (const Case& c : cases) {
        // The whole stream is queued before the receive starts. That way, the drop in Queued()
        // counts exactly the bytes the receiver took.
        ASSERT_EQ(sim_.SendRaw(c.stream.data(), c.stream.size()), static_cast<int>(c.stream.size())) << c.name;
        ASSERT_EQ(Queued(), c.stream.size()) << c.name;
        EXPECT_EQ(ReceiveReply(c.n), c.ok ? 1 : 0) << c.name;
        if (c.ok) {
            EXPECT_EQ(Buffer(c.n + 1), c.data) << c.name;
        }
        EXPECT_EQ(static_cast<int>(c.stream.size() - Queued()), c.consumed) << c.name;
        // Leftover bytes are purged so the next case starts from an empty queue.
        plat::PurgeComm(gComHandle, plat::PURGE_RXCLEAR);
    }
}

// The receiver stops right after the trailing byte of a reply. The noise and the second reply stay
// queued, and the next receive skips the 0x11 0x00 before finding its own prefix.
TEST_F(UnitLink, BytesAfterACompleteReplyStayForTheNextReceive) {
    Bytes stream = Reply({1, 2, 3, 4, 5});
    Bytes second = {0x42, 0x11, 0x00};  // noise the next receive skips
    Bytes third = Reply({6, 7, 8, 9, 10});
    second.insert(second.end(), third.begin(), third.end());
    stream.insert(stream.end(), second.begin(), second.end());
    ASSERT_EQ(sim_.SendRaw(stream.data(), stream.size()), static_cast<int>(stream.size()));
    ASSERT_EQ(ReceiveReply(4), 1);
    EXPECT_EQ(Buffer(5), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(Queued(), second.size());
    ASSERT_EQ(ReceiveReply(4), 1);
    EXPECT_EQ(Buffer(5), (Bytes{6, 7, 8, 9, 10}));
    EXPECT_EQ(Queued(), 0u);
}

// With no bytes arriving, the receive gives up after five empty reads. Before that, it zeroes the
// first 32 buffer bytes and no more for n = 12.
TEST_F(UnitLink, SilenceFailsAfterFiveEmptyReadsAndStatusGivesFF) {
    std::memset(gPacketBuffer, 0xAA, sizeof gPacketBuffer);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(ReceiveReply(12), 0);
    double ms = MsSince(start);
    EXPECT_GE(ms, 19);  // five reads of 4 ms
    EXPECT_LT(ms, EVENT_DEADLINE_MS);
    EXPECT_EQ(Buffer(32), Bytes(32, 0));  // cleared first
    EXPECT_EQ(gPacketBuffer[32], 0xAA);
    EXPECT_EQ(ReceiveStatus(), STATUS_NONE);
}

// On failure the stream receiver leaves the buffer as it found it, so an earlier frame's bytes
// stay there.
TEST_F(UnitLink, StreamReceiverDoesNotClearTheBuffer) {
    std::memset(gPacketBuffer, 0xAA, 32);
    EXPECT_EQ(ReceiveStreamFrame(24), 0);
    EXPECT_EQ(Buffer(32), Bytes(32, 0xAA));
}

// The quiet limit counts from the last byte that arrived. A reply cut short therefore ends after
// about four empty reads, not at once.
TEST_F(UnitLink, ReplyThatStopsMidwayEndsAboutSixteenMsAfterItsLastByte) {
    Bytes cut = {0x11, 0x12, 1, 2, 3};
    ASSERT_EQ(sim_.SendRaw(cut.data(), cut.size()), 5);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(ReceiveReply(24), 0);
    double ms = MsSince(start);
    EXPECT_GE(ms, 15);  // four empty reads after the last byte
    EXPECT_LT(ms, EVENT_DEADLINE_MS);
}

// With the handle at 0, sending, receiving and the status read each return at once with their
// failure value.
TEST_F(UnitLink, ClosedPortSendsNothingAndReceivesNothingAtOnce) {
    ClosePort();
    EXPECT_EQ(gComHandle, 0);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(SendCommand(CMD_IDENTIFY, 0), 0);
    EXPECT_EQ(ReceiveReply(12), 0);
    EXPECT_EQ(ReceiveStatus(), STATUS_NONE);
    EXPECT_LT(MsSince(start), 1000) << "nothing is waited for";
}

// IsErasedImage checks that the first n buffer bytes are all 0xFF. A length past the buffer is
// refused. A length of 0 counts as erased, which the case at = 0 relies on.
TEST(ErasedImage, OnlyAllFFIsErased) {
    std::memset(gPacketBuffer, 0xFF, sizeof gPacketBuffer);
    EXPECT_TRUE(IsErasedImage(960));
    EXPECT_TRUE(IsErasedImage(PACKET_BUFFER_SIZE));
    EXPECT_FALSE(IsErasedImage(PACKET_BUFFER_SIZE + 1));
    for (int at : {0, 327, 959}) {
        for (int other : {0x00, 0xFE, 0x7F}) {
            std::memset(gPacketBuffer, 0xFF, sizeof gPacketBuffer);
            gPacketBuffer[at] = static_cast<uint8_t>(other);
            EXPECT_FALSE(IsErasedImage(960)) << "byte " << at << " = " << other;
            EXPECT_TRUE(IsErasedImage(at)) << "the bytes before " << at;
        }
    }
}

// Random streams, weighted towards the prefix bytes: the receiver never takes in
// more than 2n + 3 bytes, ends within its bound, and a success holds the n + 1
// bytes that followed a 0x11 0x12 right before where it stopped.
TEST_F(UnitLink, RandomStreamsStayWithinTheReceiverBounds) {
    // The fixed seed makes every run see the same 60 streams.
    std::mt19937 random(20240611);
    const uint8_t weighted[] = {0x11, 0x12, 0x11, 0x12, 0x00, 0xFF, 0x13};
    for (int round = 0; round < 60; round++) {
        int n = std::uniform_int_distribution<int>(1, 40)(random);
        // Lengths reach 3n+6, so some streams run past the receiver's 2n+3 bound.
        Bytes stream(std::uniform_int_distribution<size_t>(0, 3 * n + 6)(random));
        for (uint8_t& b : stream)
            b = static_cast<uint8_t>(random() % 2 ? weighted[random() % sizeof weighted] : random());
        if (!stream.empty()) {
            ASSERT_EQ(sim_.SendRaw(stream.data(), stream.size()), static_cast<int>(stream.size()));
        }
        Clock::time_point start = Clock::now();
        int ok = ReceiveReply(n);
        EXPECT_LT(MsSince(start), EVENT_DEADLINE_MS) << "round " << round;
        size_t consumed = stream.size() - Queued();
        EXPECT_LE(consumed, static_cast<size_t>(2 * n + 3)) << "round " << round;
        if (ok) {
            // A success takes in at least the prefix plus n+1 bytes. For example, with n = 4 and
            // 10 bytes consumed, the buffer must equal stream[5..9] and stream[3], stream[4] must
            // be 0x11 0x12.
            ASSERT_GE(consumed, static_cast<size_t>(n + 3)) << "round " << round;
            EXPECT_EQ(Buffer(n + 1), Bytes(stream.begin() + (consumed - n - 1), stream.begin() + consumed));
            EXPECT_EQ(stream[consumed - n - 3], 0x11) << "round " << round;
            EXPECT_EQ(stream[consumed - n - 2], 0x12) << "round " << round;
        }
        // Bytes left after the receive are purged so the next round's count starts from zero.
        plat::PurgeComm(gComHandle, plat::PURGE_RXCLEAR);
    }
}

}  // namespace
