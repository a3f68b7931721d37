// Command identifiers of the menus and accelerator tables, and the numbers of the
// program's resources.
#pragma once

#include <cstdint>

// Resources.
constexpr int IDS_PROGRAM_NAME = 103;  // "Tarnwick"; nothing reads it
// Numbers repeat across kinds, such as 109 for this string, the main menu and table 109, and 103
// for the program name and the About dialog; each kind sits in its own array of gProgramResources,
// so a number only has to be unique within its kind.
constexpr int IDS_MAIN_CLASS = 109;    // "TARNWICK", the main window's class name
constexpr int IDD_ABOUT = 103;
constexpr int IDI_LARGE_ICON = 107;
constexpr int IDI_SMALL_ICON = 108;
constexpr int IDM_MAIN_MENU = 109;
constexpr int IDA_SETTINGS_ACCELERATORS = 109;
constexpr int IDA_EDITOR_ACCELERATORS = 133;

// Main menu.
constexpr uint16_t ID_ABOUT = 104;
constexpr uint16_t ID_EXIT = 105;
constexpr uint16_t ID_OPEN_CALIBRATION = 32788;
// The File menu shows "Ctrl-S" beside this command, but no accelerator table holds it, so Ctrl+S
// reaches the main window as a plain key and saves nothing.
constexpr uint16_t ID_SAVE = 32789;
constexpr uint16_t ID_SAVE_AS = 32790;
constexpr uint16_t ID_UPDATE_FIRMWARE = 32809;
constexpr uint16_t ID_START_LOG_RECORD = 32812;
constexpr uint16_t ID_REPLICATE_FUEL_MAP = 32829;
constexpr uint16_t ID_LOAD_LOG_FILE = 32830;
constexpr uint16_t ID_START_RECORD_PASS = 32831;
constexpr uint16_t ID_CROP_LOG_FILE = 32832;
constexpr uint16_t ID_LOAD_PARTIAL_SETTINGS = 32841;
constexpr uint16_t ID_CALIBRATE_KNOCK_BY_LOG = 32843;
constexpr uint16_t ID_SAVE_LOG_AS = 32847;
constexpr uint16_t ID_UPLOAD_MAPS = 32850;    // releases 3.01 and 2.06
constexpr uint16_t ID_DOWNLOAD_MAPS = 32851;  // releases 3.01 and 2.06

// Editing commands (accelerators and the map menu).
constexpr uint16_t ID_INCREASE = 32771;
// Reached from the keyboard only by "-" in the editor table; the settings table has no entry for
// it.
constexpr uint16_t ID_DECREASE = 32776;
constexpr uint16_t ID_CURSOR_LEFT = 32778;
constexpr uint16_t ID_CURSOR_RIGHT = 32779;
constexpr uint16_t ID_CURSOR_UP = 32780;
constexpr uint16_t ID_CURSOR_DOWN = 32781;
constexpr uint16_t ID_EXTEND_UP = 32783;
constexpr uint16_t ID_EXTEND_DOWN = 32784;
constexpr uint16_t ID_EXTEND_LEFT = 32785;
constexpr uint16_t ID_EXTEND_RIGHT = 32786;
constexpr uint16_t ID_INTERPOLATE = 32792;
// Only the map menu sends this; no accelerator entry carries it.
constexpr uint16_t ID_RESET_MAP_DATA = 32795;
constexpr uint16_t ID_SMOOTH_MAP = 32800;
constexpr uint16_t ID_EDIT_CELL = 32805;
constexpr uint16_t ID_STEP_UP = 32814;
constexpr uint16_t ID_STEP_DOWN = 32815;
// Esc sends this through the editor table only while no in-place box is open; the cell-entry test
// shows Esc inside the box closing the box and leaving the marks.
constexpr uint16_t ID_CLEAR_MARKS = 32816;
constexpr uint16_t ID_COPY_CELLS = 32834;
constexpr uint16_t ID_PASTE_CELLS = 32835;
constexpr uint16_t ID_EXTRAPOLATE_BOOST_UP = 32842;
constexpr uint16_t ID_SCALE_MAP = 32856;  // releases 3.01 and 2.06: shown, does nothing

// Log channels (the log viewer's menus).
constexpr uint16_t ID_CHANNEL_RPM = 32818;
constexpr uint16_t ID_CHANNEL_BOOST = 32819;
constexpr uint16_t ID_CHANNEL_MAF_IN = 32820;
constexpr uint16_t ID_CHANNEL_MAF_OUT = 32821;
constexpr uint16_t ID_CHANNEL_THROTTLE = 32822;
// The short log menu reuses this id under the label "Ignition", as it does ID_CHANNEL_MAF_IN for
// "Air Flow" and ID_CHANNEL_FUEL_CORR for "Load", so the same command arrives for either label.
constexpr uint16_t ID_CHANNEL_TEMPERATURE = 32823;
constexpr uint16_t ID_CHANNEL_SPEED = 32824;
constexpr uint16_t ID_CHANNEL_INJ_DUTY = 32825;
constexpr uint16_t ID_CHANNEL_AFR = 32828;
constexpr uint16_t ID_CHANNEL_RPM_PER_SPEED = 32833;
constexpr uint16_t ID_CHANNEL_FUEL_CORR = 32837;
constexpr uint16_t ID_CHANNEL_INJ_PULSE = 32838;
constexpr uint16_t ID_CHANNEL_KNOCK = 32839;
constexpr uint16_t ID_CHANNEL_LS_SWITCHES = 32844;
constexpr uint16_t ID_CHANNEL_ECU_IGNITION = 32845;
constexpr uint16_t ID_CHANNEL_ECU_LOAD = 32846;
constexpr uint16_t ID_CHANNEL_WG_DUTY = 32848;
// Channels of releases 3.01 and 2.06.
constexpr uint16_t ID_CHANNEL_ACCELERATION = 32852;
constexpr uint16_t ID_CHANNEL_WHEEL_HP = 32853;
constexpr uint16_t ID_CHANNEL_OUTPUT_A = 32854;  // shown, does nothing
constexpr uint16_t ID_CHANNEL_OUTPUT_B = 32855;  // shown, does nothing
