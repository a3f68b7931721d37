// The two status lines: a text is kept cut to the line's buffer, and the sink sees
// what the line holds.
#include <gtest/gtest.h>

#include <string>

#include "window_state/status_lines.h"

namespace {

TEST(StatusLines, ATextIsKeptCutToItsBufferAndReachesTheSink) {
    static std::string sShown;
    void (*before)(StatusLine, const char*) = gStatusLineSink;
    gStatusLineSink = [](StatusLine, const char* text) { sShown = text; };
    const std::string longText(300, 'c');
    SetStatusLine(STATUS_ACTIVITY_LINE, longText.c_str());
    EXPECT_EQ(std::string(GetStatusLine(STATUS_ACTIVITY_LINE)), longText.substr(0, STATUS_TEXT_SIZE - 1));
    EXPECT_EQ(sShown, longText.substr(0, STATUS_TEXT_SIZE - 1));
    // A line set to its own text, or to a part of it, keeps what it names.
    SetStatusLine(STATUS_ACTIVITY_LINE, GetStatusLine(STATUS_ACTIVITY_LINE) + 120);
    EXPECT_EQ(std::string(GetStatusLine(STATUS_ACTIVITY_LINE)), "ccccccc");
    SetStatusLine(STATUS_CONNECTION_LINE, "connected");
    EXPECT_EQ(std::string(GetStatusLine(STATUS_CONNECTION_LINE)), "connected");
    EXPECT_EQ(sShown, "connected");
    gStatusLineSink = before;
}

}  // namespace
