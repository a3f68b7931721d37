// The program's start on this platform: the windowing layer first, then WinMain.
#include "app/program_entry.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    plat::StartApplication(argc, argv);
    return WinMain(&gProgramResources, nullptr, "", plat::SW_SHOWDEFAULT);
}
