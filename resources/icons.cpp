// The program's icons: a dial with its needle, 32 x 32 (107) and 16 x 16 (108).
#include <iterator>

#include "resources/command_ids.h"
#include "resources/resources.h"

namespace {

// 0x00BBGGRR: a dark blue face, a white rim and hub, yellow ticks, a red needle.
const plat::IconColor kPalette[] = {
    {'B', 0x603010},
    {'W', 0xFFFFFF},
    {'Y', 0x00FFFF},
    {'R', 0x0000FF},
};

// Each of the 32 strings is one row of 32 characters, and each character names a palette entry by
// its key letter; a space matches none of the four keys. The initializer in kIconResources passes
// only the pointer with a width and height of 32, so the row count and every string's length must
// stay equal to those numbers when the picture is edited.
const char* const kLargeRows[] = {
    "                                ",
    "           WWWWWWWWWW           ",
    "        WWWWWWWWWWWWWWWW        ",
    "       WWWWBBBBBYBBBBWWWW       ",
    "      WWWBBBBBBBBBBBBBBWWW      ",
    "     WWWBBBBBBBBYBBBBRRRWWW     ",
    "    WWBBBBBBBBBBYBBBBRRBBBWW    ",
    "   WWWBYBBBBBBBBBBBBRRRBYBWWW   ",
    "  WWWBBBYBBBBBBBBBBBRRBYBBBWWW  ",
    "  WWBBBBBYBBBBBBBBBRRBYBBBBBWW  ",
    "  WWBBBBBBBBBBBBBBRRRBBBBBBBWW  ",
    " WWBBBBBBBBBBBBBBBRRBBBBBBBBBWW ",
    " WWBBBBBBBBBBBBBBRRRBBBBBBBBBWW ",
    " WWBBBBBBBBBBBBBBRRBBBBBBBBBBWW ",
    " WWBBBBBBBBBBBWWWWRBBBBBBBBBBWW ",
    " WWYBYYBBBBBBBWWWWBBBBBBBBBBBWW ",
    " WWBBBBBBBBBBBWWWWBBBBBBBYYBYWW ",
    " WWBBBBBBBBBBBWWWWBBBBBBBBBBBWW ",
    " WWBBBBBBBBBBBBBBBBBBBBBBBBBBWW ",
    " WWBBBBBBBBBBBBBBBBBBBBBBBBBBWW ",
    " WWBBBBBBBBBBBBBBBBBBBBBBBBBBWW ",
    "  WWBBBBBBBBBBBBBBBBBBBBBBBBWW  ",
    "  WWBBBBBYBBBBBBBBBBBBYBBBBBWW  ",
    "  WWWBBBYBBBBBBBBBBBBBBYBBBWWW  ",
    "   WWWBYBBBBBBBBBBBBBBBBYBWWW   ",
    "    WWBBBBBBBBBBBBBBBBBBBBWW    ",
    "     WWWBBBBBBBBBBBBBBBBWWW     ",
    "      WWWBBBBBBBBBBBBBBWWW      ",
    "       WWWWBBBBBBBBBBWWWW       ",
    "        WWWWWWWWWWWWWWWW        ",
    "           WWWWWWWWWW           ",
    "                                ",
};

// The same scheme at 16 rows of 16 characters, drawing the dial with fewer ticks and a shorter
// needle.
const char* const kSmallRows[] = {
    "                ",
    "    WWWWWWWW    ",
    "   WWBBBYBRWW   ",
    "  WYBBBBBBRBYW  ",
    " WWBYBBBBRRYBWW ",
    " WBBBBBBBRBBBBW ",
    " WBBBBBBRRBBBBW ",
    " WYBBBBWWBBBBBW ",
    " WBBBBBWWBBBBYW ",
    " WBBBBBBBBBBBBW ",
    " WBBBBBBBBBBBBW ",
    " WWBYBBBBBBYBWW ",
    "  WYBBBBBBBBYW  ",
    "   WWBBBBBBWW   ",
    "    WWWWWWWW    ",
    "                ",
};

}  // namespace

// Both sizes share one palette and its count of four; the About dialog's icon control names
// IDI_LARGE_ICON, the 32 x 32 entry.
const plat::IconResource kIconResources[] = {
    {IDI_LARGE_ICON, 32, 32, kLargeRows, kPalette, static_cast<int>(std::size(kPalette))},
    {IDI_SMALL_ICON, 16, 16, kSmallRows, kPalette, static_cast<int>(std::size(kPalette))},
};
// Counted with std::size and handed to gProgramResources like the other resource tables.
const int kIconResourceCount = static_cast<int>(std::size(kIconResources));
