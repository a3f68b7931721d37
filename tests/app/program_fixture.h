// The fixture of the program tests: the real main window built by CreateMainWindow
// in a temporary current folder, with no serial port unless a test gives one, and
// the program's own loop run for a while.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "app/page_layouts.h"
#include "app/program_entry.h"
#include "model/calibration.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resource_types.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "serial_ports.h"
#include "temp_dir.h"

// Runs the program's loop (accelerators, edit-box keys, dispatch) for a while, and
// for one message at least however late a loaded machine lets it start; the 20-ms
// timer keeps a message coming.
inline void RunProgramLoop(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        plat::Msg msg;
        if (!plat::GetMessage(&msg, nullptr, 0, 0)) break;
        HandleLoopMessage(&msg);
    } while (std::chrono::steady_clock::now() < end);
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        PointSerialPorts({});
    }
    void TearDown() override {
        EndProgram();
        std::filesystem::current_path(previousFolder_);
    }
    // Ends as the program does: the main window destroyed, its loop run until it
    // takes the quit, so that nothing of this test waits in the queue for the next.
    static void EndProgram() {
        if (gMainWindow) plat::DestroyWindow(gMainWindow);
        gMainWindow = nullptr;
        plat::Msg msg;
        while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE) && msg.message != plat::WM_QUIT) {
        }
    }
    // Builds the main window as start-up does; each test runs in a process of its own.
    void StartProgram() {
        ClearCalibration();
        plat::LoadString(&gProgramResources, IDS_MAIN_CLASS, gMainClassName, sizeof gMainClassName);
        RegisterWindowClasses(&gProgramResources);
        ASSERT_EQ(CreateMainWindow(&gProgramResources, plat::SW_SHOW), 1);
    }

    TempDir folder_;
    std::filesystem::path previousFolder_;
};
