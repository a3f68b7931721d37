// Test drivers: simulated window-system input, running the loop, reading pixels
// and answering modal windows.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/ui/dialogs.h"
#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window_internal.h"

// QtGui's entry points that deliver input exactly as the window system does, with
// focus, mouse grabs and double-click detection (the ones Qt's own test library uses).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
// The window system's own entry point for the wheel (queued, as a wheel arrives).
class Q_GUI_EXPORT QWindowSystemInterface {
public:
    static bool handleWheelEvent(QWindow* window, const QPointF& local, const QPointF& global, QPoint pixelDelta,
                                 QPoint angleDelta, Qt::KeyboardModifiers mods, Qt::ScrollPhase phase,
                                 Qt::MouseEventSource source);
};
QT_END_NAMESPACE

namespace plat {

using namespace detail;

namespace {

// Simulated input waits in the application's event queue like real input, and
// reaches the window system's entry point only when events are processed.
const QEvent::Type kInputEvent = static_cast<QEvent::Type>(QEvent::User + 0x52);

// Carries a closure that runs when the event reaches InputAgent, so simulated input happens in
// event order, not at the call.
class InputEvent : public QEvent {
public:
    explicit InputEvent(std::function<void()> deliver) : QEvent(kInputEvent), deliver_(std::move(deliver)) {}
    void Deliver() const { deliver_(); }

private:
    std::function<void()> deliver_;
};

class InputAgent : public QObject {
public:
    // Only the private input type is handled here, and it is consumed; any other event goes to
    // QObject as usual.
    bool event(QEvent* event) override {
        if (event->type() != kInputEvent) return QObject::event(event);
        static_cast<InputEvent*>(event)->Deliver();
        return true;
    }
};

// The agent is made on first use and kept; each closure runs when a later round of event
// processing delivers its posted event, in the order they were queued.
void Queue(std::function<void()> deliver) {
    static InputAgent* agent = new InputAgent;
    QCoreApplication::postEvent(agent, new InputEvent(std::move(deliver)));
}

// Input timestamps: a fresh press comes long after the one before, a quick second
// press (a double click) soon after.
int gInputClock = 0;

// Chosen when the key is delivered, not when queued: the focus window first, else the first
// visible frame in creation order; with neither, the key is dropped.
QWindow* KeyboardWindow() {
    if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
    for (Window* window : WindowsInCreationOrder()) {
        if (window->frame != nullptr && window->frame->isVisible()) return window->frame->windowHandle();
    }
    return nullptr;
}

// Mouse input passes 0 as the key, so only keys in the numeric-keypad range of virtual-key values
// get the keypad modifier.
Qt::KeyboardModifiers Modifiers(uintptr_t flags, uint32_t vk) {
    Qt::KeyboardModifiers m;
    if (flags & MK_SHIFT) m |= Qt::ShiftModifier;
    if (flags & MK_CONTROL) m |= Qt::ControlModifier;
    if (vk >= VK_NUMPAD0 && vk <= VK_DECIMAL) m |= Qt::KeypadModifier;
    return m;
}

// Converting to RGB32 gives every source format 32-bit rows; alpha is dropped, and pixels are
// stored row by row, so in a 3-wide image pixel (1, 1) is at index 4.
PixelImage FromImage(const QImage& source) {
    PixelImage out;
    if (source.isNull()) return out;
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            QRgb p = row[x];
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
        }
    }
    return out;
}

// Copies at most size - 1 characters of the text as ToLatin1 gives it, plus a terminator, and
// gives the count: "Hello" into a buffer of 4 becomes "Hel" and gives 3.
int CopyOut(const QString& text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    std::string s = ToLatin1(text);
    size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Null when no pop-up is open or the open pop-up is not a menu, such as a drop-down list's list.
QMenu* ActiveMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The drop-down list whose list is open: its pop-up is a child window of the list.
QComboBox* DroppedList() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup != nullptr ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
}

// Depth first through sub-menus in their order, so the first action whose data equals the command
// wins; separators and the actions that open sub-menus are never matched.
QAction* FindAction(QMenu* menu, uint16_t command) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            if (QAction* found = FindAction(action->menu(), command)) return found;
        } else if (!action->isSeparator() && action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

// The root of the open pop-up: sub-menus are children of the menu that holds them.
QMenu* RootMenu(QMenu* menu) {
    while (auto* parent = qobject_cast<QMenu*>(menu->parentWidget())) menu = parent;
    return menu;
}

// Closes the innermost pop-up each pass; the guard ends the loop after 16 passes even if a pop-up
// stays active.
void CloseMenus() {
    for (int guard = 0; guard < 16 && QApplication::activePopupWidget() != nullptr; ++guard) {
        QApplication::activePopupWidget()->close();
    }
}

// One round of the program's loop: Qt's pending events, then the queued messages translated and
// dispatched, then the paints; true when any of these had work.
bool ProcessOnce() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    bool busy = dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    // Deferred deletions run only when DeliveryDepth is zero; at any other depth they wait for a
    // later round.
    if (DeliveryDepth() == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Msg msg;
    while (TakeQueued(&msg, true)) {
        busy = true;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // A window that comes back from NextWindowToPaint a second time in the same round ends the
    // paints, so a window whose WM_PAINT leaves it still waiting cannot keep the round going.
    std::vector<Hwnd> painted;
    while (Window* window = NextWindowToPaint()) {
        if (std::find(painted.begin(), painted.end(), window->handle) != painted.end()) break;
        painted.push_back(window->handle);
        SendMessage(window->handle, WM_PAINT, 0, 0);
        busy = true;
    }
    return busy;
}

}  // namespace

// A character of 0 gives a key with no text; the character is taken as a single UTF-16 unit. The
// key and modifiers are worked out now, the target window at delivery.
void SimulateKey(uint32_t virtualKey, uintptr_t modifiers, uint32_t character, bool press, bool autorepeat) {
    QString text = character != 0 ? QString(QChar(static_cast<char16_t>(character))) : QString();
    int key = QtKeyForVirtualKey(virtualKey);
    Qt::KeyboardModifiers mods = Modifiers(modifiers, virtualKey);
    Queue([press, key, mods, text, autorepeat] {
        if (QWindow* target = KeyboardWindow()) {
            qt_handleKeyEvent(target, press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text, autorepeat, 1);
        }
    });
}

// The application object gets the activation change directly, when the queued closure runs.
void SimulateActivation(bool active) {
    // What the window system's state change delivers to the application object.
    Queue([active] {
        QEvent event(active ? QEvent::ApplicationActivate : QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    });
}

// Only windows with a frame take part; the frame is held by QPointer, so one deleted before
// delivery gets nothing. FrameWidget turns these events into WM_ACTIVATE.
void SimulateWindowActivation(Hwnd hwnd, bool active) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || window->frame == nullptr) return;
    QPointer<QWidget> frame = window->frame;
    Queue([frame, active] {
        QEvent event(active ? QEvent::WindowActivate : QEvent::WindowDeactivate);
        if (frame != nullptr) QCoreApplication::sendEvent(frame, &event);
    });
}

// The press and the release are queued in that order and delivered in that order.
void SimulateKeyStroke(uint32_t virtualKey, uintptr_t modifiers, uint32_t character) {
    SimulateKey(virtualKey, modifiers, character, true);
    SimulateKey(virtualKey, modifiers, character, false);
}

// x and y are in the window's client coordinates; they are mapped into its top-level widget and
// the screen, and the event goes to the top-level's native window, where Qt finds the widget under
// the point.
void SimulateMouse(Hwnd hwnd, uint32_t message, int x, int y, uintptr_t keyFlags) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return;
    QWidget* top = window->widget->window();
    QPointer<QWindow> target = top->windowHandle();
    if (target == nullptr) return;
    QPoint local = window->widget->mapTo(top, QPoint(x, y));
    QPoint global = top->mapToGlobal(local);
    // What each message simulates, and how far the input clock moves for it: far
    // between presses, so that two are no double click; near for a double click's.
    struct MouseAction {
        uint32_t message;
        QEvent::Type type;
        Qt::MouseButton button;
        int step;
    };
    // A plain press moves the clock 1000 and a double click's press 50: after a down at 1000 and
    // an up at 1001, WM_LBUTTONDBLCLK lands at 1051, 51 after the first press.
    static constexpr MouseAction kActions[] = {
        {WM_LBUTTONDOWN, QEvent::MouseButtonPress, Qt::LeftButton, 1000},
        {WM_LBUTTONDBLCLK, QEvent::MouseButtonPress, Qt::LeftButton, 50},
        {WM_LBUTTONUP, QEvent::MouseButtonRelease, Qt::LeftButton, 1},
        {WM_RBUTTONDOWN, QEvent::MouseButtonPress, Qt::RightButton, 1000},
        {WM_RBUTTONUP, QEvent::MouseButtonRelease, Qt::RightButton, 1},
    };
    // A message not in the table, such as WM_MOUSEMOVE, becomes a move with no button and a step
    // of 1.
    MouseAction action{message, QEvent::MouseMove, Qt::NoButton, 1};
    for (const MouseAction& known : kActions)
        if (known.message == message) action = known;
    const QEvent::Type type = action.type;
    const Qt::MouseButton button = action.button;
    const int step = action.step;
    // Qt expects the button state after the event: the held buttons from keyFlags, with the
    // pressed button added for a press and the released one taken out for a release.
    Qt::MouseButtons buttons;
    if (keyFlags & MK_LBUTTON) buttons |= Qt::LeftButton;
    if (keyFlags & MK_RBUTTON) buttons |= Qt::RightButton;
    if (type == QEvent::MouseButtonPress) buttons |= button;
    if (type == QEvent::MouseButtonRelease) buttons &= ~Qt::MouseButtons(button);
    Qt::KeyboardModifiers modifiers = Modifiers(keyFlags, 0);
    gInputClock += step;
    int timestamp = gInputClock;
    // The target is checked again at delivery, since its native window may be gone by then.
    Queue([target, local, global, buttons, button, type, modifiers, timestamp] {
        if (target != nullptr) qt_handleMouseEvent(target, local, global, buttons, button, type, modifiers, timestamp);
    });
}

// The press itself adds the left button to the state, so no held-key flags are passed.
void SimulateClick(Hwnd hwnd, int x, int y) {
    SimulateMouse(hwnd, WM_LBUTTONDOWN, x, y, 0);
    SimulateMouse(hwnd, WM_LBUTTONUP, x, y, 0);
}

// The delta becomes a vertical angle delta with no pixel delta; the window system's wheel entry
// point queues it again, so it reaches the widget only in a later round of event processing.
void SimulateWheel(Hwnd hwnd, int x, int y, int delta) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return;
    QWidget* top = window->widget->window();
    QPointer<QWindow> target = top->windowHandle();
    if (target == nullptr) return;
    QPoint local = window->widget->mapTo(top, QPoint(x, y));
    QPoint global = top->mapToGlobal(local);
    Queue([target, local, global, delta] {
        if (target == nullptr) return;
        QWindowSystemInterface::handleWheelEvent(target, local, global, QPoint(), QPoint(0, delta), Qt::NoModifier,
                                                 Qt::NoScrollPhase, Qt::MouseEventNotSynthesized);
    });
}

// Stops after two idle rounds in a row, or after 1000 rounds: busy, busy, idle, idle ends after
// four. The second idle round gives work left by the first one more chance.
void PumpMessages() {
    int idle = 0;
    for (int round = 0; round < 1000 && idle < 2; ++round) idle = ProcessOnce() ? 0 : idle + 1;
}

// Qt's own loop runs for the given time, so timers and window-system events are handled while it
// waits; the message rounds then run until idle.
void PumpMessagesFor(uint32_t milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
    RequestService();
    loop.exec();
    PumpMessages();
}

int CountQueuedMessages(Hwnd hwnd, uint32_t message) {
    return CountQueued(hwnd, message);
}

// Reads the program's painted surface for Custom windows only, not what the screen shows; before
// any surface exists, a blank of surfaceSize in the window's blank colour stands in.
PixelImage GetWindowImage(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || window->kind != Kind::Custom) return PixelImage{};
    if (!window->surface.isNull()) return FromImage(window->surface.copy());
    QImage blank(window->surfaceSize, QImage::Format_RGB32);
    blank.fill(window->blankColour);
    return FromImage(blank);
}

// The widget as Qt renders it, children included.
PixelImage RenderWindow(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return PixelImage{};
    return FromImage(window->widget->grab().toImage());
}

// Grabs from the screen the area of the top-level window that this widget covers; with no screen
// or no native window the image is empty.
PixelImage ScreenImage(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return PixelImage{};
    QWidget* top = window->widget->window();
    QScreen* screen = top->screen();
    if (screen == nullptr || top->windowHandle() == nullptr) return PixelImage{};
    QPoint at = window->widget->mapTo(top, QPoint(0, 0));
    QPixmap shot = screen->grabWindow(top->winId(), at.x(), at.y(), window->widget->width(), window->widget->height());
    return FromImage(shot.toImage());
}

namespace {

// Counts the paint events of watched widgets and unites their regions.
class PaintWatcher : public QObject {
public:
    struct Record {
        int count = 0;
        QRect painted;
    };
    // Always returns false, so a watched widget still gets and handles its paints.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Record& record = records_[watched];
            record.count++;
            record.painted |= static_cast<QPaintEvent*>(event)->rect();
        }
        return false;
    }
    // Resets the widget's record; removing first means the filter is installed on the widget only
    // once however often it is watched.
    void Watch(QObject* widget) {
        records_[widget] = Record{};
        widget->removeEventFilter(this);
        widget->installEventFilter(this);
    }
    // A widget never watched reads as no paints and an empty area.
    Record Of(QObject* widget) const {
        auto found = records_.find(widget);
        return found == records_.end() ? Record{} : found->second;
    }

private:
    std::map<const QObject*, Record> records_;
};

PaintWatcher* Watcher() {
    static PaintWatcher* watcher = new PaintWatcher;
    return watcher;
}

}  // namespace

void WatchScreenPaints(Hwnd hwnd) {
    if (Window* window = FromHandle(hwnd)) Watcher()->Watch(window->widget);
}

// The painted union is given with exclusive right and bottom: QRect(10, 20, 30, 40) becomes {10,
// 20, 40, 60}; no paints give an all-zero Rect.
int ScreenPaints(Hwnd hwnd, Rect* painted) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    PaintWatcher::Record record = Watcher()->Of(window->widget);
    if (painted != nullptr) {
        const QRect& r = record.painted;
        *painted = r.isEmpty() ? Rect{} : Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    return record.count;
}

// The path is taken in the local 8-bit encoding; 1 when the PNG was written, else 0.
int SaveWindowPicture(Hwnd hwnd, const char* path) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || path == nullptr) return 0;
    return window->widget->grab().save(QString::fromLocal8Bit(path), "PNG") ? 1 : 0;
}

// Pop-ups are checked first, since a menu or dropped list can be open over a dialog; message boxes
// and file dialogs are checked before the general dialog case because both are dialogs.
int GetActiveModalKind() {
    if (ActiveMenu() != nullptr) return MODAL_POPUP_MENU;
    if (DroppedList() != nullptr) return MODAL_DROPPED_LIST;
    QWidget* modal = QApplication::activeModalWidget();
    if (qobject_cast<QMessageBox*>(modal) != nullptr) return MODAL_MESSAGE_BOX;
    if (qobject_cast<QFileDialog*>(modal) != nullptr) return MODAL_FILE_DIALOG;
    if (qobject_cast<QDialog*>(modal) != nullptr) return MODAL_DIALOG;
    return MODAL_NONE;
}

// A menu gives its own actions one per line, "-" for separators (sub-menu items are not listed); a
// dropped list gives all its items; a message box its text; any other modal its title.
int GetActiveModalText(char* buffer, int size) {
    if (QMenu* menu = ActiveMenu()) {
        QStringList lines;
        for (QAction* action : menu->actions()) lines << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return CopyOut(lines.join(QLatin1Char('\n')), buffer, size);
    }
    if (QComboBox* list = DroppedList()) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) lines << list->itemText(i);
        return CopyOut(lines.join(QLatin1Char('\n')), buffer, size);
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) return CopyOut(MessageBoxText(box), buffer, size);
    if (modal != nullptr) return CopyOut(modal->windowTitle(), buffer, size);
    return 0;
}

namespace {

// Lays the label's text out as the label draws it: its lines stacked at
// their heights and aligned in the area; gives the lines' texts, each up to the
// first character that does not show whole inside visible.
QString ShownLines(const QLabel* label, const QRect& area, const QRect& visible) {
    QString text = label->text();
    // Text the label takes for markup shows as the document's text, tags left out.
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    // QTextLayout breaks only at line separators, not at newlines, so each newline becomes one.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    QTextLayout layout(text, label->font());
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    // Each line is laid out to the area's width and placed below the ones before it.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    qreal top = area.top();
    // The leftover height moves the block down: in an area 100 high, text 40 high starts 30 lower
    // when centred, 60 lower when bottom-aligned.
    if (label->alignment() & Qt::AlignVCenter) top += (area.height() - height) / 2;
    if (label->alignment() & Qt::AlignBottom) top += area.height() - height;
    // A line reports no position past its width: the characters are measured.
    const QFontMetricsF metrics(label->font());
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // A line cut by the visible area's top or bottom is left out whole; the bottom is
        // inclusive, hence the + 1.
        if (top + line.y() < visible.top() || top + line.y() + line.height() > visible.bottom() + 1) continue;
        const QString whole = text.mid(line.textStart(), line.textLength());
        qsizetype shown = 0;
        // The line grows one character at a time while its advance from the area's left still ends
        // inside the visible right edge.
        while (shown < whole.size() &&
               area.left() + metrics.horizontalAdvance(whole.left(shown + 1)) <= visible.right() + 1)
            ++shown;
        lines << whole.left(shown).trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// The label is found by its object name; without it, or off any screen, nothing is copied and 0 is
// given.
int GetActiveMessageBoxShownText(char* buffer, int size) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    auto* label = box != nullptr ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
    if (label == nullptr || label->screen() == nullptr) return 0;
    // The label draws its text inside its contents less its margin, in label coordinates.
    QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    QPoint origin = label->mapToGlobal(QPoint(0, 0));
    // The visible part is the label's rectangle cut by the box and by the screen, both moved into
    // label coordinates, so text past the box or the screen edge counts as not shown.
    QRect visible = label->rect() & box->rect().translated(box->mapToGlobal(QPoint(0, 0)) - origin) &
                    label->screen()->geometry().translated(-origin);
    return CopyOut(ShownLines(label, area, visible), buffer, size);
}

// An open pop-up is preferred over the modal beneath it; the frame geometry includes the window
// frame, with exclusive right and bottom.
int GetActiveModalRect(Rect* rect) {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = popup != nullptr ? popup : QApplication::activeModalWidget();
    if (modal == nullptr || rect == nullptr) return 0;
    QRect r = modal->frameGeometry();
    *rect = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return 1;
}

PixelImage RenderActivePopup() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup != nullptr ? FromImage(popup->grab().toImage()) : PixelImage{};
}

// Open pop-ups are closed first and give 1 without using result.
int CloseActiveModal(intptr_t result) {
    if (QApplication::activePopupWidget() != nullptr) {
        CloseMenus();
        return 1;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // A result other than IDCANCEL, IDYES and IDNO presses Ok.
        QMessageBox::StandardButton b = result == IDCANCEL ? QMessageBox::Cancel
                                        : result == IDYES  ? QMessageBox::Yes
                                        : result == IDNO   ? QMessageBox::No
                                                           : QMessageBox::Ok;
        QAbstractButton* button = box->button(b);
        if (button == nullptr) return 0;  // the box has no such button: it stays open
        button->click();
        return 1;
    }
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        // A file dialog is cancelled whatever result is asked for.
        files->reject();
        return 1;
    }
    // Only a dialog window of this layer ends through EndDialog with the result; any other modal
    // widget gives 0.
    if (Window* dialog = FromWidget(modal); dialog != nullptr && dialog->kind == Kind::Dialog) {
        return EndDialog(dialog->handle, result);
    }
    return 0;
}

// The search starts at the root menu, so an item at any level of the open menu can be chosen even
// while a sub-menu is the active pop-up; all pop-ups close after the action fires.
int ChooseActiveMenuItem(uint16_t command) {
    QMenu* menu = ActiveMenu();
    if (menu == nullptr) return 0;
    QAction* action = FindAction(RootMenu(menu), command);
    if (action == nullptr) return 0;
    action->trigger();
    CloseMenus();
    return 1;
}

int ActiveMenuItemChecked(uint16_t command) {
    QMenu* menu = ActiveMenu();
    QAction* action = menu != nullptr ? FindAction(RootMenu(menu), command) : nullptr;
    // -1 when the item is not found, unlike 0 for found but unchecked.
    if (action == nullptr) return -1;
    return action->isChecked() ? 1 : 0;
}

// Each text is cut by CopyOut to its field's size; the name comes from the dialog's file-name
// field and is empty when that field is not found.
int GetActiveFileDialogState(FileDialogState* state) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || state == nullptr) return 0;
    CopyOut(dialog->windowTitle(), state->title, sizeof state->title);
    CopyOut(dialog->directory().absolutePath(), state->folder, sizeof state->folder);
    // As shown: without the pattern in parentheses at the end.
    QString filter = dialog->selectedNameFilter();
    qsizetype details = filter.lastIndexOf(QStringLiteral(" ("));
    // "Text files (*.txt)" shows as "Text files"; a filter that starts with " (" is kept whole,
    // since details must be above 0.
    CopyOut(details > 0 ? filter.left(details) : filter, state->filter, sizeof state->filter);
    auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    CopyOut(nameField != nullptr ? nameField->text() : QString(), state->name, sizeof state->name);
    CopyOut(dialog->defaultSuffix(), state->defaultSuffix, sizeof state->defaultSuffix);
    state->save = dialog->acceptMode() == QFileDialog::AcceptSave ? 1 : 0;
    QRect r = dialog->frameGeometry();
    state->frame = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return 1;
}

int AcceptActiveFileDialog(const char* path) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || path == nullptr) return 0;
    // A relative path is taken from the current directory; the folder and the file name are set
    // apart, and the dialog is then accepted with that name in its field.
    QFileInfo info(FromLatin1(path));
    dialog->setDirectory(info.absolutePath());
    auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameField == nullptr) return 0;
    nameField->setText(info.fileName());
    static_cast<QDialog*>(dialog)->accept();
    return 1;
}

// Gives the number of columns filled, no more than the array holds; the rows counted are those
// under the view's root, the folder shown.
int GetActiveFileDialogColumns(FileDialogColumns* out) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* view = dialog != nullptr ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    if (view == nullptr || view->model() == nullptr || out == nullptr) return 0;
    *out = FileDialogColumns{};
    QHeaderView* header = view->header();
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    // The view's delegate draws an entry's text inside its cell less this on each side,
    // and cuts it short when it is wider; the header leaves its margin on each side.
    const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics cellMetrics(view->font()), headerMetrics(header->font());
    out->viewWidth = view->viewport()->width();
    out->rows = model->rowCount(root);
    out->count = std::min(header->count(), static_cast<int>(std::size(out->columns)));
    for (int c = 0; c < out->count; ++c) {
        FileDialogColumns::Column& column = out->columns[c];
        QString title = model->headerData(c, Qt::Horizontal).toString();
        CopyOut(title, column.title, sizeof column.title);
        column.width = header->sectionSize(c);
        QString widest = title;
        column.need = headerMetrics.horizontalAdvance(title) + 2 * headerMargin;
        for (int row = 0; row < out->rows; ++row) {
            QString text = model->index(row, c, root).data().toString();
            int need = cellMetrics.horizontalAdvance(text) + 2 * textMargin;
            // A column's need is the widest of its title plus both header margins and each row's
            // text plus both text margins: a title 30 pixels wide with a margin of 4 needs 38, and
            // a row 50 wide with a margin of 3 raises it to 56. A tie keeps the earlier text as
            // widest.
            if (need > column.need) {
                column.need = need;
                widest = text;
            }
        }
        CopyOut(widest, column.widest, sizeof column.widest);
    }
    return out->count;
}

int ActiveFileDialogListsFile(const char* name) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* list = dialog != nullptr ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
    if (list == nullptr || list->model() == nullptr || name == nullptr) return 0;
    QAbstractItemModel* model = list->model();
    QString wanted = FromLatin1(name);
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        QModelIndex entry = model->index(row, 0, list->rootIndex());
        // The name must match column 0's text exactly, case included, and the entry must be
        // enabled.
        if (entry.data().toString() == wanted && (model->flags(entry) & Qt::ItemIsEnabled)) return 1;
    }
    return 0;
}

}  // namespace plat
