// Test drivers: input given as the window system gives it, running the loop,
// reading what windows show, and answering modal windows.
//
// Contract:
// - SimulateKey and SimulateMouse queue real input events at the window system's
//   level: nothing happens until events are processed (PumpMessages, GetMessage,
//   a modal loop). A key goes to the widget that has the focus when it is delivered;
//   a mouse event at client coordinates of a window goes to whatever widget lies
//   there in that window's top-level window (statics let clicks through).
//   Modifiers are MK_SHIFT and MK_CONTROL; the character is what the key types
//   (0 for none); keypad keys (VK_NUMPAD0.., VK_ADD ...) carry the keypad flag.
//   WM_LBUTTONDOWN is a fresh press, long after any before it; WM_LBUTTONDBLCLK is
//   a quick second press, which becomes a double click when it follows a press at
//   the same point, as a real one would.
// - PumpMessages runs the loop until nothing is left: window-system events, queued
//   messages (translated and dispatched, without accelerators) and paints.
//   PumpMessagesFor does so for the given time, so timers fire meanwhile.
// - GetWindowImage gives the persistent image of a registered-class window;
//   RenderWindow draws the window with its children as they are now; ScreenImage
//   gives what the screen shows of the window at this moment, without repainting.
//   Pixels are 0x00BBGGRR; an image of a missing window is empty.
// - WatchScreenPaints starts counting the window system's paints of a window (its
//   client area, a control's widget) afresh; ScreenPaints gives how many there were
//   since and the bounding rectangle of all they painted (empty for none).
// - The modal answers act on the modal window open now: a message box, a dialog of
//   the layer, a file dialog, a pop-up menu or the opened list of a drop-down list;
//   each gives 0 when there is none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui/types.h"

namespace plat {

// autorepeat: a press the keyboard repeats while the key is held.
void SimulateKey(uint32_t virtualKey, uintptr_t modifiers, uint32_t character, bool press, bool autorepeat = false);
// The program losing (false) or getting back (true) the window system's focus.
void SimulateActivation(bool active);
// The window system activating (true) or deactivating a top-level window, which may
// come after input that was already under way.
void SimulateWindowActivation(Hwnd window, bool active);
// A press and its release.
void SimulateKeyStroke(uint32_t virtualKey, uintptr_t modifiers, uint32_t character);
// message: WM_LBUTTONDOWN/UP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN/UP, WM_MOUSEMOVE;
// keyFlags: MK_LBUTTON and MK_RBUTTON held (for moves), MK_SHIFT, MK_CONTROL.
void SimulateMouse(Hwnd window, uint32_t message, int x, int y, uintptr_t keyFlags);
// A left click: press and release at one point.
void SimulateClick(Hwnd window, int x, int y);
// The wheel turned by notches (one notch is 120, positive away from the user) with
// the pointer at client coordinates of the window.
void SimulateWheel(Hwnd window, int x, int y, int delta);

void PumpMessages();
void PumpMessagesFor(uint32_t milliseconds);
int CountQueuedMessages(Hwnd hwnd, uint32_t message);

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Colorref> pixels;
    Colorref At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y) * width + x] : 0xFFFFFFFF;
    }
};

PixelImage GetWindowImage(Hwnd hwnd);
PixelImage RenderWindow(Hwnd hwnd);
PixelImage ScreenImage(Hwnd hwnd);
// Saves RenderWindow as a PNG file; 1 on success.
int SaveWindowPicture(Hwnd hwnd, const char* path);

void WatchScreenPaints(Hwnd hwnd);
int ScreenPaints(Hwnd hwnd, Rect* painted);

enum ModalKind { MODAL_NONE, MODAL_MESSAGE_BOX, MODAL_DIALOG, MODAL_FILE_DIALOG, MODAL_POPUP_MENU, MODAL_DROPPED_LIST };
int GetActiveModalKind();
// The message box's text, the dialog's title, or the menu's or list's item texts one
// a line.
int GetActiveModalText(char* buffer, int size);
// The open message box's text as it shows: the lines its label lays the text out in,
// one a line, each only as far as its characters show whole inside the label, the
// box and the screen, without the white space where a line breaks; a line cut at
// the top or bottom is left out.
int GetActiveMessageBoxShownText(char* buffer, int size);
// The open modal window's, pop-up menu's or opened list's outer rectangle on the screen.
int GetActiveModalRect(Rect* rect);
// The open pop-up menu or opened list as it is drawn now (empty when there is none).
PixelImage RenderActivePopup();
// Clicks the message box button of that result (0 when the box has none such: it
// stays open), ends the dialog with it, cancels a file dialog or closes a pop-up
// menu or an opened list.
int CloseActiveModal(intptr_t result);
// Chooses the item with that command in the open pop-up menu (or its sub-menus).
int ChooseActiveMenuItem(uint16_t command);
// The check mark of the item with that command in the open pop-up menu: 1, 0, or -1.
int ActiveMenuItemChecked(uint16_t command);

struct FileDialogState {
    char title[128];
    char folder[512];
    char filter[256];  // the selected filter as shown
    char name[260];    // the name in the name field
    char defaultSuffix[16];
    int save;
    Rect frame;  // outer rectangle on the screen
};
int GetActiveFileDialogState(FileDialogState* state);
// Types the path into the open file dialog and presses its OK button.
int AcceptActiveFileDialog(const char* path);
// The open file dialog's details view: the width of its visible area and, column by
// column, the header's text, the column's width as shown and the width that its
// widest text needs not to be cut short (the header's or an entry's of the folder
// listed now, in the font it is drawn in, with the margins that the header or the
// view leaves around it; the icons of the first column and the header's sort mark
// not counted).
struct FileDialogColumns {
    int viewWidth;
    int rows;  // the entries listed now
    int count;
    struct Column {
        char title[32];
        int width;
        int need;
        char widest[128];  // the text that needs it
    } columns[8];
};
int GetActiveFileDialogColumns(FileDialogColumns* columns);
// 1 when the open file dialog's list shows the file of that name in its folder, as a
// choosable entry (the folder is listed as it is read: ask again until it is there).
int ActiveFileDialogListsFile(const char* name);

}  // namespace plat
