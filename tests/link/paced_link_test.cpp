// Receiving from the stand-in unit paced at 115,200 baud, as a real line delivers: a
// reply whose length the receiver knows is waited for in one stretch, not woken
// for at every few bytes the line brings.
#include <sys/resource.h>

#include <cstring>

#include "unit_link.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Times the calling thread has given up the processor to wait.
long Waits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

unitsim::Options Paced() {
    unitsim::Options options;
    options.pace = true;
    options.patternImages = true;
    return options;
}

class PacedUnit : public UnitLink {
protected:
    PacedUnit() : UnitLink(Paced()) {}
};

// A reply of n bytes arrives over n x 87 us; the old receiver woke for nearly each
// byte. A try that a loaded machine made miss its receive is waited out and made
// again, so the count is of one whole receive.
TEST_F(PacedUnit, AReplyIsReceivedInAFewWaits) {
    struct Case {
        const char* name;
        uint8_t command;
        int n;
        Bytes data;
        long mostWaits;
    };
    Bytes emap = unitsim::PatternImage(unitsim::BLOCK_EMAP);
    const Case cases[] = {
        {"a live frame (2.3 ms on the wire)", CMD_READ_LIVE, 24, {}, 8},
        {"the e-map (84 ms on the wire)", CMD_READ_EMAP, 960, emap, 60},
    };
    int sent = 0;
    for (const Case& c : cases) {
        long waits = 0;
        bool received = false;
        for (int attempt = 0; attempt < 10 && !received; attempt++) {
            ASSERT_EQ(SendCommand(c.command, 0), 1) << c.name;
            sent++;
            long before = Waits();
            received = ReceiveReply(c.n) == 1;
            waits = Waits() - before;
            Settle(sent);
        }
        ASSERT_TRUE(received) << c.name;
        if (!c.data.empty()) {
            EXPECT_EQ(Buffer(c.n), c.data) << c.name;
        }
        EXPECT_LE(waits, c.mostWaits) << c.name;
    }
}

}  // namespace
