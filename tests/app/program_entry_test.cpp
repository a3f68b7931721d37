// The whole program run through WinMain: folders beside the program, a real profile
// as the working calibration, the loop, and "workmap.cfg" written at the end.
#include "app/program_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/page_layouts.h"
#include "app/page_switching.h"
#include "model/profile.h"
#include "model/setting_keys.h"
#include "platform/ui/application.h"
#include "program_fixture.h"

namespace {

std::string sTitle, sKnockFuel, sTarget;
int sTicks;

std::string TextOfRow(const PageControls& controls, int word) {
    for (int i = 0; i < controls.table->count; i++)
        if (controls.table->rows[i].word == word && controls.table->rows[i].kind == PAGE_EDIT) {
            char text[64] = "";
            plat::GetWindowText(controls.handles[i], text, sizeof text);
            return text;
        }
    return "(none)";
}

// A hidden window whose timer looks at the running program, then closes it.
intptr_t WatcherProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != plat::WM_TIMER) return plat::DefWindowProc(hwnd, message, wParam, lParam);
    if (++sTicks == 3) {
        char title[256] = "";
        plat::GetWindowText(gMainWindow, title, sizeof title);
        sTitle = title;
        sKnockFuel = TextOfRow(gParametersControls, HEADER_WORD(KNOCKFUEL));
        sTarget = TextOfRow(gParametersControls, HEADER_WORD(O2FB_Target));
        gEMap[0] = 321;  // an edit made while the program runs
        plat::SendMessage(gMainWindow, plat::WM_CLOSE, 0, 0);
    }
    return 0;
}

using ProgramEntry = ProgramTest;

TEST_F(ProgramEntry, RunsOnAProfileAndWritesTheWorkingCalibrationAtExit) {
    std::filesystem::copy_file(TARNWICK_FIXTURES "/profile/written.crv", folder_.File("workmap.cfg"));
    plat::WndClass wc{};
    wc.proc = WatcherProc;
    wc.className = "WATCHER";
    plat::RegisterClass(&wc);
    plat::Hwnd watcher = plat::CreateWindow("WATCHER", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    plat::SetTimer(watcher, 1, 200, nullptr);

    ClearCalibration();
    EXPECT_EQ(WinMain(&gProgramResources, nullptr, "", plat::SW_SHOW), 0);
    plat::DestroyWindow(watcher);
    gMainWindow = nullptr;

    EXPECT_EQ(sTitle, "Corvane 6.01    ");
    EXPECT_EQ(sKnockFuel, "12");
    EXPECT_EQ(sTarget, "14.7");
    std::string programFolder = std::filesystem::path(plat::GetProgramPath()).parent_path().string();
    for (const char* name : {"maps", "settings", "logs", "firmware"})
        EXPECT_TRUE(std::filesystem::is_directory(programFolder + "/" + name)) << name;

    HeaderBlock header = gHeader;
    EMap emap;
    std::memcpy(emap, gEMap, sizeof emap);
    std::string written = ReadWholeFile(folder_.File("workmap.cfg"));
    EXPECT_EQ(written.substr(0, 15), "EMULATE_MAF:1\r\n");
    ClearCalibration();
    StoreStartupValues();
    ReadProfile(folder_.File("workmap.cfg").c_str());
    // Every keyed word reads back as the program held it at exit; the derived and
    // reserved words are not in the format.
    for (int w = 0; w < HEADER_WORDS; w++) {
        int16_t held;
        std::memcpy(&held, reinterpret_cast<const unsigned char*>(&header) + 2 * w, 2);
        bool keyed = false;
        for (const SettingKey& key : kSettingKeys) {
            keyed |= key.word == w && key.word != HEADER_WORD(MAP_LO) && key.word != HEADER_WORD(MAP_HI);
        }
        if (keyed) {
            EXPECT_EQ(GetHeaderWord(w), held) << "word " << w;
        }
    }
    EXPECT_EQ(std::memcmp(gEMap, emap, sizeof emap), 0);
    EXPECT_EQ(gEMap[0], 321);
    EXPECT_EQ(gHeader.O2FB_Target, header.O2FB_Target);
    EXPECT_EQ(gHeader.O2FB_Target, 1470);
    for (int k = 0; k < 4; k++) EXPECT_EQ(gHeader.switchOutputs[k].THR1, header.switchOutputs[k].THR1);
}

}  // namespace
