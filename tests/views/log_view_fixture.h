// The fixture of the log viewer and plot tests: the real program's main window with
// the Log Viewer page shown (the viewer is 800 x 678, so the plots are 740 wide), a
// log composed record by record, and a reference picture of the viewer's size on
// which a test draws by hand, with Qt's painter, the texts a part of the picture must
// hold, for an exact comparison of that part.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>

#include "app/page_layouts.h"
#include "app/page_switching.h"
#include "logging/log_channels.h"
#include "logging/log_records.h"
#include "logging/log_view_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/messages.h"
#include "platform/ui/test_drivers.h"
#include "program_fixture.h"
#include "qt_text.h"
#include "views/log_plots.h"
#include "views/palette.h"

constexpr int kViewW = 800, kViewH = 678, kPlotW = 740;
constexpr plat::Colorref kWhite = 0xFFFFFF, kBlack = 0x000000, kGridGrey = 0x787878, kLabelGrey = 0x707070,
                         kBlue = 0xFF0000, kGarbage = 0x203040;

// Every flag of the channel table, in the stacking order, "LS Switches" last.
inline int* const kAllFlags[] = {&gShowRpm,         &gShowBoost,       &gShowThrottle, &gShowMafIn,    &gShowMafOut,
                                 &gShowTemperature, &gShowAfr,         &gShowSpeed,    &gShowInjDuty,  &gShowWgDuty,
                                 &gShowInjPulse,    &gShowRpmPerSpeed, &gShowKnock,    &gShowFuelCorr, &gShowEcuLoad,
                                 &gShowEcuIgnition, &gShowLsSwitches};

inline void ShowOnly(std::initializer_list<int*> shown) {
    for (int* flag : kAllFlags) *flag = 0;
    for (int* flag : shown) *flag = 1;
}

inline void ShowAllPlotted() {
    for (int* flag : kAllFlags) *flag = 1;
    gShowLsSwitches = 0;
}

// A white picture of the viewer's size on which a test draws the texts it expects,
// as Qt's painter draws them in the small font.
class Reference {
public:
    Reference() : image_(kViewW, kViewH, QImage::Format_RGB32) { image_.fill(Qt::white); }
    void Text(int x, int y, uint32_t align, plat::Colorref colour, const std::string& text) {
        DrawQtText(&image_, kSmallFont, x, y, align, colour, text);
    }
    // A plot's label, right-aligned on x = 46.
    void Label(int top, const std::string& text) { Text(46, top, plat::TA_RIGHT | plat::TA_TOP, kLabelGrey, text); }
    // A caption at a plot's top-left corner: black over a white shadow.
    void Caption(int plotTop, const std::string& text) {
        Text(61, plotTop + 5, plat::TA_LEFT | plat::TA_TOP, kWhite, text);
        Text(60, plotTop + 4, plat::TA_LEFT | plat::TA_TOP, kBlack, text);
    }
    void TimeLabel(int x, const std::string& text) {
        Text(x, kViewH - 20, plat::TA_LEFT | plat::TA_TOP, kLabelGrey, text);
    }
    plat::Colorref At(int x, int y) const { return ColourAt(image_, x, y); }

private:
    QImage image_;
};

// The first pixel of x0..x1-1 by y0..y1-1 where the picture differs from the
// reference, or success.
inline testing::AssertionResult SameRegion(const plat::PixelImage& image, const Reference& reference, int x0, int y0,
                                           int x1, int y1) {
    int differing = 0;
    std::ostringstream first;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            if (image.At(x, y) == reference.At(x, y)) continue;
            if (differing++ == 0)
                first << "first at (" << x << "," << y << "): 0x" << std::hex << image.At(x, y) << " instead of 0x"
                      << reference.At(x, y) << std::dec;
        }
    if (differing == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, " << first.str();
}

class LogViewTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
        gLogCount = 0;
        gLogIsMdl = 0;
        ClearLogViewState();
        SwitchPage(PAGE_LOG_VIEWER);
        plat::PumpMessages();
    }
    static plat::Hwnd Viewer() { return gPageWindows[PAGE_LOG_VIEWER][0]; }
    // A log of count records, each made by the function from its index.
    template <typename Make>
    static void MakeLog(int count, Make make) {
        for (int i = 0; i < count; i++) {
            LogRecord r{};
            make(i, r);
            gLogRecords[i] = r;
        }
        gLogCount = count;
    }
    static plat::PixelImage Painted() {
        RedrawCurrentPage();
        return plat::GetWindowImage(Viewer());
    }
    static void Smear(plat::Colorref colour = kGarbage) {
        plat::Hdc dc = plat::GetDC(Viewer());
        plat::Hbrush brush = plat::CreateSolidBrush(colour);
        plat::Rect all{0, 0, 2000, 2000};
        plat::FillRect(dc, &all, brush);
        plat::ReleaseDC(Viewer(), dc);
        plat::DeleteObject(brush);
    }
    static intptr_t At(int x, int y) { return plat::MAKELPARAM(static_cast<uint16_t>(x), static_cast<uint16_t>(y)); }
    static void Press(int x, int y = 300) {
        plat::SendMessage(Viewer(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(x, y));
    }
    static void DragTo(int x, int y = 300) {
        plat::SendMessage(Viewer(), plat::WM_MOUSEMOVE, plat::MK_LBUTTON, At(x, y));
    }
};
