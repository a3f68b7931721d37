// The menus of each release; see menu_releases.h. The resources themselves are in
// resources/menus.cpp.
#include "views/menu_releases.h"

#include "resources/command_ids.h"

namespace {

constexpr const char* kBothLogs = "Corvane Data Log [*.log]\0*.log\0Mazda Data Log [*.mdl]\0*.mdl\0";
constexpr const char* kOwnLogs = "Corvane Data Log [*.log]\0*.log\0";

// Release 5.03 offers the outside logs in its dialog but reads every file it is
// given as a log text file. The dialogs of 4.03 and before offer only their own
// logs and read a path holding ".log" as release 6.01 does; they know no outside logs.
const MenuRelease kMenuReleases[RELEASE_COUNT] = {
    {IDM_MAIN_MENU, "MAP2MAFLocalMenu", "LogLocalMenu", "MAZLogLocalMenu", kBothLogs, LOG_OPEN_BY_EXTENSION},
    {IDM_MAIN_MENU, "MAP2MAFLocalMenu", "LogLocalMenu503", "MAZLogLocalMenu", kBothLogs, LOG_OPEN_AS_LOG},
    {IDM_MAIN_MENU_403, "MAP2MAFLocalMenu", "LogLocalMenu403", "MAZLogLocalMenu", kOwnLogs, LOG_OPEN_LOG_NAMES},
    {IDM_MAIN_MENU_301, "MAP2MAFLocalMenu301", "LogLocalMenu301", "MAZLogLocalMenu", kOwnLogs, LOG_OPEN_LOG_NAMES},
    {IDM_MAIN_MENU_301, "MAP2MAFLocalMenu301", "LogLocalMenu301", "MAZLogLocalMenu", kOwnLogs, LOG_OPEN_LOG_NAMES},
};

}  // namespace

const MenuRelease& MenuReleaseNow() {
    return kMenuReleases[ReleaseRow()];
}
