// The program's start on this platform: the release this executable was built as,
// the windowing layer, then WinMain.
#include "app/program_entry.h"
#include "model/release.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "resources/resources.h"

#ifndef TARNWICK_RELEASE
#define TARNWICK_RELEASE RELEASE_601
#endif

int main(int argc, char** argv) {
    gRelease = TARNWICK_RELEASE;
    plat::StartApplication(argc, argv);
    return WinMain(&gProgramResources, nullptr, "", plat::SW_SHOWDEFAULT);
}
