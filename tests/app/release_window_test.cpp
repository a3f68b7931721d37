// The main window of each earlier release beside 6.01's: the title, the page buttons
// in their order, the pages and window classes it lacks, the setting pages' captions
// and choices, and the menus the class and the editors load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/page_layout.h"
#include "app/page_switching.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "app/setting_pages.h"
#include "model/setting_keys.h"
#include "platform/ui/menus.h"
#include "platform/ui/messages.h"
#include "program_fixture.h"
#include "views/grid_editors.h"
#include "views/menu_releases.h"

namespace {

using Texts = std::vector<std::string>;

// Copies the window's text into a 256-byte buffer, so a longer text comes back cut to 255
// characters; the buffer starts empty, so a window with no text gives "".
std::string TextOf(plat::Hwnd hwnd) {
    char text[256] = "";
    plat::GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The program built as one release; 6.01 again afterwards.
class ReleaseWindow : public ProgramTest {
protected:
    // gRelease is set before StartProgram so that the window, pages and menus are built from that
    // release's tables; setting it after the start would leave 6.01's window in place.
    void StartRelease(Release release) {
        gRelease = release;
        StartProgram();
    }
    // The program is ended first, and only then is gRelease put back to 6.01, so the next test
    // starts from 6.01.
    void TearDown() override {
        ProgramTest::TearDown();
        gRelease = RELEASE_601;
    }
    // The page buttons top to bottom: each at y 16 + 26 i of the main window.
    static Texts PageButtonCaptions() {
        // Each built button's top-left corner is turned from screen into main-window client
        // coordinates and paired with its caption. Null slots, the pages a release lacks, are
        // skipped. The buttons that remain must still sit in consecutive slots: the third one
        // found (i = 2) must be at y 16 + 52 = 68.
        std::vector<std::pair<int, std::string>> placed;
        for (plat::Hwnd button : gPageButton) {
            if (!button) continue;
            plat::Rect r;
            plat::GetWindowRect(button, &r);
            plat::Point corner{r.left, r.top};
            plat::ScreenToClient(gMainWindow, &corner);
            placed.emplace_back(corner.y, TextOf(button));
        }
        // The pairs sort on y first, so the captions come top to bottom whatever order gPageButton
        // holds them in.
        std::sort(placed.begin(), placed.end());
        Texts captions;
        for (size_t i = 0; i < placed.size(); i++) {
            EXPECT_EQ(placed[i].first, 16 + 26 * static_cast<int>(i)) << placed[i].second;
            captions.push_back(placed[i].second);
        }
        return captions;
    }
    // The captions of the labels, check boxes and group boxes a table built.
    static Texts CaptionsBuilt(const PageControls& controls) {
        Texts captions;
        // Row i of the table pairs with handles[i]. A row counts only when it has a caption and a
        // control was built for it; rows the release skips keep a null handle and are left out.
        for (int i = 0; i < controls.table->count; i++) {
            const PageControl& row = controls.table->rows[i];
            if (row.text && controls.handles[i]) captions.push_back(row.text);
        }
        return captions;
    }
    static bool Has(const Texts& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The built choice list of the page row showing that word.
    static plat::Hwnd ChoiceOf(const PageControls& controls, int word) {
        // Gives the first choice-list row that shows the word and was built, or nullptr when no
        // such row was built.
        for (int i = 0; i < controls.table->count; i++)
            if (controls.table->rows[i].kind == PAGE_CHOICE && controls.table->rows[i].word == word &&
                controls.handles[i])
                return controls.handles[i];
        return nullptr;
    }
};

// One release's expected main window: its title, its page-button captions top to bottom, and the
// pages that must have no container.
struct WindowCase {
    Release release;
    const char* title;
    Texts buttons;
    std::vector<int> missingPages;
};

const Texts kButtons601 = {"Parameters",      "MAF Emulation",     "Fuel Correction", "Temp. Correction",
                           "MAF calibration", "Knock calibration", "NOS/Methanol",    "LS Switches",
                           "Log Viewer",      "Dash board"};

// 6.01's title ends in spaces because the status text is appended straight after it (see the check
// below). 5.03 keeps 6.01's buttons but lacks the boost page, 4.03 renames "LS Switches" to "LS
// Outputs", and each older release drops one more page.
const WindowCase kWindowCases[] = {
    {RELEASE_601, "Corvane 6.01    ", kButtons601, {}},
    {RELEASE_503, "Corvane 5.03", kButtons601, {PAGE_BOOST}},
    {RELEASE_403,
     "Corvane 4.03",
     {"Parameters", "MAF Emulation", "Fuel Correction", "Temp. Correction", "MAF calibration", "Knock calibration",
      "NOS/Methanol", "LS Outputs", "Log Viewer", "Dash board"},
     {PAGE_BOOST}},
    {RELEASE_301,
     "Corvane 3.01",
     {"Parameters", "MAF Emulation", "Fuel Correction", "Temp. Correction", "MAF calibration", "NOS/Methanol",
      "LS Switches", "Log Viewer", "Dash board"},
     {PAGE_BOOST, PAGE_KNOCK_CALIBRATION}},
    {RELEASE_206,
     "Corvane 2.06",
     {"Parameters", "MAF Emulation", "Fuel Correction", "Temp. Correction", "MAF calibration", "LS Switches",
      "Log Viewer", "Dash board"},
     {PAGE_BOOST, PAGE_KNOCK_CALIBRATION, PAGE_NOS_METHANOL}},
};

// The earlier releases' titles stay fixed when the identity search reports a unit;
// pages a release lacks are neither built nor reachable.
TEST_F(ReleaseWindow, TitlePageButtonsAndPagesFollowTheRelease) {
    for (const WindowCase& c : kWindowCases) {
        SCOPED_TRACE(ReleaseNumber(c.release));
        StartRelease(c.release);
        EXPECT_EQ(TextOf(gMainWindow), c.title);
        // The identity search's report is appended to the title only in 6.01. In every earlier
        // release the title stays exactly as it was started.
        SetTitleStatus("K4T serial# 01020304050607 HW.Ver:01 SW.Ver:07");
        EXPECT_EQ(TextOf(gMainWindow), c.release == RELEASE_601
                                           ? std::string(c.title) + "K4T serial# 01020304050607 HW.Ver:01 SW.Ver:07"
                                           : std::string(c.title));
        EXPECT_EQ(PageButtonCaptions(), c.buttons);
        // A missing page has no container, and asking to switch to it leaves the Parameters page,
        // the one shown after the start, as the current page.
        for (int page : c.missingPages) {
            EXPECT_EQ(gPageContainer[page], nullptr) << "page " << page;
            SwitchPage(page);
            EXPECT_EQ(gCurrentPage, PAGE_PARAMETERS) << "page " << page << " cannot be shown";
        }
        EXPECT_EQ(gBoostEditWnd != nullptr, c.release == RELEASE_601) << "no BOOSTEDIT before 6.01";
        EXPECT_EQ(gMethEditWnd != nullptr, c.release != RELEASE_206) << "no METHEDIT in 2.06";
        // The knock calibration page's first window is expected only for the releases whose value
        // compares below RELEASE_301.
        EXPECT_EQ(gPageWindows[PAGE_KNOCK_CALIBRATION][0] != nullptr, c.release < RELEASE_301);
        // The Log Viewer exists in every release, so switching to it must succeed each time.
        SwitchPage(PAGE_LOG_VIEWER);
        EXPECT_EQ(gCurrentPage, PAGE_LOG_VIEWER);
        EndProgram();
    }
}

struct CaptionCase {
    Release release;
    Texts present, absent;
};

// For each release, the "present" captions must be among the built controls of the Parameters page
// and the "absent" ones must not be.
const CaptionCase kCaptionCases[] = {
    {RELEASE_503,
     {"External Temp.Sensor", "External Knock Sensor", "Additional fuel %", "MAF min/max Volts", "Accel/Decel factor"},
     {"IAT Sensor mode", "Enable Temp.Correction", "Accel responce factor"}},
    {RELEASE_403,
     {"IAT Sensor mode", "Knock Sensor mode", "On-Knock Enrichment %", "TPS min/max Volts", "2Step Fuel correction %",
      "Knock Enrichment"},
     {"External Temp.Sensor", "External Knock Sensor", "Additional fuel %", "Enable Temp.Correction"}},
    {RELEASE_301,
     {"Enable Temp.Correction", "Accel responce factor", "Zero flow volts", "Maximum flow volts", "Throttle min, volts",
      "Throttle max, volts", "2Step Fuel correction %", "Accel decay", "Accel max correction"},
     {"External Temp.Sensor", "External Knock Sensor", "Additional fuel %", "On-Knock Enrichment %",
      "MAF min/max Volts", "TPS min/max Volts", "Accel/Decel factor", "IAT Sensor mode", "Knock Enrichment"}},
    {RELEASE_206,
     {"Enable Temp.Correction", "Accel responce factor", "Zero flow volts", "Throttle max, volts"},
     {"2Step Fuel correction %", "External Knock Sensor", "Additional fuel %", "MAF min/max Volts"}},
};

TEST_F(ReleaseWindow, TheParametersPageShowsTheReleasesCaptions) {
    for (const CaptionCase& c : kCaptionCases) {
        SCOPED_TRACE(ReleaseNumber(c.release));
        StartRelease(c.release);
        Texts captions = CaptionsBuilt(gParametersControls);
        for (const std::string& text : c.present) EXPECT_TRUE(Has(captions, text)) << text;
        for (const std::string& text : c.absent) EXPECT_FALSE(Has(captions, text)) << text;
        EndProgram();
    }
}

// 4.03's mode lists hold the words the two 6.01 check boxes hold; 3.01's one check
// box holds the temperature sensor's.
TEST_F(ReleaseWindow, TheSensorModeListsAndTheTemperatureCorrectionBoxHoldTheSensorWords) {
    // 4.03 shows EXTERNALTS and EXTERNALKS as choice lists. After the fill, each list's selection
    // equals the word's value: 1 selects index 1, 0 selects index 0. Selecting index 1 in the
    // knock list and applying the page writes 1 into EXTERNALKS.
    StartRelease(RELEASE_403);
    gHeader.EXTERNALTS = 1;
    gHeader.EXTERNALKS = 0;
    FillGeneralPage();
    plat::Hwnd iat = ChoiceOf(gParametersControls, HEADER_WORD(EXTERNALTS));
    plat::Hwnd knock = ChoiceOf(gParametersControls, HEADER_WORD(EXTERNALKS));
    ASSERT_TRUE(iat && knock);
    EXPECT_EQ(plat::SendMessage(iat, plat::CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(plat::SendMessage(knock, plat::CB_GETCURSEL, 0, 0), 0);
    plat::SendMessage(knock, plat::CB_SETCURSEL, 1, 0);
    ApplyGeneralPage();
    EXPECT_EQ(gHeader.EXTERNALKS, 1);
    EndProgram();

    StartRelease(RELEASE_301);
    gHeader.EXTERNALKS = 5;  // no control of 3.01 shows it: kept through the apply
    gHeader.EXTERNALTS = 0;
    FillGeneralPage();
    // 3.01 shows the temperature-sensor word as a check box, found here by its caption. Checking
    // the box and applying the page sets EXTERNALTS to 1.
    plat::Hwnd box = nullptr;
    for (int i = 0; i < gParametersControls.table->count; i++)
        if (gParametersControls.handles[i] && gParametersControls.table->rows[i].text &&
            std::string(gParametersControls.table->rows[i].text) == "Enable Temp.Correction")
            box = gParametersControls.handles[i];
    ASSERT_NE(box, nullptr);
    plat::SendMessage(box, plat::BM_SETCHECK, 1, 0);
    ApplyGeneralPage();
    EXPECT_EQ(gHeader.EXTERNALTS, 1);
    EXPECT_EQ(gHeader.EXTERNALKS, 5);
}

// 4.03's LS page has no "Switch Name" lists; 2.06's only outputs A and B, and the
// words of C and D keep their values through the page's apply.
TEST_F(ReleaseWindow, TheLsPageHoldsTheReleasesOutputs) {
    StartRelease(RELEASE_403);
    // Group 0 of 4.03's LS page builds no "Switch Name" row, while group 3 still builds "Output
    // mode".
    EXPECT_FALSE(Has(CaptionsBuilt(gSwitchControls[0]), "Switch Name"));
    EXPECT_TRUE(Has(CaptionsBuilt(gSwitchControls[3]), "Output mode"));
    EndProgram();

    StartRelease(RELEASE_206);
    EXPECT_TRUE(Has(CaptionsBuilt(gSwitchControls[1]), "Output mode"));
    // In 2.06, groups C and D build no captioned control at all. Their header words set just below
    // must come through ApplySwitchPage unchanged.
    EXPECT_TRUE(CaptionsBuilt(gSwitchControls[2]).empty());
    EXPECT_TRUE(CaptionsBuilt(gSwitchControls[3]).empty());
    gHeader.switchOutputs[2].MODE = 2;
    gHeader.switchOutputs[3].RPM1 = 4321;
    ApplySwitchPage();
    EXPECT_EQ(gHeader.switchOutputs[2].MODE, 2);
    EXPECT_EQ(gHeader.switchOutputs[3].RPM1, 4321);
    // 2.06 has no NOS/Methanol page, so switching pages must not write back over METH_BAR_HI.
    gHeader.METH_BAR_HI = 150;  // no NOS/Methanol page: nothing reads over it
    SwitchPage(PAGE_LOG_VIEWER);
    EXPECT_EQ(gHeader.METH_BAR_HI, 150);
}

// The dark pixels of a group box's caption strip, the top 14 rows of the group at
// (left, top) in the image, relative to that corner.
std::vector<std::pair<int, int>> CaptionInk(const plat::PixelImage& image, int left, int top) {
    // Scans the top 14 rows across SWITCH_GROUP_WIDTH columns. A pixel counts as ink when each of
    // its three low colour bytes is at most 0x40. The points are kept relative to the group's
    // corner, so the ink of two boxes at different places can be compared point for point.
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < 14; y++) {
        for (int x = 0; x < SWITCH_GROUP_WIDTH; x++) {
            plat::Colorref c = image.At(left + x, top + y);
            if ((c & 0xFF) <= 0x40 && ((c >> 8) & 0xFF) <= 0x40 && ((c >> 16) & 0xFF) <= 0x40) ink.emplace_back(x, y);
        }
    }
    return ink;
}

struct GroupCaptionCase {
    Release release;
    std::vector<std::string> captions;  // of the groups at (20, 20), (320, 20), (20, 300), (320, 300)
};

// Each group of the LS page shows its release's caption: drawn as a group box of that
// caption, put below the groups on the same page, draws it.
TEST_F(ReleaseWindow, TheLsGroupsBearTheReleasesCaptions) {
    const GroupCaptionCase cases[] = {
        {RELEASE_601, {"Switch output A", "Switch output B", "Switch output C", "Switch output D"}},
        {RELEASE_206, {"Switchable output A", "Switchable output B"}},
    };
    const plat::Point corners[] = {{20, 20}, {320, 20}, {20, 300}, {320, 300}};
    constexpr plat::Point kReference = {20, 590};
    for (const GroupCaptionCase& c : cases) {
        SCOPED_TRACE(ReleaseNumber(c.release));
        StartRelease(c.release);
        SwitchPage(PAGE_LS_SWITCHES);
        // A plain group box of the same width is placed below the four groups, at (20, 590). Each
        // expected caption is set on it in turn, and its drawing becomes the reference the group
        // at the matching corner must reproduce.
        plat::Hwnd page = gPageContainer[PAGE_LS_SWITCHES];
        plat::Hwnd reference =
            plat::CreateWindow("BUTTON", "", plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_GROUPBOX, kReference.x,
                               kReference.y, SWITCH_GROUP_WIDTH, 60, page, nullptr, nullptr, nullptr);
        for (size_t k = 0; k < c.captions.size(); k++) {
            SCOPED_TRACE(c.captions[k]);
            plat::SetWindowText(reference, c.captions[k].c_str());
            // Pending messages are handled first, so the new caption has been repainted before the
            // page is rendered.
            plat::PumpMessages();
            plat::PixelImage image = plat::RenderWindow(page);
            std::vector<std::pair<int, int>> expected = CaptionInk(image, kReference.x, kReference.y);
            // More than 50 ink pixels proves the reference actually drew its caption, so an empty
            // strip on both sides cannot pass the comparison.
            ASSERT_GT(expected.size(), 50u);
            EXPECT_EQ(CaptionInk(image, corners[k].x, corners[k].y), expected);
        }
        EndProgram();
    }
}

// The item texts of a pop-up of the menu resource, read while it is tracked.
std::string sPopupText;
// A timer callback that runs inside the popup's tracking loop. When a popup menu is the active
// modal, it saves that menu's text and closes it with 0, which makes the tracking call return. At
// any other moment it does nothing and waits for the next 20 ms tick.
void ReadPopup(plat::Hwnd, uint32_t, uintptr_t, uint32_t) {
    if (plat::GetActiveModalKind() != plat::MODAL_POPUP_MENU) return;
    char text[1024] = "";
    plat::GetActiveModalText(text, sizeof text);
    sPopupText = text;
    plat::CloseActiveModal(0);
}

// Loads the menu resource and arms timer 78 to fire every 20 ms. It then tracks the submenu at the
// given position, which blocks until ReadPopup closes it. The result is "" when the menu did not
// load or the popup was never read. The expected strings show items joined by newlines, with "-"
// for each separator.
std::string PopupText(plat::ResourceId resource, int position) {
    plat::Hmenu menu = plat::LoadMenu(&gProgramResources, resource);
    EXPECT_NE(menu, nullptr);
    if (!menu) return "";
    sPopupText.clear();
    // The timer must be set before the popup is tracked, because the tracking call does not return
    // until the timer closes the popup.
    plat::SetTimer(gMainWindow, 78, 20, ReadPopup);
    plat::TrackPopupMenuEx(plat::GetSubMenu(menu, position), plat::TPM_VERTICAL, 100, 100, gMainWindow, nullptr);
    plat::KillTimer(gMainWindow, 78);
    plat::DestroyMenu(menu);
    return sPopupText;
}

struct MenuCase {
    Release release;
    const char* file;
    const char* tools;
    const char* map;
};

const char kFile601[] =
    "Open calibration...\tCtrl-O\nLoad partial settings...\n-\nSave\tCtrl-S\nSave As...\n-\nUpdate "
    "Firmware...\n-\nE&xit";
const char kTools601[] =
    "Start Log record\tF7\nStart Record Pass\tF8\n-\nLoad Log File\tCtrl-L\nSave Log As...\nCrop Log "
    "File\tCtrl-Shift-C\n-\nReplicate Fuel Correction Map\tCtrl-R\nCalibrate Knock by Log";
const char kMap601[] =
    "Interpolate\tI\nSmooth MAP\tCtrl-Shift-M\nExterpolate boost up\tCtrl-Shift-X\n-\nRest all map data";

// 5.03 shares all three of 6.01's menus. 4.03's Tools menu lacks "Save Log As..." and sets
// Calibrate Knock apart with a separator. 3.01 adds the upload and download items, drops knock
// calibration, and puts "Scale" first in the map menu.
const MenuCase kMenuCases[] = {
    {RELEASE_601, kFile601, kTools601, kMap601},
    {RELEASE_503, kFile601, kTools601, kMap601},
    {RELEASE_403, kFile601,
     "Start Log record\tF7\nStart Record Pass\tF8\n-\nLoad Log File\tCtrl-L\nCrop Log File\tCtrl-Shift-C\n-\n"
     "Replicate Fuel Correction Map\tCtrl-R\n-\nCalibrate Knock by Log",
     kMap601},
    {RELEASE_301,
     "Open calibration...\tCtrl-O\nLoad partial settings...\n-\nSave\tCtrl-S\nSave As...\nUpload maps\nDownload "
     "maps\n-\nUpdate Firmware...\n-\nE&xit",
     "Start Log record\tF7\nStart Record Pass\tF8\n-\nLoad Log File\tCtrl-L\nCrop Log File\tCtrl-Shift-C\n-\n"
     "Replicate Fuel Correction Map\tCtrl-R",
     "Scale\nInterpolate\tI\nSmooth MAP\tCtrl-Shift-M\nExterpolate boost up\tCtrl-Shift-X\n-\nRest all map data"},
};

TEST_F(ReleaseWindow, TheMainAndMapMenusFollowTheRelease) {
    for (const MenuCase& c : kMenuCases) {
        SCOPED_TRACE(ReleaseNumber(c.release));
        StartRelease(c.release);
        const MenuRelease& menus = MenuReleaseNow();
        EXPECT_EQ(PopupText(menus.mainMenu, 0), c.file);
        EXPECT_EQ(PopupText(menus.mainMenu, 1), c.tools);
        EXPECT_EQ(PopupText(menus.mapMenu, 0), c.map);
        EndProgram();
    }
    // 2.06 is not started here. MenuReleaseNow reads gRelease directly, so setting the release is
    // enough, and TearDown puts it back to 6.01.
    gRelease = RELEASE_206;
    EXPECT_STREQ(MenuReleaseNow().mapMenu, "MAP2MAFLocalMenu301") << "2.06 shares 3.01's menus";
}

}  // namespace
