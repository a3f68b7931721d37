// Message boxes and modal dialogs built from dialog resources.
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include "platform/ui/dialogs.h"
#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resource_types.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// Dialog units to pixels.
constexpr int kUnitX = 2;
constexpr int kUnitY = 2;

// Esc and the close box ask the dialog procedure (IDCANCEL); only EndDialog ends it.
class DialogFrame : public QDialog {
public:
    DialogFrame(Hwnd handle, QWidget* owner) : QDialog(owner), handle_(handle) {}
    void reject() override { SendMessage(handle_, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(IDCANCEL), 0), 0); }

private:
    Hwnd handle_;
};

intptr_t DialogWindowProc(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || window->dialogProc == nullptr) return 0;
    return window->dialogProc(hwnd, message, wParam, lParam);
}

const DialogResource* FindDialog(Hinstance instance, const ResourceId& id) {
    if (instance == nullptr) return nullptr;
    for (int i = 0; i < instance->dialogCount; ++i) {
        if (SameResourceId(instance->dialogs[i].id, id)) return &instance->dialogs[i];
    }
    return nullptr;
}

void AddItem(Hinstance instance, Hwnd dialog, const DialogItem& item) {
    Hwnd control =
        CreateWindow(item.className, item.text, item.style | WS_CHILD | WS_VISIBLE, item.x * kUnitX, item.y * kUnitY,
                     item.width * kUnitX, item.height * kUnitY, dialog, MenuFromId(item.id), instance, nullptr);
    Window* window = FromHandle(control);
    if (window == nullptr || window->kind != Kind::Static || (item.style & CONTROL_KIND_MASK) != SS_ICON) return;
    auto* label = static_cast<QLabel*>(window->widget);
    label->setAutoFillBackground(false);
    label->setPixmap(QPixmap::fromImage(IconImage(LoadIcon(instance, item.iconId))));
}

void FocusDefaultButton(Window* dialog) {
    for (Window* child : dialog->children) {
        if (child->kind == Kind::Button && (child->style & CONTROL_KIND_MASK) == BS_DEFPUSHBUTTON) {
            SetFocus(child->handle);
            return;
        }
    }
}

intptr_t MessageBoxResult(int button, uint32_t type) {
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return type == MB_OK ? IDOK : type == MB_YESNO ? IDNO : IDCANCEL;
    }
}

}  // namespace

QWidget* detail::OwnerWidget(Hwnd owner) {
    Window* window = FromHandle(owner);
    if (window == nullptr) return nullptr;
    return window->frame != nullptr ? window->frame : window->widget->window();
}

void detail::ActivateOwner(Hwnd owner) {
    QWidget* top = OwnerWidget(owner);
    Window* window = top != nullptr ? FromWidget(top) : nullptr;
    if (window == nullptr) return;
    top->activateWindow();
    SendMessage(window->handle, WM_ACTIVATE, WA_ACTIVE, 0);
}

int MessageBox(Hwnd owner, const char* text, const char* caption, uint32_t type) {
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (type == MB_OKCANCEL) buttons = QMessageBox::Ok | QMessageBox::Cancel;
    if (type == MB_YESNO) buttons = QMessageBox::Yes | QMessageBox::No;
    if (EndingBySignal()) return static_cast<int>(MessageBoxResult(0, type));
    QMessageBox box(QMessageBox::NoIcon, FromLatin1(caption), FromLatin1(text), buttons, OwnerWidget(owner));
    int button = 0;
    {
        ModalScope modal;
        button = box.exec();
    }
    ActivateOwner(owner);
    return static_cast<int>(MessageBoxResult(button, type));
}

intptr_t DialogBox(Hinstance instance, ResourceId id, Hwnd owner, DlgProc proc) {
    const DialogResource* resource = FindDialog(instance, id);
    if (resource == nullptr) return -1;
    if (EndingBySignal()) return IDCANCEL;
    Window* window = NewWindowRecord(Kind::Dialog);
    window->proc = DialogWindowProc;
    window->dialogProc = proc;
    Hwnd hwnd = window->handle;
    auto* frame = new DialogFrame(hwnd, OwnerWidget(owner));
    window->frame = frame;
    window->widget = frame;
    window->text = resource->caption != nullptr ? resource->caption : "";
    BindWidget(window, frame);
    frame->setWindowTitle(FromLatin1(resource->caption));
    frame->setFixedSize(resource->width * kUnitX, resource->height * kUnitY);
    for (int i = 0; i < resource->count; ++i) AddItem(instance, hwnd, resource->items[i]);
    if (SendMessage(hwnd, WM_INITDIALOG, 0, 0) != 0) FocusDefaultButton(window);
    if (!window->dialogEnded) {
        ModalScope modal;
        frame->exec();
    }
    intptr_t result = window->dialogResult;
    DestroyWindow(hwnd);
    delete frame;
    ActivateOwner(owner);
    return result;
}

int EndDialog(Hwnd dialog, intptr_t result) {
    Window* window = FromHandle(dialog);
    if (window == nullptr || window->kind != Kind::Dialog) return 0;
    window->dialogResult = result;
    window->dialogEnded = true;
    static_cast<QDialog*>(window->frame)->done(static_cast<int>(result));
    return 1;
}

}  // namespace plat
