// The About dialog and the string resources.
#include <iterator>

#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace {

// Positions in dialog units (2 pixels each way): the icon at the top left, the
// version text to its right, the default OK button at the top right.
const plat::DialogItem kAboutItems[] = {
    {"STATIC", "", plat::SS_ICON, 7, 7, 20, 20, 0, IDI_LARGE_ICON},
    {"STATIC", "Tarnwick Version 1.0", plat::SS_LEFT, 40, 12, 119, 10, 0, 0},
    {"BUTTON", "OK", plat::BS_DEFPUSHBUTTON, 173, 7, 50, 14, static_cast<int>(plat::IDOK), 0},
};

}  // namespace

const plat::DialogResource kDialogResources[] = {
    {IDD_ABOUT, "About", 230, 75, kAboutItems, static_cast<int>(std::size(kAboutItems))},
};
const int kDialogResourceCount = static_cast<int>(std::size(kDialogResources));

const plat::StringResource kStringResources[] = {
    {IDS_PROGRAM_NAME, "Tarnwick"},
    {IDS_MAIN_CLASS, "TARNWICK"},
};
const int kStringResourceCount = static_cast<int>(std::size(kStringResources));
