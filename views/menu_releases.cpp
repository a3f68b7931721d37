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
    // 6.01
    {.mainMenu = IDM_MAIN_MENU,
     .mapMenu = "MAP2MAFLocalMenu",
     .logMenu = "LogLocalMenu",
     .mdlLogMenu = "MAZLogLocalMenu",
     .logFilter = kBothLogs,
     .logOpenRule = LOG_OPEN_BY_EXTENSION},
    // 5.03
    {.mainMenu = IDM_MAIN_MENU,
     .mapMenu = "MAP2MAFLocalMenu",
     .logMenu = "LogLocalMenu503",
     .mdlLogMenu = "MAZLogLocalMenu",
     .logFilter = kBothLogs,
     .logOpenRule = LOG_OPEN_AS_LOG},
    // 4.03
    {.mainMenu = IDM_MAIN_MENU_403,
     .mapMenu = "MAP2MAFLocalMenu",
     .logMenu = "LogLocalMenu403",
     .mdlLogMenu = "MAZLogLocalMenu",
     .logFilter = kOwnLogs,
     .logOpenRule = LOG_OPEN_LOG_NAMES},
    // 3.01
    {.mainMenu = IDM_MAIN_MENU_301,
     .mapMenu = "MAP2MAFLocalMenu301",
     .logMenu = "LogLocalMenu301",
     .mdlLogMenu = "MAZLogLocalMenu",
     .logFilter = kOwnLogs,
     .logOpenRule = LOG_OPEN_LOG_NAMES},
    // 2.06
    {.mainMenu = IDM_MAIN_MENU_301,
     .mapMenu = "MAP2MAFLocalMenu301",
     .logMenu = "LogLocalMenu301",
     .mdlLogMenu = "MAZLogLocalMenu",
     .logFilter = kOwnLogs,
     .logOpenRule = LOG_OPEN_LOG_NAMES},
};

}  // namespace

const MenuRelease& MenuReleaseNow() {
    return kMenuReleases[ReleaseRow()];
}
