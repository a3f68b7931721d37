// The whole program run through WinMain: folders beside the program, a real profile
// as the working calibration, the loop, and "workmap.cfg" written at the end: after
// the close box, after a termination signal, with what the shown page holds, and
// said so when it cannot be written.
#include "app/program_entry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/page_layouts.h"
#include "app/page_switching.h"
#include "app/paths.h"
#include "model/profile.h"
#include "model/release.h"
#include "model/setting_keys.h"
#include "platform/ui/application.h"
#include "platform/ui/test_drivers.h"
#include "program_fixture.h"

namespace {

std::string sTitle, sKnockFuel, sTarget;
int sTicks;

plat::Hwnd EditOfRow(const PageControls& controls, int word) {
    for (int i = 0; i < controls.table->count; i++)
        if (controls.table->rows[i].word == word && controls.table->rows[i].kind == PAGE_EDIT)
            return controls.handles[i];
    return nullptr;
}

std::string TextOfRow(const PageControls& controls, int word) {
    plat::Hwnd edit = EditOfRow(controls, word);
    if (!edit) return "(none)";
    char text[64] = "";
    plat::GetWindowText(edit, text, sizeof text);
    return text;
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

// A hidden window whose 100-ms timer runs the step with the tick's number while the
// program runs, also inside the program's modal loops.
std::function<void(int)> sStep;
int sStepTicks;

intptr_t StepperProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != plat::WM_TIMER) return plat::DefWindowProc(hwnd, message, wParam, lParam);
    if (sStep) sStep(++sStepTicks);
    return 0;
}

plat::Hwnd StartStepper(std::function<void(int)> step) {
    plat::WndClass wc{};
    wc.proc = StepperProc;
    wc.className = "STEPPER";
    plat::RegisterClass(&wc);
    sStep = std::move(step);
    sStepTicks = 0;
    plat::Hwnd stepper = plat::CreateWindow("STEPPER", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    plat::SetTimer(stepper, 1, 100, nullptr);
    return stepper;
}

// Runs the program to its end on the profile as "workmap.cfg"; gives WinMain's result.
int RunProgram(plat::Hwnd stepper) {
    ClearCalibration();
    int code = WinMain(&gProgramResources, nullptr, "", plat::SW_SHOW);
    plat::DestroyWindow(stepper);
    sStep = nullptr;
    gMainWindow = nullptr;
    return code;
}

constexpr int kGiveUpTick = 300;  // 30 s: the program should have ended long before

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

// The termination signals as a program started from a terminal has them, set before
// any test: the first WinMain of the process takes them over and keeps them for every
// later one, while the runner may have started this process with some ignored.
class DefaultTerminationSignals : public testing::Environment {
public:
    void SetUp() override {
        for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    }
};
testing::Environment* const kDefaultTerminationSignals =
    testing::AddGlobalTestEnvironment(new DefaultTerminationSignals);

class ProgramSignal : public ProgramTest, public testing::WithParamInterface<int> {};

// The signal comes from another thread while the About box is open, as one from
// outside does: the box is answered and the program closes and saves.
TEST_P(ProgramSignal, ClosesTheMainWindowAndSavesTheWorkingCalibration) {
    std::filesystem::copy_file(TARNWICK_FIXTURES "/profile/written.crv", folder_.File("workmap.cfg"));
    std::atomic<bool> running{false};
    bool closedByTest = false;
    plat::Hwnd stepper = StartStepper([&](int tick) {
        if (tick == 2) {
            gEMap[0] = 321;  // an edit made while the program runs
            plat::PostMessage(gMainWindow, plat::WM_COMMAND, plat::MAKEWPARAM(ID_ABOUT, 0), 0);
        }
        if (tick > 2 && plat::GetActiveModalKind() == plat::MODAL_DIALOG) running = true;
        if (tick == kGiveUpTick && plat::IsWindow(gMainWindow)) {
            closedByTest = true;
            plat::CloseActiveModal(plat::IDOK);
            plat::PostMessage(gMainWindow, plat::WM_CLOSE, 0, 0);
        }
    });
    std::thread sender([&] {
        while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(getpid(), GetParam());
    });
    int code = RunProgram(stepper);
    sender.join();

    EXPECT_EQ(code, 0);
    EXPECT_FALSE(closedByTest);
    ClearCalibration();
    ReadProfile(folder_.File("workmap.cfg").c_str());
    EXPECT_EQ(gEMap[0], 321);
    EXPECT_EQ(gHeader.KNOCKFUEL, 12);
}

std::string SignalName(const testing::TestParamInfo<int>& signal) {
    return signal.param == SIGTERM ? "SIGTERM" : signal.param == SIGINT ? "SIGINT" : "SIGHUP";
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, ProgramSignal, testing::Values(SIGTERM, SIGINT, SIGHUP), SignalName);

TEST_F(ProgramEntry, AValueTypedJustBeforeClosingIsTheValueSaved) {
    std::filesystem::copy_file(TARNWICK_FIXTURES "/profile/written.crv", folder_.File("workmap.cfg"));
    std::string shown;
    plat::Hwnd stepper = StartStepper([&](int tick) {
        plat::Hwnd edit = EditOfRow(gParametersControls, HEADER_WORD(KNOCKFUEL));
        if (tick == 2) {
            // Timer 2 applies the page once a second; stopped here, so that only the
            // exit can bring the typed value into the model.
            plat::KillTimer(gMainWindow, TIMER_READ_PAGE_CONTROLS);
            plat::SetFocus(edit);
            plat::SetWindowText(edit, "");
            plat::SimulateKeyStroke('3', 0, '3');
            plat::SimulateKeyStroke('7', 0, '7');
        }
        if (tick < 3 || !plat::IsWindow(gMainWindow)) return;
        shown = TextOfRow(gParametersControls, HEADER_WORD(KNOCKFUEL));
        if (shown == "37" || tick == kGiveUpTick) plat::PostMessage(gMainWindow, plat::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(RunProgram(stepper), 0);

    EXPECT_EQ(shown, "37");
    std::string written = ReadWholeFile(folder_.File("workmap.cfg"));
    EXPECT_NE(written.find("\r\nKNOCKFUEL:37\r\n"), std::string::npos);
}

// "E&xit", chosen from the menu bar, ends as the close box does: the shown page is
// applied and "workmap.cfg" written.
TEST_F(ProgramEntry, ExitFromTheFileMenuSavesAsTheCloseBoxDoes) {
    std::filesystem::copy_file(TARNWICK_FIXTURES "/profile/written.crv", folder_.File("workmap.cfg"));
    bool chose = false;
    plat::Hwnd stepper = StartStepper([&](int tick) {
        if (tick == 2) {
            plat::KillTimer(gMainWindow, TIMER_READ_PAGE_CONTROLS);
            gEMap[0] = 321;
            plat::SetWindowText(EditOfRow(gParametersControls, HEADER_WORD(KNOCKFUEL)), "41");
            plat::SimulateKeyStroke(plat::VK_F10, 0, 0);  // the menu bar, as Alt or F10 opens it
        }
        if (tick > 2 && !chose && plat::GetActiveModalKind() == plat::MODAL_POPUP_MENU)
            chose = plat::ChooseActiveMenuItem(ID_EXIT) == 1;
        if (tick == kGiveUpTick && plat::IsWindow(gMainWindow)) plat::PostMessage(gMainWindow, plat::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(RunProgram(stepper), 0);
    EXPECT_TRUE(chose);
    ClearCalibration();
    ReadProfile(folder_.File("workmap.cfg").c_str());
    EXPECT_EQ(gEMap[0], 321);
    EXPECT_EQ(gHeader.KNOCKFUEL, 41);
}

// Release 3.01 keeps no folders beside the program: its stores stay empty, so its
// files are named relative to the current directory. Its menu bar is its own.
TEST_F(ProgramEntry, Release301CreatesNoFoldersAndShowsItsOwnMenuBar) {
    struct ReleaseBack {
        ~ReleaseBack() { gRelease = RELEASE_601; }
    } releaseBack;
    std::string programFolder = std::filesystem::path(plat::GetProgramPath()).parent_path().string();
    std::vector<std::string> absent;
    for (const char* name : {"maps", "settings", "logs", "firmware"})
        if (!std::filesystem::exists(programFolder + "/" + name)) absent.push_back(name);
    std::snprintf(gMapsFolder, sizeof gMapsFolder, "elsewhere/");
    gRelease = RELEASE_301;
    std::string fileMenu, title;
    plat::Hwnd stepper = StartStepper([&](int tick) {
        if (tick == 2) plat::SimulateKeyStroke(plat::VK_F10, 0, 0);
        if (tick > 2 && fileMenu.empty() && plat::GetActiveModalKind() == plat::MODAL_POPUP_MENU) {
            char text[1024] = "";
            plat::GetActiveModalText(text, sizeof text);
            fileMenu = text;
            plat::GetWindowText(gMainWindow, text, sizeof text);
            title = text;
            plat::ChooseActiveMenuItem(ID_EXIT);
        }
        if (tick == kGiveUpTick && plat::IsWindow(gMainWindow)) plat::PostMessage(gMainWindow, plat::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(RunProgram(stepper), 0);
    EXPECT_EQ(title, "Corvane 3.01");
    EXPECT_NE(fileMenu.find("Save As...\nUpload maps\nDownload maps\n"), std::string::npos) << fileMenu;
    for (const char* store : {gMapsFolder, gSettingsFolder, gLogsFolder, gFirmwareFolder}) EXPECT_STREQ(store, "");
    for (const std::string& name : absent)
        EXPECT_FALSE(std::filesystem::exists(programFolder + "/" + name)) << name << " was created";
    EXPECT_TRUE(std::filesystem::exists(folder_.File("workmap.cfg")));
}

// Steps run one after another, each on the ticks after the main window is gone until
// it gives true, with what the open modal window shows: the exit's questions
// answered as a person at the screen would.
using ExitStep = std::function<bool(int kind, const std::string& text)>;

struct ExitAnswers {
    explicit ExitAnswers(std::vector<ExitStep> given) : steps(std::move(given)) {}
    std::vector<ExitStep> steps;
    size_t done = 0;
    std::vector<std::string> boxes;  // the text of every message box seen, once each
    void Tick() {
        if (plat::IsWindow(gMainWindow) || done >= steps.size()) return;
        char text[1024] = "";
        int kind = plat::GetActiveModalKind();
        if (kind != plat::MODAL_NONE) plat::GetActiveModalText(text, sizeof text);
        bool newBox = lastKind_ != plat::MODAL_MESSAGE_BOX || boxes.empty() || boxes.back() != text;
        if (kind == plat::MODAL_MESSAGE_BOX && newBox) boxes.push_back(text);
        if (steps[done](kind, text)) {
            done++;
            kind = plat::MODAL_NONE;  // what was answered now is gone by the next tick
        }
        lastKind_ = kind;
    }

private:
    int lastKind_ = plat::MODAL_NONE;
};

const char kOffer[] =
    "The working calibration was not saved:\ncannot write workmap.cfg: it is read-only\n\nSave it elsewhere?";

// Answers the message box with the button, once one is open.
ExitStep AnswerBox(intptr_t button) {
    return [button](int kind, const std::string&) {
        return kind == plat::MODAL_MESSAGE_BOX && plat::CloseActiveModal(button) == 1;
    };
}

class ExitSave : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::filesystem::copy_file(TARNWICK_FIXTURES "/profile/written.crv", workmap_);
        std::filesystem::permissions(workmap_, std::filesystem::perms(0444));
    }
    // Runs the program, closes it at tick 2 (with an edit made) and answers the exit;
    // from the give-up tick on every question is answered No, so a fault ends the run.
    int RunAndClose(ExitAnswers* answers) {
        plat::Hwnd stepper = StartStepper([&, answers](int tick) {
            if (tick == 2) {
                gEMap[0] = 321;
                plat::PostMessage(gMainWindow, plat::WM_CLOSE, 0, 0);
            }
            if (tick > 2) answers->Tick();
            if (tick >= kGiveUpTick) {
                givenUp_ = true;
                for (intptr_t answer : {plat::IDNO, plat::IDCANCEL, plat::IDOK}) plat::CloseActiveModal(answer);
            }
        });
        testing::internal::CaptureStderr();
        int code = RunProgram(stepper);
        diagnostic_ = testing::internal::GetCapturedStderr();
        return code;
    }
    std::string workmap_ = folder_.File("workmap.cfg");
    std::string diagnostic_;
    bool givenUp_ = false;
};

// Declined: the program ends with a failure, standard error says why, and the old
// file is as it was.
TEST_F(ExitSave, AWorkingCalibrationThatCannotBeSavedIsOfferedElsewhereAndDeclinedEndsWithAFailure) {
    ExitAnswers answers({AnswerBox(plat::IDNO)});
    int code = RunAndClose(&answers);
    EXPECT_EQ(code, EXIT_NOT_SAVED);
    EXPECT_NE(code, 0);
    EXPECT_FALSE(givenUp_);
    EXPECT_EQ(answers.boxes, std::vector<std::string>{kOffer});
    EXPECT_NE(diagnostic_.find("tarnwick: cannot write workmap.cfg: it is read-only\n"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(workmap_), ReadWholeFile(TARNWICK_FIXTURES "/profile/written.crv"));
}

// Accepted: "Save As" opens in the maps folder; a save that fails too says so and
// the offer comes again; a save that succeeds keeps every edit and ends normally.
TEST_F(ExitSave, TheCalibrationSavedElsewhereAtExitKeepsTheEditsAndEndsNormally) {
    std::string tunes = folder_.File("tunes");
    std::filesystem::create_directories(tunes);
    std::string blocked = tunes + "/locked.crv", kept = tunes + "/kept.crv";
    std::ofstream(blocked) << "old";
    std::filesystem::permissions(blocked, std::filesystem::perms(0444));
    plat::FileDialogState shown{};
    auto saveAs = [&](const std::string& path) {
        return [&, path](int kind, const std::string&) {
            if (kind != plat::MODAL_FILE_DIALOG) return false;
            plat::GetActiveFileDialogState(&shown);
            return plat::AcceptActiveFileDialog(path.c_str()) == 1;
        };
    };
    ExitAnswers answers({AnswerBox(plat::IDYES), saveAs(blocked), AnswerBox(plat::IDOK), AnswerBox(plat::IDYES),
                         saveAs(kept)});
    int code = RunAndClose(&answers);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(givenUp_);
    EXPECT_EQ(answers.done, answers.steps.size());
    ASSERT_EQ(answers.boxes.size(), 3u);
    EXPECT_EQ(answers.boxes[0], kOffer);
    EXPECT_EQ(answers.boxes[1], "The calibration was not saved:\ncannot write " + blocked + ": it is read-only");
    EXPECT_EQ(answers.boxes[2], kOffer);
    EXPECT_STREQ(shown.title, "Save As");
    EXPECT_EQ(std::string(shown.folder), tunes) << "the second time, where the first went";
    EXPECT_EQ(ReadWholeFile(blocked), "old");
    ClearCalibration();
    ASSERT_EQ(ReadProfile(kept.c_str()), 1);
    EXPECT_EQ(gEMap[0], 321);
    EXPECT_EQ(gHeader.KNOCKFUEL, 12);
    EXPECT_EQ(ReadWholeFile(workmap_), ReadWholeFile(TARNWICK_FIXTURES "/profile/written.crv"));
}

// The first "Save As" of the exit opens in the maps folder beside the program.
TEST_F(ExitSave, TheExitsSaveAsOpensInTheMapsFolder) {
    plat::FileDialogState shown{};
    ExitAnswers answers({AnswerBox(plat::IDYES), [&](int kind, const std::string&) {
                             if (kind != plat::MODAL_FILE_DIALOG) return false;
                             plat::GetActiveFileDialogState(&shown);
                             return plat::CloseActiveModal(plat::IDCANCEL) == 1;
                         },
                         AnswerBox(plat::IDNO)});
    EXPECT_EQ(RunAndClose(&answers), EXIT_NOT_SAVED) << "cancelled, then declined";
    EXPECT_FALSE(givenUp_);
    std::string programFolder = std::filesystem::path(plat::GetProgramPath()).parent_path().string();
    EXPECT_STREQ(shown.title, "Save As");
    EXPECT_EQ(std::string(shown.folder), programFolder + "/maps");
    EXPECT_STREQ(shown.name, "");
    EXPECT_EQ(answers.boxes, (std::vector<std::string>{kOffer, kOffer}));
}

// A termination signal while the offer waits declines it: the program ends at once.
TEST_F(ExitSave, ASignalWhileTheOfferWaitsDeclinesIt) {
    ExitAnswers answers({[](int kind, const std::string&) {
        if (kind != plat::MODAL_MESSAGE_BOX) return false;
        raise(SIGTERM);
        return true;
    }});
    int code = RunAndClose(&answers);
    EXPECT_EQ(code, EXIT_NOT_SAVED);
    EXPECT_FALSE(givenUp_) << "the signal answered the offer";
    EXPECT_EQ(answers.boxes, std::vector<std::string>{kOffer});
}

// Closed by a termination signal (a closed terminal, a script's kill, a shutdown),
// the program asks nothing when "workmap.cfg" cannot be written: it ends with a
// failure and standard error says why.
TEST_P(ProgramSignal, AWorkingCalibrationThatCannotBeSavedEndsWithAFailureAndAsksNothing) {
    std::string path = folder_.File("workmap.cfg");
    std::filesystem::copy_file(TARNWICK_FIXTURES "/profile/written.crv", path);
    std::filesystem::permissions(path, std::filesystem::perms(0444));
    int modalSeen = plat::MODAL_NONE;
    bool givenUp = false;
    plat::Hwnd stepper = StartStepper([&](int tick) {
        if (tick == 2) raise(GetParam());
        if (tick > 2 && !plat::IsWindow(gMainWindow) && modalSeen == plat::MODAL_NONE)
            modalSeen = plat::GetActiveModalKind();
        if (tick >= kGiveUpTick) {
            givenUp = true;
            for (intptr_t answer : {plat::IDNO, plat::IDCANCEL, plat::IDOK}) plat::CloseActiveModal(answer);
            if (plat::IsWindow(gMainWindow)) plat::PostMessage(gMainWindow, plat::WM_CLOSE, 0, 0);
        }
    });
    testing::internal::CaptureStderr();
    int code = RunProgram(stepper);
    std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, EXIT_NOT_SAVED);
    EXPECT_FALSE(givenUp);
    EXPECT_EQ(modalSeen, plat::MODAL_NONE);
    EXPECT_NE(diagnostic.find("tarnwick: cannot write workmap.cfg: it is read-only\n"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(TARNWICK_FIXTURES "/profile/written.crv"));
}

}  // namespace
