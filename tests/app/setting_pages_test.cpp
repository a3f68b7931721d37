// The setting pages' fill and apply through their real controls: precision, 16-bit
// wrap, empty edits, choices without an item and the derived words.
#include "app/setting_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/page_switching.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "model/conversions.h"
#include "platform/gdi/painting.h"
#include "platform/ui/messages.h"
#include "program_fixture.h"

namespace {

// The control that shows the word (of switched output `group` on page 8).
plat::Hwnd ControlOf(const PageControls& controls, WordBase base, int word) {
    // Only rows that exchange a value can match, so a row with EXCHANGE_NONE that carries the same
    // base and word is passed over; the handle returned sits at the same index as its row.
    for (int i = 0; i < controls.table->count; i++) {
        const PageControl& row = controls.table->rows[i];
        if (row.exchange != EXCHANGE_NONE && row.base == base && row.word == word) return controls.handles[i];
    }
    // A missing control records a non-fatal failure, so the test goes on to its later checks
    // instead of stopping here.
    ADD_FAILURE() << "no control for word " << word;
    return nullptr;
}

plat::Hwnd Param(int word) { return ControlOf(gParametersControls, WORD_HEADER, word); }

std::string TextOf(plat::Hwnd hwnd) {
    // The buffer starts empty and holds 127 characters, which is enough for any value these tests
    // type or expect.
    char text[128] = "";
    plat::GetWindowText(hwnd, text, sizeof text);
    return text;
}

// All three pages are filled before any is applied, so a word that one apply derives only reaches
// the controls in the next round.
void FillAndApplyAll() {
    FillGeneralPage();
    FillMethPage();
    FillSwitchPage();
    ApplyGeneralPage();
    ApplyMethPage();
    ApplySwitchPage();
}

// One case: a word is stored directly in the model, then the expected value is checked after each
// of several fill-and-apply rounds.
struct HeldCase {
    const char* what;
    int word;
    int held;       // in the model before the first fill
    int afterOnce;  // after one fill and apply, and after every further one
};

class SettingPages : public ProgramTest {
protected:
    // Each test runs against a started program, so the page control tables and their handles are
    // there to fill and read.
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
    }
};

TEST_F(SettingPages, ValuesAreReducedOnceToTheShownPrecisionThenPassUnchanged) {
    // Most cases keep their value, and some change on the first round: 1475 shows as 1470, 569 as
    // 565, 0 as -16, a choice value with no item becomes -1, EXTERNALTS 5 becomes 1 and EXTERNALKS
    // -3 becomes 0.
    const HeldCase cases[] = {
        {"MAP_BAR_LO 0.29", HEADER_WORD(MAP_BAR_LO), 29, 29},
        {"O2FB_Target 14.75", HEADER_WORD(O2FB_Target), 1475, 1470},
        {"MAP_05V count 569", HEADER_WORD(MAP_05V), 569, 565},
        {"MAF_LO count 164", HEADER_WORD(MAF_LO), 164, 164},
        {"REV2x_OFFTHROTTLE 50 %", HEADER_WORD(REV2x_OFFTHROTTLE), 2048, 2048},
        {"REV2x_OFFTHROTTLE below the closed throttle", HEADER_WORD(REV2x_OFFTHROTTLE), 0, -16},
        {"MAP_UNITS without an item", HEADER_WORD(MAP_UNITS), 7, -1},
        {"EXTERNALTS 5", HEADER_WORD(EXTERNALTS), 5, 1},
        {"EXTERNALKS -3", HEADER_WORD(EXTERNALKS), -3, 0},
        {"SW_C_MAP1 1.25 bar", HEADER_WORD(switchOutputs[2].MAP1), 125, 125},
        {"SW_D_NAME without an item", HEADER_WORD(SW_D_NAME), 8, -1},
        {"METH_BAR_HI 2.05", HEADER_WORD(METH_BAR_HI), 205, 205},
        {"SW_A_IAT2 -40", HEADER_WORD(switchOutputs[0].IAT2), -40, -40},
    };
    for (const HeldCase& c : cases) {
        // Each case starts again from a cleared calibration with the start-up values, so no word
        // left by an earlier case can change this one's result.
        ClearCalibration();
        StoreStartupValues();
        SetHeaderWord(c.word, static_cast<int16_t>(c.held));
        // Round 1 may reduce the held value, and rounds 2 and 3 check that the reduced value then
        // survives fill and apply unchanged.
        for (int round = 1; round <= 3; round++) {
            FillAndApplyAll();
            EXPECT_EQ(GetHeaderWord(c.word), c.afterOnce) << c.what << ", round " << round;
        }
    }
}

struct TypedCase {
    const char* typed;
    int word;
    int stored;
};

TEST_F(SettingPages, TypedTextIsReadLenientlyAndWraps) {
    // The text is read leniently and wraps at 16 bits: "70000" stores 70000 - 65536 = 4464, an
    // empty edit stores 0, "12abc" stores its leading 12, and some words are limited, as "9" gives
    // 4095 and "-1" gives 0.
    const TypedCase cases[] = {
        {"0.29", HEADER_WORD(MAP_BAR_LO), 29},       {"1.16", HEADER_WORD(MAP_BAR_HI), 116},
        {"-0.68", HEADER_WORD(MAP_BAR_LO), -68},     {"14.75", HEADER_WORD(O2FB_Target), 1475},
        {"70000", HEADER_WORD(KNOCKFUEL), 4464},     {"", HEADER_WORD(KNOCKFUEL), 0},
        {"12abc", HEADER_WORD(SPD_DIV), 12},         {"2.5", HEADER_WORD(THROTTLE_HI), 2048},
        {"9", HEADER_WORD(MAF_HI), 4095},            {"-1", HEADER_WORD(MAF_LO), 0},
        {"50", HEADER_WORD(REV2x_OFFTHROTTLE), 2048}, {"99999999999", HEADER_WORD(ACC_MAX), -1},
    };
    for (const TypedCase& c : cases) {
        ClearCalibration();
        StoreStartupValues();
        // Filling first makes every other control show the model, so the apply changes only the
        // word typed in.
        FillGeneralPage();
        plat::SetWindowText(Param(c.word), c.typed);
        ApplyGeneralPage();
        EXPECT_EQ(GetHeaderWord(c.word), c.stored) << '"' << c.typed << '"';
    }
}

TEST_F(SettingPages, ParametersApplyDerivesItsWords) {
    // The apply derives the MAP counts from the bar limits, sets REV2x_RPMOFF to REV2x_RPMON and
    // computes the raw maximum load; the refill then checks that the derived words show again as
    // the text typed.
    FillGeneralPage();
    plat::SetWindowText(Param(HEADER_WORD(MAP_BAR_LO)), "-0.68");
    plat::SetWindowText(Param(HEADER_WORD(MAP_BAR_HI)), "1.86");
    plat::SetWindowText(Param(HEADER_WORD(REV2x_RPMON)), "4500");
    plat::SetWindowText(Param(HEADER_WORD(O2FB_MaxLoad)), "1.00");
    ApplyGeneralPage();
    EXPECT_EQ(gHeader.MAP_LO, 411);
    EXPECT_EQ(gHeader.MAP_HI, 2702);
    EXPECT_EQ(gHeader.REV2x_RPMON, 4500);
    EXPECT_EQ(gHeader.REV2x_RPMOFF, 4500);
    EXPECT_EQ(gHeader.o2fbMaxLoadRaw, 1926);
    FillGeneralPage();
    EXPECT_EQ(TextOf(Param(HEADER_WORD(O2FB_MaxLoad))), "1.00");
    EXPECT_EQ(TextOf(Param(HEADER_WORD(MAP_05V))), "0.70");
}

TEST_F(SettingPages, ChecksAndChoicesExchangeTheirState) {
    // The values are set in the model before the fill: a choice selects the item whose index is
    // the stored value, and a nonzero O2FB of 2 shows as checked.
    gHeader.REV_DIV = 10;
    gHeader.MAP_FILTER = 15;
    gHeader.O2FB = 2;
    FillGeneralPage();
    EXPECT_EQ(plat::SendMessage(Param(HEADER_WORD(REV_DIV)), plat::CB_GETCURSEL, 0, 0), 10);
    EXPECT_EQ(plat::SendMessage(Param(HEADER_WORD(MAP_FILTER)), plat::CB_GETCOUNT, 0, 0), 16);
    EXPECT_EQ(plat::SendMessage(Param(HEADER_WORD(O2FB)), plat::BM_GETCHECK, 0, 0), 1);
    plat::SendMessage(Param(HEADER_WORD(O2FB)), plat::BM_SETCHECK, 0, 0);
    plat::SendMessage(Param(HEADER_WORD(FLM_LOAD)), plat::CB_SETCURSEL, 1, 0);
    ApplyGeneralPage();
    EXPECT_EQ(gHeader.O2FB, 0);
    EXPECT_EQ(gHeader.FLM_LOAD, 1);
    // A choice that is left untouched stores its value back unchanged.
    EXPECT_EQ(gHeader.REV_DIV, 10);
}

TEST_F(SettingPages, SwitchGroupsShowTheirOwnOutput) {
    // Records 1 and 3 and the name of C are set, and record 0 keeps its 0, so each group's
    // controls are checked against their own output and no other.
    gHeader.switchOutputs[1].RPM1 = 2500;
    gHeader.switchOutputs[3].MAP2 = -50;
    gHeader.SW_C_NAME = 6;
    FillSwitchPage();
    EXPECT_EQ(TextOf(ControlOf(gSwitchControls[1], WORD_SWITCH_RECORD, 2)), "2500");
    EXPECT_EQ(TextOf(ControlOf(gSwitchControls[3], WORD_SWITCH_RECORD, 9)), "-0.50");
    EXPECT_EQ(TextOf(ControlOf(gSwitchControls[0], WORD_SWITCH_RECORD, 2)), "0");
    EXPECT_EQ(plat::SendMessage(ControlOf(gSwitchControls[2], WORD_SWITCH_NAME, 0), plat::CB_GETCURSEL, 0, 0), 6);
    plat::SetWindowText(ControlOf(gSwitchControls[3], WORD_SWITCH_RECORD, 13), "50");  // THR1 of D
    ApplySwitchPage();
    EXPECT_EQ(gHeader.switchOutputs[3].THR1, 50);
    EXPECT_EQ(gHeader.switchOutputs[3].thr1Raw, 2048) << "the apply derives the thresholds";
    EXPECT_EQ(gHeader.switchOutputs[3].map2Raw, 573);
}

TEST_F(SettingPages, ChangedMethBarLimitAllowsOneErase) {
    // The erase count is reset after the fill, so that only the applies below are counted.
    FillMethPage();
    gEraseCount = 0;
    ApplyMethPage();
    EXPECT_EQ(gEraseCount, 0) << "unchanged limits repaint nothing";
    plat::SetWindowText(ControlOf(gMethControls, WORD_HEADER, HEADER_WORD(METH_BAR_HI)), "1.5");
    ApplyMethPage();
    EXPECT_EQ(gHeader.METH_BAR_HI, 150);
    EXPECT_EQ(gEraseCount, 1);
    EXPECT_EQ(gHeader.methBarHiRaw, BarToRaw(150));
}

// The methanol grid's rows span the two bar limits: after a new limit read by timer 2
// on the page, the grid shown is a fresh paint of it, with nothing of the old row
// labels under the new ones.
TEST_F(SettingPages, AChangedMethBarLimitRedrawsTheShownGridAsAFreshPaint) {
    // Pumping messages lets the page paint before the first image is taken.
    SwitchPage(PAGE_NOS_METHANOL);
    plat::PumpMessages();
    plat::PixelImage before = plat::GetWindowImage(gMethEditWnd);
    plat::SetWindowText(ControlOf(gMethControls, WORD_HEADER, HEADER_WORD(METH_BAR_HI)), "1.5");
    // This is the timer 2 work: it reads the shown page's controls and repaints the grid.
    ReadCurrentPageControls();
    plat::PixelImage changed = plat::GetWindowImage(gMethEditWnd);
    ASSERT_NE(changed.pixels, before.pixels) << "the row labels follow the limit";
    EXPECT_EQ(gEraseCount, 0) << "the one erase allowed was taken";
    // Allowing one erase lets the full invalidate below repaint from a cleared background, which
    // gives the fresh paint to compare with.
    gEraseCount = 1;
    plat::InvalidateRect(gMethEditWnd, nullptr, 1);
    plat::UpdateWindow(gMethEditWnd);
    EXPECT_TRUE(changed.pixels == plat::GetWindowImage(gMethEditWnd).pixels) << "differs from a fresh paint";
}

TEST_F(SettingPages, WastegatePageExchangesNothing) {
    // Every edit gets text and every choice is checked to be unselected, so an exchange of any of
    // them would change the header.
    for (int i = 0; i < gBoostControls.table->count; i++) {
        const PageControl& row = gBoostControls.table->rows[i];
        if (row.kind == PAGE_EDIT) plat::SetWindowText(gBoostControls.handles[i], "55");
        if (row.kind == PAGE_CHOICE) {
            EXPECT_EQ(plat::SendMessage(gBoostControls.handles[i], plat::CB_GETCOUNT, 0, 0), 4);
            EXPECT_EQ(plat::SendMessage(gBoostControls.handles[i], plat::CB_GETCURSEL, 0, 0), -1);
        }
    }
    // The whole header is compared byte for byte, so a change to any word, derived ones included,
    // is caught.
    HeaderBlock before = gHeader;
    gCurrentPage = PAGE_BOOST;
    ReadCurrentPageControls();
    EXPECT_EQ(std::memcmp(&before, &gHeader, sizeof before), 0);
    // With another page current, text typed into a general-page control must not reach the model.
    gCurrentPage = PAGE_MAF_EMULATION;
    plat::SetWindowText(Param(HEADER_WORD(KNOCKFUEL)), "33");
    ReadCurrentPageControls();
    EXPECT_EQ(gHeader.KNOCKFUEL, before.KNOCKFUEL) << "timer 2 applies only the page shown";
}

}  // namespace
