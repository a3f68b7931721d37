// The menu bar and the three local menus of release 6.01, and those of the earlier
// releases where they differ.
#include <iterator>

#include "resources/command_ids.h"
#include "resources/resources.h"

using plat::MENU_END;
using plat::MENU_ITEM;
using plat::MENU_POPUP;
using plat::MENU_SEPARATOR;
using plat::MenuEntry;

namespace {

// Menus are flat arrays: a MENU_POPUP entry opens a popup with its text, the entries after it fill
// that popup, and MENU_END closes it, so each popup needs its own MENU_END. Popups and separators
// carry 0 as their command. The text after a tab is only shown; keys are bound in
// accelerators.cpp, which is why "Ctrl-S" appears here with no table entry behind it. Here File
// and Tools hold 11 entries each and Help 3, counting their popup and end entries, which gives 25.
const MenuEntry kMainMenu[] = {
    {MENU_POPUP, "&File", 0},
    {MENU_ITEM, "Open calibration...\tCtrl-O", ID_OPEN_CALIBRATION},
    {MENU_ITEM, "Load partial settings...", ID_LOAD_PARTIAL_SETTINGS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Save\tCtrl-S", ID_SAVE},
    {MENU_ITEM, "Save As...", ID_SAVE_AS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Update Firmware...", ID_UPDATE_FIRMWARE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "E&xit", ID_EXIT},
    {MENU_END, nullptr, 0},
    {MENU_POPUP, "Tools", 0},
    {MENU_ITEM, "Start Log record\tF7", ID_START_LOG_RECORD},
    {MENU_ITEM, "Start Record Pass\tF8", ID_START_RECORD_PASS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Load Log File\tCtrl-L", ID_LOAD_LOG_FILE},
    {MENU_ITEM, "Save Log As...", ID_SAVE_LOG_AS},
    {MENU_ITEM, "Crop Log File\tCtrl-Shift-C", ID_CROP_LOG_FILE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Replicate Fuel Correction Map\tCtrl-R", ID_REPLICATE_FUEL_MAP},
    {MENU_ITEM, "Calibrate Knock by Log", ID_CALIBRATE_KNOCK_BY_LOG},
    {MENU_END, nullptr, 0},
    {MENU_POPUP, "&Help", 0},
    {MENU_ITEM, "&About ...", ID_ABOUT},
    {MENU_END, nullptr, 0},
};

// Release 4.03: no "Save Log As..."; "Calibrate Knock by Log" after a separator.
const MenuEntry kMainMenu403[] = {
    {MENU_POPUP, "&File", 0},
    {MENU_ITEM, "Open calibration...\tCtrl-O", ID_OPEN_CALIBRATION},
    {MENU_ITEM, "Load partial settings...", ID_LOAD_PARTIAL_SETTINGS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Save\tCtrl-S", ID_SAVE},
    {MENU_ITEM, "Save As...", ID_SAVE_AS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Update Firmware...", ID_UPDATE_FIRMWARE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "E&xit", ID_EXIT},
    {MENU_END, nullptr, 0},
    {MENU_POPUP, "Tools", 0},
    {MENU_ITEM, "Start Log record\tF7", ID_START_LOG_RECORD},
    {MENU_ITEM, "Start Record Pass\tF8", ID_START_RECORD_PASS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Load Log File\tCtrl-L", ID_LOAD_LOG_FILE},
    {MENU_ITEM, "Crop Log File\tCtrl-Shift-C", ID_CROP_LOG_FILE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Replicate Fuel Correction Map\tCtrl-R", ID_REPLICATE_FUEL_MAP},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Calibrate Knock by Log", ID_CALIBRATE_KNOCK_BY_LOG},
    {MENU_END, nullptr, 0},
    {MENU_POPUP, "&Help", 0},
    {MENU_ITEM, "&About ...", ID_ABOUT},
    {MENU_END, nullptr, 0},
};

// Releases 3.01 and 2.06: "Upload maps" and "Download maps" after "Save As...";
// neither "Save Log As..." nor "Calibrate Knock by Log".
const MenuEntry kMainMenu301[] = {
    {MENU_POPUP, "&File", 0},
    {MENU_ITEM, "Open calibration...\tCtrl-O", ID_OPEN_CALIBRATION},
    {MENU_ITEM, "Load partial settings...", ID_LOAD_PARTIAL_SETTINGS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Save\tCtrl-S", ID_SAVE},
    {MENU_ITEM, "Save As...", ID_SAVE_AS},
    {MENU_ITEM, "Upload maps", ID_UPLOAD_MAPS},
    {MENU_ITEM, "Download maps", ID_DOWNLOAD_MAPS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Update Firmware...", ID_UPDATE_FIRMWARE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "E&xit", ID_EXIT},
    {MENU_END, nullptr, 0},
    {MENU_POPUP, "Tools", 0},
    {MENU_ITEM, "Start Log record\tF7", ID_START_LOG_RECORD},
    {MENU_ITEM, "Start Record Pass\tF8", ID_START_RECORD_PASS},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Load Log File\tCtrl-L", ID_LOAD_LOG_FILE},
    {MENU_ITEM, "Crop Log File\tCtrl-Shift-C", ID_CROP_LOG_FILE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Replicate Fuel Correction Map\tCtrl-R", ID_REPLICATE_FUEL_MAP},
    {MENU_END, nullptr, 0},
    {MENU_POPUP, "&Help", 0},
    {MENU_ITEM, "&About ...", ID_ABOUT},
    {MENU_END, nullptr, 0},
};

// One "Node" popup; "Rest all map data" sends ID_RESET_MAP_DATA, which no key reaches, while the
// three items above it show hints for keys that the editor table does bind.
const MenuEntry kMapMenu[] = {
    {MENU_POPUP, "Node", 0},
    {MENU_ITEM, "Interpolate\tI", ID_INTERPOLATE},
    {MENU_ITEM, "Smooth MAP\tCtrl-Shift-M", ID_SMOOTH_MAP},
    {MENU_ITEM, "Exterpolate boost up\tCtrl-Shift-X", ID_EXTRAPOLATE_BOOST_UP},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Rest all map data", ID_RESET_MAP_DATA},
    {MENU_END, nullptr, 0},
};

// Items are grouped by separators and ordered for display rather than by id: "FUEL correction"
// (32837) comes third, between BOOST (32819) and MAF In (32820). Each item sends its channel id
// from command_ids.h, and the separators split the list into four groups.
const MenuEntry kLogMenu[] = {
    {MENU_POPUP, "Node", 0},
    {MENU_ITEM, "RPM", ID_CHANNEL_RPM},
    {MENU_ITEM, "BOOST", ID_CHANNEL_BOOST},
    {MENU_ITEM, "FUEL correction", ID_CHANNEL_FUEL_CORR},
    {MENU_ITEM, "MAF In", ID_CHANNEL_MAF_IN},
    {MENU_ITEM, "MAFOut", ID_CHANNEL_MAF_OUT},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Throttle", ID_CHANNEL_THROTTLE},
    {MENU_ITEM, "Temperature", ID_CHANNEL_TEMPERATURE},
    {MENU_ITEM, "AFR", ID_CHANNEL_AFR},
    {MENU_ITEM, "Speed", ID_CHANNEL_SPEED},
    {MENU_ITEM, "Inj.Duty", ID_CHANNEL_INJ_DUTY},
    {MENU_ITEM, "Inj.Pulse", ID_CHANNEL_INJ_PULSE},
    {MENU_ITEM, "WG.Duty", ID_CHANNEL_WG_DUTY},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "RPM/Speed", ID_CHANNEL_RPM_PER_SPEED},
    {MENU_ITEM, "Knock", ID_CHANNEL_KNOCK},
    {MENU_ITEM, "LS Switches", ID_CHANNEL_LS_SWITCHES},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "ECU: LOAD", ID_CHANNEL_ECU_LOAD},
    {MENU_ITEM, "ECU: IGNITION", ID_CHANNEL_ECU_IGNITION},
    {MENU_END, nullptr, 0},
};

// Releases 3.01 and 2.06: "Scale" at the top; it is shown and does nothing.
const MenuEntry kMapMenu301[] = {
    {MENU_POPUP, "Node", 0},
    {MENU_ITEM, "Scale", ID_SCALE_MAP},
    {MENU_ITEM, "Interpolate\tI", ID_INTERPOLATE},
    {MENU_ITEM, "Smooth MAP\tCtrl-Shift-M", ID_SMOOTH_MAP},
    {MENU_ITEM, "Exterpolate boost up\tCtrl-Shift-X", ID_EXTRAPOLATE_BOOST_UP},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Rest all map data", ID_RESET_MAP_DATA},
    {MENU_END, nullptr, 0},
};

// Release 5.03: as 6.01 without "WG.Duty".
const MenuEntry kLogMenu503[] = {
    {MENU_POPUP, "Node", 0},
    {MENU_ITEM, "RPM", ID_CHANNEL_RPM},
    {MENU_ITEM, "BOOST", ID_CHANNEL_BOOST},
    {MENU_ITEM, "FUEL correction", ID_CHANNEL_FUEL_CORR},
    {MENU_ITEM, "MAF In", ID_CHANNEL_MAF_IN},
    {MENU_ITEM, "MAFOut", ID_CHANNEL_MAF_OUT},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Throttle", ID_CHANNEL_THROTTLE},
    {MENU_ITEM, "Temperature", ID_CHANNEL_TEMPERATURE},
    {MENU_ITEM, "AFR", ID_CHANNEL_AFR},
    {MENU_ITEM, "Speed", ID_CHANNEL_SPEED},
    {MENU_ITEM, "Inj.Duty", ID_CHANNEL_INJ_DUTY},
    {MENU_ITEM, "Inj.Pulse", ID_CHANNEL_INJ_PULSE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "RPM/Speed", ID_CHANNEL_RPM_PER_SPEED},
    {MENU_ITEM, "Knock", ID_CHANNEL_KNOCK},
    {MENU_ITEM, "LS Switches", ID_CHANNEL_LS_SWITCHES},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "ECU: LOAD", ID_CHANNEL_ECU_LOAD},
    {MENU_ITEM, "ECU: IGNITION", ID_CHANNEL_ECU_IGNITION},
    {MENU_END, nullptr, 0},
};

// Differs from kLogMenu503 in its last group: no ECU items, "RPM/Speed" moved after "Knock", and
// ID_CHANNEL_LS_SWITCHES labelled "LS Outputs", so the same command comes from a differently
// worded item.
const MenuEntry kLogMenu403[] = {
    {MENU_POPUP, "Node", 0},
    {MENU_ITEM, "RPM", ID_CHANNEL_RPM},
    {MENU_ITEM, "BOOST", ID_CHANNEL_BOOST},
    {MENU_ITEM, "FUEL correction", ID_CHANNEL_FUEL_CORR},
    {MENU_ITEM, "MAF In", ID_CHANNEL_MAF_IN},
    {MENU_ITEM, "MAFOut", ID_CHANNEL_MAF_OUT},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Throttle", ID_CHANNEL_THROTTLE},
    {MENU_ITEM, "Temperature", ID_CHANNEL_TEMPERATURE},
    {MENU_ITEM, "AFR", ID_CHANNEL_AFR},
    {MENU_ITEM, "Speed", ID_CHANNEL_SPEED},
    {MENU_ITEM, "Inj.Duty", ID_CHANNEL_INJ_DUTY},
    {MENU_ITEM, "Inj.Pulse", ID_CHANNEL_INJ_PULSE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Knock", ID_CHANNEL_KNOCK},
    {MENU_ITEM, "LS Outputs", ID_CHANNEL_LS_SWITCHES},
    {MENU_ITEM, "RPM/Speed", ID_CHANNEL_RPM_PER_SPEED},
    {MENU_END, nullptr, 0},
};

// Releases 3.01 and 2.06; "Output-A" and "Output-B" are shown and do nothing.
const MenuEntry kLogMenu301[] = {
    {MENU_POPUP, "Node", 0},
    {MENU_ITEM, "RPM", ID_CHANNEL_RPM},
    {MENU_ITEM, "BOOST", ID_CHANNEL_BOOST},
    {MENU_ITEM, "FUEL correction", ID_CHANNEL_FUEL_CORR},
    {MENU_ITEM, "MAF In", ID_CHANNEL_MAF_IN},
    {MENU_ITEM, "MAFOut", ID_CHANNEL_MAF_OUT},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Throttle", ID_CHANNEL_THROTTLE},
    {MENU_ITEM, "Temperature", ID_CHANNEL_TEMPERATURE},
    {MENU_ITEM, "AFR", ID_CHANNEL_AFR},
    {MENU_ITEM, "Speed", ID_CHANNEL_SPEED},
    {MENU_ITEM, "Inj.Duty", ID_CHANNEL_INJ_DUTY},
    {MENU_ITEM, "Inj.Pulse", ID_CHANNEL_INJ_PULSE},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "Output-A", ID_CHANNEL_OUTPUT_A},
    {MENU_ITEM, "Output-B", ID_CHANNEL_OUTPUT_B},
    {MENU_SEPARATOR, nullptr, 0},
    {MENU_ITEM, "RPM/Speed", ID_CHANNEL_RPM_PER_SPEED},
    {MENU_ITEM, "Acceleration", ID_CHANNEL_ACCELERATION},
    {MENU_ITEM, "Wheel HP", ID_CHANNEL_WHEEL_HP},
    {MENU_END, nullptr, 0},
};

// A six-channel menu that reuses ids under other labels: "Air Flow" sends ID_CHANNEL_MAF_IN,
// "Ignition" ID_CHANNEL_TEMPERATURE and "Load" ID_CHANNEL_FUEL_CORR, so whatever receives those
// ids gets the same command from either log menu and cannot tell the two apart by the id alone.
const MenuEntry kMdlLogMenu[] = {
    {MENU_POPUP, "Node", 0},
    {MENU_ITEM, "RPM", ID_CHANNEL_RPM},
    {MENU_ITEM, "BOOST", ID_CHANNEL_BOOST},
    {MENU_ITEM, "Throttle", ID_CHANNEL_THROTTLE},
    {MENU_ITEM, "Air Flow", ID_CHANNEL_MAF_IN},
    {MENU_ITEM, "Ignition", ID_CHANNEL_TEMPERATURE},
    {MENU_ITEM, "Load", ID_CHANNEL_FUEL_CORR},
    {MENU_END, nullptr, 0},
};

// Converts std::size to the int that the resource counts use; the auto parameter makes it a
// function template, so one definition serves every array above and can be evaluated at compile
// time for each.
constexpr int Count(const auto& table) {
    return static_cast<int>(std::size(table));
}

}  // namespace

// Entries are keyed either by an integer id, for the main menus, or by a string name, for the
// local menus, mixed in one array. Each count includes the popup, separator and end entries:
// Count(kMapMenu) is 7, from one popup, four items, one separator and one end. Since every count
// comes from Count, adding or removing entries above needs no edit here, while a new menu array
// reaches gProgramResources only once it is listed in this array.
const plat::MenuResource kMenuResources[] = {
    {IDM_MAIN_MENU, kMainMenu, Count(kMainMenu)},
    {"MAP2MAFLOCALMENU", kMapMenu, Count(kMapMenu)},
    {"LOGLOCALMENU", kLogMenu, Count(kLogMenu)},
    {"MAZLOGLOCALMENU", kMdlLogMenu, Count(kMdlLogMenu)},
    // The earlier releases' menus, by the names their release table gives.
    {IDM_MAIN_MENU_403, kMainMenu403, Count(kMainMenu403)},
    {IDM_MAIN_MENU_301, kMainMenu301, Count(kMainMenu301)},
    {"MAP2MAFLOCALMENU301", kMapMenu301, Count(kMapMenu301)},
    {"LOGLOCALMENU503", kLogMenu503, Count(kLogMenu503)},
    {"LOGLOCALMENU403", kLogMenu403, Count(kLogMenu403)},
    {"LOGLOCALMENU301", kLogMenu301, Count(kLogMenu301)},
};
// Passed to gProgramResources together with the array, as each of the other resource tables is.
const int kMenuResourceCount = static_cast<int>(std::size(kMenuResources));
