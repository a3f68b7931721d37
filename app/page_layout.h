// The layout of the setting pages as tables: every group box, label, blank field,
// check box, edit field and choice list with its caption, items, position and the
// settings word it shows. The page builder creates the windows from these rows in
// order, and the setting pages fill and apply the controls by the same rows.
#pragma once

#include "model/release.h"

enum PageControlKind {
    PAGE_GROUP,   // group box with a caption
    PAGE_LABEL,   // left-aligned static text
    PAGE_BLANK,   // static text field without text: a plain background
    PAGE_CHECK,   // automatic check box
    PAGE_EDIT,    // one-line edit field, no horizontal scrolling
    PAGE_CHOICE,  // drop-down list; the height is that of the opened list
};

// How a control exchanges its value with the settings word it shows.
enum SettingExchange {
    EXCHANGE_NONE,
    EXCHANGE_CHECK,             // ticked when the word is above 0; stores 1 or 0
    EXCHANGE_CHOICE,            // the item of that index; stores the index or -1
    EXCHANGE_INTEGER,           // "%d"; stores the leading integer
    EXCHANGE_HUNDREDTHS,        // word x 0.01 in the row's format; stores x 100, rounded
    EXCHANGE_VOLTS,             // FormatVolts; stores VoltsToRaw
    EXCHANGE_THROTTLE_PERCENT,  // percent between THROTTLE_LO and THROTTLE_HI
};

// Which word a row's `word` names.
enum WordBase {
    WORD_HEADER,          // a word of the settings block
    WORD_SWITCH_RECORD,   // a word offset inside the group's SwitchOutput record
    WORD_SWITCH_NAME,     // the group's SW_x_NAME word
};

constexpr unsigned ReleaseBit(Release release) {
    return 1u << release;
}
constexpr unsigned ALL_RELEASES = (1u << RELEASE_COUNT) - 1;

struct PageControl {
    PageControlKind kind;
    const char* text;  // caption; nullptr for none
    int x, y, width, height;
    const char* const* items = nullptr;  // choice items, ending in nullptr
    SettingExchange exchange = EXCHANGE_NONE;
    WordBase base = WORD_HEADER;
    int word = 0;
    const char* format = nullptr;  // for hundredths
    unsigned releases = ALL_RELEASES;  // bit r: the row exists in release r
};

// 1 when the row has a control in the running release (6.01 for a release out of
// range, as every release table reads).
inline bool RowInRelease(const PageControl& row) {
    return (row.releases & ReleaseBit(ReleaseRow())) != 0;
}

// The most rows a table holds, every release's rows together.
constexpr int MAX_PAGE_ROWS = 128;

struct PageTable {
    const PageControl* rows;
    int count;
};

// Page 1 "Parameters", page 7's settings above its grid, page 8's group of one
// switched output (positions relative to the group's corner), page 9's settings.
extern const PageTable kParametersPage;
extern const PageTable kMethSettingsPage;
extern const PageTable kSwitchGroup;
extern const PageTable kBoostSettingsPage;

// A switched-output group of page 8: caption and corner.
struct SwitchGroupPlace {
    const char* caption;
    int x, y;
};
constexpr int SWITCH_GROUP_COUNT = 4;
// The groups the LS page shows in the running release, outputs A .. D or A and B,
// group k holding output k.
struct SwitchGroupSet {
    const SwitchGroupPlace* groups;
    int count;
};
const SwitchGroupSet& SwitchGroupsNow();
constexpr int SWITCH_GROUP_WIDTH = 280;
constexpr int SWITCH_GROUP_HEIGHT = 260;
