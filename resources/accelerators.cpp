// Accelerator tables 109 (the setting pages) and 133 (the editor pages), in the
// order they are searched.
#include <iterator>

#include "platform/ui/messages.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

using plat::ACCEL_CONTROL;
using plat::ACCEL_SHIFT;
using plat::ACCEL_VIRTKEY;
using plat::AccelEntry;

namespace {

// Each entry's flag byte: the four with ACCEL_VIRTKEY match a virtual-key code plus the modifiers
// named, so Down and Shift+Down are separate entries giving ID_CURSOR_DOWN and ID_EXTEND_DOWN.
constexpr uint8_t KEY = ACCEL_VIRTKEY;
constexpr uint8_t CTRL = ACCEL_VIRTKEY | ACCEL_CONTROL;
constexpr uint8_t SHIFT = ACCEL_VIRTKEY | ACCEL_SHIFT;
constexpr uint8_t CTRL_SHIFT = ACCEL_VIRTKEY | ACCEL_CONTROL | ACCEL_SHIFT;
// Without ACCEL_VIRTKEY an entry matches the typed character, whichever key made it: the tests
// reach ID_INCREASE through the one '+' entry both from Shift plus the main-keyboard key and from
// the keypad's add key.
constexpr uint8_t CHAR = 0;

// Has "=" but neither "+" nor "-", so where this table is chosen those two are typed normally; the
// tests show "+" landing in a focused setting edit.
const AccelEntry kSettingsTable[] = {
    {CHAR, '=', ID_INCREASE},
    {CTRL, 'E', ID_EDIT_CELL},
    {KEY, 'I', ID_INTERPOLATE},
    {CTRL, 'L', ID_LOAD_LOG_FILE},
    {CTRL, 'O', ID_OPEN_CALIBRATION},
    {KEY, plat::VK_F7, ID_START_LOG_RECORD},
    {KEY, plat::VK_F8, ID_START_RECORD_PASS},
};

const AccelEntry kEditorTable[] = {
    {CHAR, '+', ID_INCREASE},
    {CHAR, '-', ID_DECREASE},
    {CHAR, '=', ID_INCREASE},
    {CTRL, 'C', ID_COPY_CELLS},
    {CTRL_SHIFT, 'C', ID_CROP_LOG_FILE},
    {CTRL, 'E', ID_EDIT_CELL},
    {KEY, 'I', ID_INTERPOLATE},
    {CTRL, 'L', ID_LOAD_LOG_FILE},
    {CTRL_SHIFT, 'M', ID_SMOOTH_MAP},
    {CTRL, 'O', ID_OPEN_CALIBRATION},
    {CTRL, 'R', ID_REPLICATE_FUEL_MAP},
    {CTRL, 'V', ID_PASTE_CELLS},
    {KEY, plat::VK_DOWN, ID_CURSOR_DOWN},
    {SHIFT, plat::VK_DOWN, ID_EXTEND_DOWN},
    {KEY, plat::VK_ESCAPE, ID_CLEAR_MARKS},
    {KEY, plat::VK_F7, ID_START_LOG_RECORD},
    {KEY, plat::VK_F8, ID_START_RECORD_PASS},
    {KEY, plat::VK_LEFT, ID_CURSOR_LEFT},
    {SHIFT, plat::VK_LEFT, ID_EXTEND_LEFT},
    {KEY, plat::VK_NEXT, ID_STEP_DOWN},
    {KEY, plat::VK_PRIOR, ID_STEP_UP},
    {KEY, plat::VK_RIGHT, ID_CURSOR_RIGHT},
    {SHIFT, plat::VK_RIGHT, ID_EXTEND_RIGHT},
    {KEY, plat::VK_UP, ID_CURSOR_UP},
    {SHIFT, plat::VK_UP, ID_EXTEND_UP},
    {CTRL_SHIFT, 'X', ID_EXTRAPOLATE_BOOST_UP},
};

}  // namespace

// Numbers pair with command_ids.h; counts come from std::size, so adding an entry needs no count
// edited by hand.
const plat::AccelResource kAccelResources[] = {
    {IDA_SETTINGS_ACCELERATORS, kSettingsTable, static_cast<int>(std::size(kSettingsTable))},
    {IDA_EDITOR_ACCELERATORS, kEditorTable, static_cast<int>(std::size(kEditorTable))},
};
const int kAccelResourceCount = static_cast<int>(std::size(kAccelResources));
