// The setting pages' layout tables; see page_layout.h. Captions are the program's
// own texts, exactly as shown (typos included).
#include "app/page_layout.h"

#include "model/calibration.h"

namespace {

// Each item list ends in nullptr, where CreateControl stops adding items; an EXCHANGE_CHOICE row
// stores the item's position in its list, so "BAR" is stored as 1 and reordering a list changes
// what every stored word means.
const char* const kMapUnitItems[] = {"Volts", "BAR", "PSi", nullptr};
// The shown number is one above the stored index: picking "3" stores 2 and a stored 15 shows "16".
const char* const kMapFilterItems[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                       "13", "14", "15", "16", nullptr};
// A stored 0 selects "Throttle" and a stored 1 selects "MAP".
const char* const kFuelLoadItems[] = {"Throttle", "MAP", nullptr};
// Eleven items, stored as indexes 0 to 10, so "60-2" is 10; kOldPulseItems repeats the first seven
// in the same order so that their indexes agree.
const char* const kPulseItems[] = {"1/2", "1", "2", "3", "4", "6", "8", "16", "32", "64", "60-2", nullptr};
// Index 0 is "Disable", and indexes 1 to 4 name the LS outputs.
const char* const kMethModeItems[] = {"Disable", "LS-1", "LS-2", "LS-3", "LS-4", nullptr};
// Four modes, stored as 0 to 3 in each output's record.
const char* const kOutputModeItems[] = {"Always OFF", "Always On", "By Conditions", "Knock-Light", nullptr};
// These eight names, 0 to 7, are shown through the group's SW_x_NAME word, not through its record.
const char* const kSwitchNameItems[] = {"Water/Meth", "NOS", "Fuel Pump", "Knock-Light", "Rev-Light",
                                        "Cooling fan", "VANOS", "noname", nullptr};
// The BOOSTEDIT page's solenoid list; its row has no exchange, so the choice is never stored.
const char* const kSolenoidItems[] = {"20Hz", "24Hz", "31Hz", "40Hz", nullptr};
// Releases 3.01 and 2.06: the first seven choices, held and sent as in 6.01.
const char* const kOldPulseItems[] = {"1/2", "1", "2", "3", "4", "6", "8", nullptr};
// Release 4.03's sensor mode lists.
const char* const kSensorModeItems[] = {"Stock", "External", nullptr};

// The releases a row exists in.
constexpr unsigned R601 = ReleaseBit(RELEASE_601), R503 = ReleaseBit(RELEASE_503), R403 = ReleaseBit(RELEASE_403),
                   R301 = ReleaseBit(RELEASE_301), R206 = ReleaseBit(RELEASE_206);
// Each constant is a bit mask over releases and is matched by RowInRelease against
// ReleaseBit(ReleaseRow()); SINCE_503 holds the 6.01 and 5.03 bits.
constexpr unsigned SINCE_503 = R601 | R503;  // the two sensor check boxes, "Additional fuel %"
// SINCE_503 plus 4.03, so three bits.
constexpr unsigned SINCE_403 = SINCE_503 | R403;
// Only 3.01 and 2.06, so no bit is shared with SINCE_403 and at most one of a SINCE_403/BEFORE_403
// pair of rows gets a window.
constexpr unsigned BEFORE_403 = R301 | R206;

// Returns a copy of the row with its release mask replaced, overriding the ALL_RELEASES default;
// this lets several rows take the same place for different releases, as the three rows at y 280 on
// page 1 do.
constexpr PageControl Only(PageControl row, unsigned releases) {
    row.releases = releases;
    return row;
}

// Members left out of the brace list take their defaults: no items, EXCHANGE_NONE, WORD_HEADER,
// word 0 and every release, so a group exchanges nothing.
constexpr PageControl Group(const char* caption, int x, int y, int w, int h) {
    return {PAGE_GROUP, caption, x, y, w, h};
}
// Labels are 180 by 20 unless the row gives a size, and like groups they exchange nothing.
constexpr PageControl Label(const char* text, int x, int y, int w = 180, int h = 20) {
    return {PAGE_LABEL, text, x, y, w, h};
}
// The text is nullptr, but CreateControl gives a blank an empty string, so the field stays empty.
constexpr PageControl Blank(int x, int y, int w, int h) {
    return {PAGE_BLANK, nullptr, x, y, w, h};
}
// Always a settings-block word; switch records use RecordCheck, which keeps the WORD_SWITCH_RECORD
// base.
constexpr PageControl Check(const char* text, int x, int y, int word, int w = 200, int h = 20) {
    return {PAGE_CHECK, text, x, y, w, h, nullptr, EXCHANGE_CHECK, WORD_HEADER, word};
}
// The format matters only for EXCHANGE_HUNDREDTHS; other exchanges leave it nullptr.
constexpr PageControl Edit(int x, int y, int w, int h, SettingExchange exchange, int word,
                           const char* format = nullptr) {
    return {PAGE_EDIT, nullptr, x, y, w, h, nullptr, exchange, WORD_HEADER, word, format};
}
// The row's height is the height of the opened list, so a value such as 400 does not take up that
// much of the page when the list is closed.
constexpr PageControl Choice(int x, int y, int w, int h, const char* const* items, int word) {
    return {PAGE_CHOICE, nullptr, x, y, w, h, items, EXCHANGE_CHOICE, WORD_HEADER, word};
}

// W(x) is short for HEADER_WORD(x) and is used only in the header-based rows below.
#define W(field) HEADER_WORD(field)

// Page 1: the left column's groups, then the right column's, rows top to bottom.
const PageControl kParametersRows[] = {
    Blank(2, 11, 800, 667),
    Group("MAP Settings", 20, 20, 280, 220),
    Check("Enable MAF emulation", 40, 40, W(EMULATE_MAF)),
    Label("Mapping lo-limit, Bar", 40, 66),
    Edit(220, 66, 60, 20, EXCHANGE_HUNDREDTHS, W(MAP_BAR_LO), "%1.2f"),
    Label("Mapping hi-limit, Bar", 40, 94),
    Edit(220, 94, 60, 20, EXCHANGE_HUNDREDTHS, W(MAP_BAR_HI), "%1.2f"),
    Label("MAP Display Untis", 40, 122),
    Choice(200, 122, 80, 100, kMapUnitItems, W(MAP_UNITS)),
    Label("MAP  0.0 Bar Voltage ", 40, 152),
    Edit(220, 152, 60, 20, EXCHANGE_VOLTS, W(MAP_00V)),
    Label("MAP -0.5 Bar Voltage ", 40, 180),
    Edit(220, 180, 60, 20, EXCHANGE_VOLTS, W(MAP_05V)),
    Label("MAP Filter", 40, 208),
    Choice(200, 208, 80, 400, kMapFilterItems, W(MAP_FILTER)),

    Group("Settings", 20, 260, 280, 192),
    Only(Check("External Temp.Sensor", 40, 280, W(EXTERNALTS)), SINCE_503),
    Only(Label("IAT Sensor mode", 30, 280), R403),
    Only(Choice(190, 278, 90, 100, kSensorModeItems, W(EXTERNALTS)), R403),
    Only(Check("Enable Temp.Correction", 40, 280, W(EXTERNALTS)), BEFORE_403),
    Label("Fuel corr. load", 30, 306),
    Choice(190, 306, 90, 150, kFuelLoadItems, W(FLM_LOAD)),
    Label("Pulses per revolution", 30, 336),
    Only(Choice(190, 336, 90, 250, kPulseItems, W(REV_DIV)), SINCE_403),
    {.kind = PAGE_CHOICE,
     .text = nullptr,
     .x = 190,
     .y = 336,
     .width = 90,
     .height = 250,
     .items = kOldPulseItems,
     .exchange = EXCHANGE_CHOICE,
     .word = W(REV_DIV),
     .releases = BEFORE_403},
    Label("Speed Hz/100kmh", 30, 366),
    Edit(190, 366, 90, 20, EXCHANGE_INTEGER, W(SPD_DIV)),
    Label("AFR@0.0V", 30, 394),
    Edit(190, 394, 90, 20, EXCHANGE_HUNDREDTHS, W(AFR_0V), "%2.2f"),
    Label("AFR@5.0V", 30, 422),
    Edit(190, 422, 90, 20, EXCHANGE_HUNDREDTHS, W(AFR_5V), "%2.2f"),

    Group("O2 Feedback", 20, 474, 280, 160),
    Check("Enable O2 Feedback", 40, 494, W(O2FB)),
    Label("O2FB Target, AFR", 40, 520),
    Edit(220, 520, 60, 20, EXCHANGE_HUNDREDTHS, W(O2FB_Target), "%2.1f"),
    Label("O2FB Max Load, Bar", 40, 548),
    Edit(220, 548, 60, 20, EXCHANGE_HUNDREDTHS, W(O2FB_MaxLoad), "%1.2f"),
    Label("O2FB Gain (1..5)", 40, 576),
    Edit(220, 576, 60, 20, EXCHANGE_INTEGER, W(O2FB_Gain)),
    Label("O2FB Max Correction %", 40, 604),
    Edit(220, 604, 60, 20, EXCHANGE_INTEGER, W(O2FB_MaxCorr)),

    // Right column: fields stand 2 pixels above their label, except at y 480 and 510.
    // Releases 3.01 and 2.06 show each volt setting on a row of its own: the MAF group
    // grows into the gap above the throttle group, whose rows close up to 26 pixels.
    Only(Group("MAF Settings", 340, 20, 280, 80), SINCE_403),
    Only(Group("MAF Settings", 340, 20, 280, 94), BEFORE_403),
    Check("Invert MAF Voltage", 360, 40, W(MAF_INVERT)),
    Only(Label("MAF min/max Volts", 360, 72), SINCE_403),
    Only(Edit(500, 70, 45, 22, EXCHANGE_VOLTS, W(MAF_LO)), SINCE_403),
    Only(Edit(555, 70, 45, 22, EXCHANGE_VOLTS, W(MAF_HI)), SINCE_403),
    Only(Label("Zero flow volts", 360, 64), BEFORE_403),
    Only(Edit(540, 62, 60, 22, EXCHANGE_VOLTS, W(MAF_LO)), BEFORE_403),
    Only(Label("Maximum flow volts", 360, 88), BEFORE_403),
    Only(Edit(540, 86, 60, 22, EXCHANGE_VOLTS, W(MAF_HI)), BEFORE_403),

    Group("Throttle Settings", 340, 120, 280, 230),
    Check("Invert TPS Voltage", 360, 142, W(TPS_INVERT)),
    Check("Enable Accel.FuelPump", 360, 170, W(ACC_ENABLE)),
    Only(Label("TPS min/max Volts", 360, 202), SINCE_403),
    Only(Edit(500, 200, 45, 21, EXCHANGE_VOLTS, W(THROTTLE_LO)), SINCE_403),
    Only(Edit(555, 200, 45, 21, EXCHANGE_VOLTS, W(THROTTLE_HI)), SINCE_403),
    Only(Label("Accel/Decel factor", 360, 232), SINCE_403),
    Only(Edit(500, 230, 45, 22, EXCHANGE_INTEGER, W(ACC_FACTOR)), SINCE_403),
    Only(Edit(555, 230, 45, 22, EXCHANGE_INTEGER, W(ACC_DFACTOR)), SINCE_403),
    Only(Label("Accel decay", 360, 262), SINCE_403),
    Only(Edit(540, 260, 60, 22, EXCHANGE_INTEGER, W(ACC_DECAY)), SINCE_403),
    Only(Label("Accel treshold", 360, 292), SINCE_403),
    Only(Edit(540, 290, 60, 22, EXCHANGE_INTEGER, W(ACC_TRESHOLD)), SINCE_403),
    Only(Label("Accel max correction", 360, 322), SINCE_403),
    Only(Edit(540, 320, 60, 22, EXCHANGE_INTEGER, W(ACC_MAX)), SINCE_403),
    Only(Label("Throttle min, volts", 360, 198), BEFORE_403),
    Only(Edit(540, 196, 60, 22, EXCHANGE_VOLTS, W(THROTTLE_LO)), BEFORE_403),
    Only(Label("Throttle max, volts", 360, 224), BEFORE_403),
    Only(Edit(540, 222, 60, 22, EXCHANGE_VOLTS, W(THROTTLE_HI)), BEFORE_403),
    Only(Label("Accel responce factor", 360, 250), BEFORE_403),
    Only(Edit(540, 248, 60, 22, EXCHANGE_INTEGER, W(ACC_FACTOR)), BEFORE_403),
    Only(Label("Accel decay", 360, 276), BEFORE_403),
    Only(Edit(540, 274, 60, 22, EXCHANGE_INTEGER, W(ACC_DECAY)), BEFORE_403),
    Only(Label("Accel treshold", 360, 302), BEFORE_403),
    Only(Edit(540, 300, 60, 22, EXCHANGE_INTEGER, W(ACC_TRESHOLD)), BEFORE_403),
    Only(Label("Accel max correction", 360, 328), BEFORE_403),
    Only(Edit(540, 326, 60, 22, EXCHANGE_INTEGER, W(ACC_MAX)), BEFORE_403),

    Group("2Step Rev Limit", 340, 370, 280, 170),
    Check("Enable 2Step Rev Lmit", 360, 390, W(REV2x)),
    Label("2Step Fuel Cut RPM", 360, 422),
    Edit(540, 420, 60, 22, EXCHANGE_INTEGER, W(REV2x_RPMON)),
    Label("2Step Off Throttle %", 360, 452),
    Edit(540, 450, 60, 22, EXCHANGE_THROTTLE_PERCENT, W(REV2x_OFFTHROTTLE)),
    Label("2Step Off Speed", 360, 480),
    Edit(540, 480, 60, 22, EXCHANGE_INTEGER, W(REV2x_OFFSPEED)),
    Only(Label("2Step Fuel correction %", 360, 510), ALL_RELEASES & ~R206),
    Only(Edit(540, 510, 60, 22, EXCHANGE_INTEGER, W(REV2x_FUELCORR)), ALL_RELEASES & ~R206),

    // Release 4.03 chooses the knock sensor from a list; 3.01 and 2.06 have neither
    // the sensor choice nor the enrichment, so not their group either.
    Only(Group("Knock Enrichment", 340, 560, 280, 80), SINCE_403),
    Only(Check("External Knock Sensor", 360, 580, W(EXTERNALKS), 240, 20), SINCE_503),
    Only(Label("Knock Sensor mode", 360, 580, 160), R403),
    Only(Choice(520, 578, 80, 100, kSensorModeItems, W(EXTERNALKS)), R403),
    Only(Label("Additional fuel %", 360, 612), SINCE_503),
    Only(Edit(540, 610, 60, 22, EXCHANGE_INTEGER, W(KNOCKFUEL)), SINCE_503),
    Only(Label("On-Knock Enrichment %", 360, 612), R403),
    Only(Edit(540, 610, 60, 22, EXCHANGE_INTEGER, W(KNOCKFUEL)), R403),
};

// Page 7: the settings above the METHEDIT grid (the builder creates the grid after
// the blank field, before the group).
const PageControl kMethRows[] = {
    Blank(2, 11, 800, 210),
    Group("Correction Settings", 20, 20, 280, 170),
    Label("Correction Linked to", 40, 42, 200, 20),
    Choice(202, 39, 80, 400, kMethModeItems, W(METH_MODE)),
    Label("Mapping lo-limit, Bar", 40, 70),
    Edit(220, 70, 60, 20, EXCHANGE_HUNDREDTHS, W(METH_BAR_LO), "%1.2f"),
    Label("Mapping hi-limit, Bar", 40, 98),
    Edit(220, 98, 60, 20, EXCHANGE_HUNDREDTHS, W(METH_BAR_HI), "%1.2f"),
    Label("Fade In (1/100sec)", 40, 126),
    Edit(220, 126, 60, 20, EXCHANGE_INTEGER, W(METH_FADE_IN)),
    Label("Fade Out (1/100sec)", 40, 154),
    Edit(220, 154, 60, 20, EXCHANGE_INTEGER, W(METH_FADE_OUT)),
};

// Turns a field's byte offset in SwitchOutput into a word index by halving it, so a field at byte
// 6 is word 3; this assumes the fields start on 2-byte words.
#define REC(field) static_cast<int>(offsetof(SwitchOutput, field) / 2)

// A fixed 100 by 20 check box whose word counts from the start of the group's own SwitchOutput
// record, so one table can serve all four outputs.
constexpr PageControl RecordCheck(const char* text, int x, int y, int word) {
    return {PAGE_CHECK, text, x, y, 100, 20, nullptr, EXCHANGE_CHECK, WORD_SWITCH_RECORD, word};
}
// Record edits are always 60 by 22; the format is passed on only for the hundredths rows, the two
// MAP limits.
constexpr PageControl RecordEdit(int x, int y, SettingExchange exchange, int word, const char* format = nullptr) {
    return {PAGE_EDIT, nullptr, x, y, 60, 22, nullptr, exchange, WORD_SWITCH_RECORD, word, format};
}

// Page 8: one switched output's group, relative to the group's corner; each
// condition row is 30 pixels below the one before.
const PageControl kSwitchRows[] = {
    Label("Output mode", 20, 32),
    {.kind = PAGE_CHOICE,
     .text = nullptr,
     .x = 120,
     .y = 30,
     .width = 140,
     .height = 160,
     .items = kOutputModeItems,
     .exchange = EXCHANGE_CHOICE,
     .base = WORD_SWITCH_RECORD,
     .word = REC(MODE)},
    Only(Label("Switch Name", 20, 64), ALL_RELEASES & ~R403),
    {.kind = PAGE_CHOICE,
     .text = nullptr,
     .x = 120,
     .y = 62,
     .width = 140,
     .height = 160,
     .items = kSwitchNameItems,
     .exchange = EXCHANGE_CHOICE,
     .base = WORD_SWITCH_NAME,
     .word = 0,
     .releases = ALL_RELEASES & ~R403},
    RecordCheck("RPM", 20, 102, REC(RPM)),
    RecordEdit(130, 100, EXCHANGE_INTEGER, REC(RPM1)),
    RecordEdit(200, 100, EXCHANGE_INTEGER, REC(RPM2)),
    RecordCheck("Speed(km/h)", 20, 132, REC(SPD)),
    RecordEdit(130, 130, EXCHANGE_INTEGER, REC(SPD1)),
    RecordEdit(200, 130, EXCHANGE_INTEGER, REC(SPD2)),
    RecordCheck("MAP(Bar)", 20, 162, REC(MAP)),
    RecordEdit(130, 160, EXCHANGE_HUNDREDTHS, REC(MAP1), "%1.2f"),
    RecordEdit(200, 160, EXCHANGE_HUNDREDTHS, REC(MAP2), "%1.2f"),
    RecordCheck("Throttle(%)", 20, 192, REC(THR)),
    RecordEdit(130, 190, EXCHANGE_INTEGER, REC(THR1)),
    RecordEdit(200, 190, EXCHANGE_INTEGER, REC(THR2)),
    RecordCheck("IAT(C)", 20, 222, REC(IAT)),
    RecordEdit(130, 220, EXCHANGE_INTEGER, REC(IAT1)),
    RecordEdit(200, 220, EXCHANGE_INTEGER, REC(IAT2)),
};

// Gets EXCHANGE_NONE and word 0 by default, so the setting pages never fill or read these fields.
constexpr PageControl EmptyEdit(int x, int y) {
    return {PAGE_EDIT, nullptr, x, y, 60, 20};
}

// Page 9: the "Settings" group above the BOOSTEDIT grid; its controls exchange
// nothing with the model. The six "Gear %d" groups follow from the builder.
const PageControl kBoostRows[] = {
    Blank(2, 11, 800, 210),
    Group("Settings", 20, 20, 190, 140),
    Label("Min Duty", 40, 42, 100, 20),
    EmptyEdit(130, 42),
    Label("Max Duty", 40, 70, 100, 20),
    EmptyEdit(130, 70),
    Label("Start Boost", 40, 98, 100, 20),
    EmptyEdit(130, 98),
    Label("Solenoid", 40, 128, 100, 20),
    {.kind = PAGE_CHOICE, .text = nullptr, .x = 110, .y = 125, .width = 80, .height = 400, .items = kSolenoidItems},
};

// Takes the array by reference, so the row count comes from the array itself and cannot drift away
// from it when rows are added.
template <int N>
constexpr PageTable TableOf(const PageControl (&rows)[N]) {
    // PageControls keeps a handle for each row index, so a table longer than MAX_PAGE_ROWS must
    // fail to compile here rather than write past its handles.
    static_assert(N <= MAX_PAGE_ROWS, "a page's handles hold one per row");
    return {rows, N};
}

}  // namespace

// The extern declarations in page_layout.h, included above, give these namespace-scope consts
// external linkage; without them each one would stay private to this file.
const PageTable kParametersPage = TableOf(kParametersRows);
const PageTable kMethSettingsPage = TableOf(kMethRows);
const PageTable kSwitchGroup = TableOf(kSwitchRows);
const PageTable kBoostSettingsPage = TableOf(kBoostRows);

namespace {

// A two by two grid with corners 300 apart across and 280 down; at 280 by 260 each, the groups
// leave 20-pixel gaps.
const SwitchGroupPlace kSwitchGroups[SWITCH_GROUP_COUNT] = {
    {.caption = "Switch output A", .x = 20, .y = 20},
    {.caption = "Switch output B", .x = 320, .y = 20},
    {.caption = "Switch output C", .x = 20, .y = 300},
    {.caption = "Switch output D", .x = 320, .y = 300},
};

// Release 2.06 drives only outputs A and B, under captions of its own.
const SwitchGroupPlace kSwitchableGroups[] = {
    {.caption = "Switchable output A", .x = 20, .y = 20},
    {.caption = "Switchable output B", .x = 320, .y = 20},
};

// Indexed by ReleaseRow(), so the entries must follow the order of the Release enum, as the
// trailing comments show; each release before 2.06 shares the four-group set.
const SwitchGroupSet kSwitchGroupSets[RELEASE_COUNT] = {
    {.groups = kSwitchGroups, .count = SWITCH_GROUP_COUNT},               // 6.01
    {.groups = kSwitchGroups, .count = SWITCH_GROUP_COUNT},               // 5.03
    {.groups = kSwitchGroups, .count = SWITCH_GROUP_COUNT},               // 4.03
    {.groups = kSwitchGroups, .count = SWITCH_GROUP_COUNT},               // 3.01
    {.groups = kSwitchableGroups, .count = RowCount(kSwitchableGroups)},  // 2.06
};

}  // namespace

// Because page_layout.h says ReleaseRow reads a release out of range as 6.01, such a release gets
// all four groups.
const SwitchGroupSet& SwitchGroupsNow() {
    return kSwitchGroupSets[ReleaseRow()];
}
