// What the main window of each release holds: its title, its page buttons in order,
// the pages built, the window classes registered and whether the working folders
// exist beside the program. One row per release, indexed by gRelease.
#pragma once

#include "model/release.h"

struct PageButtonRow {
    const char* caption;
    int page;  // the page the button shows (PageNumber)
};

struct WindowRelease {
    const char* title;                 // the title, or with identity the prefix the identity line follows
    int titleTakesIdentity;            // 0: the title stays fixed whatever the link reports
    const PageButtonRow* pageButtons;  // top to bottom
    int pageButtonCount;
    unsigned builtPages;                // bit p: page p is built and can be shown
    const char* const* lackingClasses;  // window classes not registered, ending in nullptr
    int createsFolders;  // 0: no maps, settings, logs or firmware folder; files relative to the current directory
};

const WindowRelease& WindowReleaseNow();

// 1 when page p is built in the running release.
int PageIsBuilt(int page);

// 1 when the window class of that name (compared exactly) is registered in the
// running release.
int ClassIsRegistered(const char* className);
