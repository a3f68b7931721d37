// Message boxes and modal dialogs built from dialog resources.
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTextLayout>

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

// Lays each paragraph of the text out in the font at that width, as Qt wraps a
// label's text; gives 1 when a line is wider than that: a run with no place to break.
int LayOutLines(const QString& text, const QFont& font, int width, QTextOption::WrapMode wrap, QStringList* lines) {
    QTextOption option;
    option.setWrapMode(wrap);
    int over = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList wrapped;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (line.naturalTextWidth() > width) over = 1;
            wrapped << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // The space where a line wraps is the break itself.
        for (qsizetype i = 0; i + 1 < wrapped.size(); ++i) {
            while (!wrapped[i].isEmpty() && wrapped[i].back().isSpace()) wrapped[i].chop(1);
        }
        if (lines != nullptr) *lines << (wrapped.isEmpty() ? QStringList{QString()} : wrapped);
    }
    return over;
}

// Qt wraps a message box's text at the places a line may break (spaces, after a
// slash) and makes the box as wide as the longest run it cannot break, up to a
// limit: a longer run, a long path, went on past the box's edge. Once Qt has sized
// the box, such a text is laid out again at its label's width, breaking inside a
// run where nothing else fits, and the label shows it with those breaks; Qt sizes
// the box again, and it is placed again. Other texts keep Qt's own wrapping.
class MessageBoxFrame : public QMessageBox {
public:
    MessageBoxFrame(const QString& caption, const QString& text, StandardButtons buttons, QWidget* owner)
        : QMessageBox(NoIcon, caption, QString(), buttons, owner), text_(text) {
        // The program's texts are plain: a path with "<b>" in it is no markup.
        setTextFormat(Qt::PlainText);
        setText(text);
    }
    const QString& Text() const { return text_; }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (BreakLongRuns()) adjustPosition(parentWidget());
    }

private:
    int BreakLongRuns() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label == nullptr) return 0;
        layout()->activate();
        const int width = label->contentsRect().width() - 2 * label->margin();
        if (width <= 0 || !LayOutLines(text_, label->font(), width, QTextOption::WordWrap, nullptr)) return 0;
        QStringList lines;
        LayOutLines(text_, label->font(), width, QTextOption::WrapAtWordBoundaryOrAnywhere, &lines);
        setText(lines.join(QLatin1Char('\n')));
        return 1;
    }

    QString text_;
};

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

QString detail::MessageBoxText(const QMessageBox* box) {
    auto* frame = dynamic_cast<const MessageBoxFrame*>(box);
    return frame != nullptr ? frame->Text() : box->text();
}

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
    MessageBoxFrame box(FromLatin1(caption), FromLatin1(text), buttons, OwnerWidget(owner));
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
