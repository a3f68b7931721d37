// The menus each release shows and its open-log dialog: the main menu resource, the
// map editors' and the log viewer's local menus by name, and the log dialog's
// filters with the way it reads the chosen file. One row per release.
#pragma once

#include "model/release.h"
#include "platform/ui/types.h"

// How "Load Log File" reads the chosen path.
enum LogOpenRule {
    LOG_OPEN_BY_EXTENSION,  // ".log" in the path: the log reader; ".mdl": the outside-log reader
    LOG_OPEN_AS_LOG,        // every chosen file goes to the log reader
    LOG_OPEN_LOG_NAMES,     // ".log" in the path: the log reader; nothing else is read
};

struct MenuRelease {
    plat::ResourceId mainMenu;
    const char* mapMenu;  // "MAP2MAFLocalMenu" and its kin
    const char* logMenu;  // for the program's own logs
    const char* mdlLogMenu;
    const char* logFilter;  // the open-log dialog's filter pairs, "description\0pattern\0"...
    LogOpenRule logOpenRule;
};

const MenuRelease& MenuReleaseNow();
