// The layer's inside view of a window: the record behind a handle, its widgets and
// its paint state. Only platform/ui and platform/gdi include this header.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/types.h"
#include "platform/ui/window.h"

class QWidget;
class QMenuBar;
class QMessageBox;
class QObject;

namespace plat::detail {

struct FontImpl;

enum class Kind { Custom, Button, CheckBox, GroupBox, Static, Edit, ComboBox, Dialog, FileDialog, Hook };

struct WindowClassRecord {
    std::string name;  // in capitals
    WndClass data;
};

struct Window {
    uintptr_t serial = 0;
    Hwnd handle = nullptr;
    Kind kind = Kind::Custom;
    const WindowClassRecord* cls = nullptr;
    WndProc proc = nullptr;
    uint32_t style = 0;
    int id = 0;
    Window* parent = nullptr;
    std::vector<Window*> children;  // creation order
    QWidget* widget = nullptr;      // the client area: surface widget or control
    QWidget* frame = nullptr;       // the top-level window, or null for a child
    QMenuBar* menuBar = nullptr;
    Hmenu menu = nullptr;
    // Paint state of a registered-class window (see platform/gdi/painting.h): the
    // picture the program draws, the picture the screen shows, and the tiles of the
    // first drawn into since they were last shown (a word per row of tiles, a bit
    // per column). A surface whose pixels are all one colour, blankColour, has no
    // pixel memory until something else is drawn into it (SurfacePixels).
    QImage surface;
    QSize surfaceSize;
    QRgb blankColour = 0;
    QImage shown;
    std::vector<uint64_t> drawnTiles;
    int tileWidth = 0;
    std::vector<QRect> changedTiles;  // kept from one showing to the next
    // Counts what may have changed the surface other than the window's own paints
    // (GetImageChangeCount).
    uint32_t imageChanges = 0;
    bool invalid = false;
    bool erasePending = false;
    QRect dirty;
    std::string text;
    Hfont font = nullptr;
    // WM_SETREDRAW 0 holds back the texts of the statics in it; a static whose text
    // was held back is shown when redraw is given back.
    bool redrawHeld = false;
    bool textHeldBack = false;
    // Dialogs.
    DlgProc dialogProc = nullptr;
    FileHookProc hookProc = nullptr;
    intptr_t dialogResult = 0;
    bool dialogEnded = false;
    bool destroyed = false;
    // A top-level window: the program was last told (WM_ACTIVATE) that it is active.
    bool activated = false;
};

// The record a handle names, or null when it names no window (any more).
Window* FromHandle(Hwnd hwnd);
// The record whose client widget or frame is this object, or null.
Window* FromWidget(const QObject* object);
// The record of this widget or of its nearest ancestor that has one.
Window* EnclosingWindow(QWidget* widget);

Window* NewWindowRecord(Kind kind);
void BindWidget(Window* window, QWidget* widget);
void ForgetWindowRecord(Window* window);
// Every live window in creation order.
std::vector<Window*> WindowsInCreationOrder();

const WindowClassRecord* FindClass(const char* name);

// The surface-widget client of a registered-class window; the frame of a top-level.
QWidget* CreateSurfaceWidget(Window* window, QWidget* parent);
QWidget* CreateFrame(Window* window);
void SetClientSize(Window* window, int width, int height);

// Standard controls.
bool ControlKindFor(const char* className, uint32_t style, Kind* kind);
QWidget* CreateControlWidget(Window* window, const char* text, QWidget* parent);
// The window procedure of every standard control, as the window system's own
// control classes have one.
intptr_t ControlWindowProc(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Static texts, every static but an icon (static_text.cpp). A new text or font is
// drawn into the static at once; the area that changed on the screen is kept until
// taken, to be repainted then.
bool IsStaticText(const Window* window);
QWidget* NewStaticText(Window* window, const char* text, QWidget* parent);
void SetStaticText(Window* window, const std::string& text);
void SetStaticFont(Window* window, FontImpl* font);
QRect TakeStaticChange(Window* window);
// Tells a top-level window's procedure that it is now active or inactive, once per
// change: the window system's activation and a press that activated it first both
// come here (surface_widget.cpp).
void SendActivation(Window* top, bool active);
// A press taken from the queue into a top-level window the program has not been told
// is active activates it first, as the window system does before it delivers the
// press: the focus goes to the window, and the press may then move it to a control.
// The window system's own activation may come only after the press; it is not sent
// again (mouse_routing.cpp).
void ActivateForPress(const Msg& msg);
// A control's notification (BN_CLICKED) to its parent.
void NotifyParent(Window* window, uint16_t code);

// The controls that act on the mouse (buttons, check boxes, edits, drop-down lists)
// get it through the queue (mouse_routing.cpp).
bool TakesMouseInput(const Window* window);
void DeliverMouseToControl(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// WM_SETREDRAW for any window (controls.cpp).
void SetRedraw(Window* window, bool on);

// Paint state (platform/gdi/painting.cpp).
// The surface's area, with pixels or blank.
QRect SurfaceRect(const Window* window);
// Gives a blank surface its pixels, in its blank colour.
void MakeSurfacePixels(Window* window);
void ResetSurface(Window* window);
void ResizeSurface(Window* window, int width, int height);
void MarkInvalid(Window* window, const QRect& rect, bool erase);
void AskAncestorToErase(Window* window);
Window* NextWindowToPaint();
// The registered-class windows that are invalid, in creation order.
std::vector<Hwnd> WindowsWaitingForPaint();
void ForgetPaintState(Window* window);

// What the screen shows (platform/gdi/showing.cpp). The shown image becomes a copy
// of the surface, with nothing drawn since.
void MatchShownImage(Window* window);
// Copies the tiles drawn since the last showing that differ from the shown image
// into it and repaints them on the screen, before it returns.
void ShowDrawnTiles(Window* window);

// Menus and icons (menus.cpp, resources.cpp).
QMenuBar* BuildMenuBar(Window* window, Hmenu menu);
QImage IconImage(Hicon icon);

// Geometry: places a window at client coordinates of its parent (a top-level window
// at screen coordinates, with its outer size as the original platform measures it).
void PlaceWindow(Window* window, int x, int y, int width, int height, bool move, bool size);

// Qt conversions.
QString FromLatin1(const char* text);
std::string ToLatin1(const QString& text);

// The text a message box was given, as the program wrote it (dialogs.cpp): the box
// may show it with line breaks of its own.
QString MessageBoxText(const QMessageBox* box);

// The top-level widget of an owner window, to parent a modal window on.
QWidget* OwnerWidget(Hwnd owner);
// When a modal window closes, its owner's top-level window becomes active again and
// gets WM_ACTIVATE, as the original platform does (the offscreen platform activates
// nothing by itself).
void ActivateOwner(Hwnd owner);

// Resources by number or name (names without regard to letter case).
bool SameResourceId(const ResourceId& a, const ResourceId& b);

}  // namespace plat::detail
