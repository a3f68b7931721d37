// The standard controls as Qt widgets: push buttons, check boxes, group boxes,
// static texts, one-line edits and drop-down lists, with their messages and their
// click notification to the parent.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QValidator>
#include <QWheelEvent>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_internal.h"
#include "platform/ui/direct_paint.h"
#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

// An etched frame with its caption; it paints no background inside, so whatever
// lies beneath shows through. A QGroupBox only for its class font (the caption is
// its own, never the box's title); the caption is in the default control font,
// which its controls then find in their parent from their creation.
class GroupBoxWidget : public QGroupBox {
public:
    explicit GroupBoxWidget(QWidget* parent) : QGroupBox(parent) { setFont(DefaultControlFont()->font); }
    void SetCaption(const QString& caption) {
        caption_ = caption;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFontMetrics metrics(font());
        int top = metrics.height() / 2;
        QRect frame(0, top, width() - 1, height() - top - 1);
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawRect(frame.adjusted(1, 1, 0, 0));
        if (caption_.isEmpty()) return;
        QString text = caption_;
        text.remove(QLatin1Char('&'));
        QRect band(6, 0, metrics.horizontalAdvance(text) + 4, metrics.height());
        painter.fillRect(band, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(band.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    }

private:
    QString caption_;
};

// Without horizontal scrolling an edit accepts no more text than fits its width.
class FitsWidthValidator : public QValidator {
public:
    explicit FitsWidthValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        return QFontMetrics(edit_->font()).horizontalAdvance(input) <= AvailableWidth() ? Acceptable : Invalid;
    }

private:
    // The line edit's text area less its inner margin of 2 on each side and the caret.
    int AvailableWidth() const {
        QMargins margins = edit_->textMargins();
        return edit_->contentsRect().width() - margins.left() - margins.right() - 2 * 2 - 1;
    }
    QLineEdit* edit_;
};

// A one-line edit with a thin black border (WS_BORDER).
class EditWidget : public QLineEdit {
public:
    EditWidget(QWidget* parent, bool border) : QLineEdit(parent), border_(border) {
        setFrame(false);
        if (border_) setTextMargins(1, 1, 1, 1);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (!border_) return;
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }

private:
    bool border_;
};

// A push button whose highlight state (shown pressed) stays until changed, also
// while it is disabled; a press of the user's takes it over and its release ends it.
class PushButtonWidget : public QPushButton, public DirectPainted {
public:
    PushButtonWidget(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        // The classic face fills the whole rectangle: nothing beneath it is painted
        // when the button, or a child of it, is repainted.
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(this, &QAbstractButton::pressed, [this] { highlighted_ = false; });
    }
    void SetHighlight(bool on) {
        highlighted_ = on;
        setDown(on);
    }
    bool Highlighted() const { return highlighted_ || isDown(); }

    bool PaintsDirectly(const QRect& area) const override {
        return PlainFace(area) && FillsDirectly(palette().button());
    }
    // Its bevel is not a plain fill.
    bool CoversField() const override { return false; }

protected:
    // Inside its 2-pixel bevel, the face of a button without caption, icon or focus
    // frame is a plain fill: a repaint there (the live panel's values changing over
    // its frame, 50 times a second) fills without drawing the whole button.
    void paintEvent(QPaintEvent* event) override {
        if (PlainFace(event->rect())) {
            QPoint offset;
            DirectPaint direct(this, redirected(&offset), offset, sharedPainter(), event->region());
            FillPaintRegion(this, &direct, event->rect(), palette().button());
            return;
        }
        QPushButton::paintEvent(event);
    }

    void changeEvent(QEvent* event) override {
        QPushButton::changeEvent(event);
        // Qt releases a button when it is disabled; the highlight stays.
        if (event->type() == QEvent::EnabledChange && highlighted_) setDown(true);
    }

private:
    bool PlainFace(const QRect& area) const {
        const QRect face = rect().adjusted(kBevel, kBevel, -kBevel, -kBevel);
        return text().isEmpty() && icon().isNull() && !hasFocus() && face.contains(area);
    }

    static constexpr int kBevel = 2;
    bool highlighted_ = false;
};

QPushButton* NewPushButton(Window* window, const QString& text, QWidget* parent) {
    auto* button = new PushButtonWidget(text, parent);
    button->setDefault((window->style & CONTROL_KIND_MASK) == BS_DEFPUSHBUTTON);
    button->setAutoDefault(false);
    Hwnd handle = window->handle;
    QObject::connect(button, &QAbstractButton::clicked, [handle] {
        if (Window* w = FromHandle(handle)) NotifyParent(w, BN_CLICKED);
    });
    return button;
}

QCheckBox* NewCheckBox(Window* window, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    Hwnd handle = window->handle;
    QObject::connect(box, &QAbstractButton::clicked, [handle] {
        if (Window* w = FromHandle(handle)) NotifyParent(w, BN_CLICKED);
    });
    return box;
}

// An icon static: dialogs give it its picture.
QLabel* NewIconStatic(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Statics take no clicks: they fall through to the window beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A drop-down list that the wheel moves only while it is dropped down: then its
// list, a pop-up of its own, takes the wheel; closed, it lets the wheel pass.
class ComboBoxWidget : public QComboBox {
public:
    explicit ComboBoxWidget(QWidget* parent) : QComboBox(parent) { setEditable(false); }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

bool IsControlMouseMessage(uint32_t message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || message == WM_CONTEXTMENU;
}

int CopyText(const std::string& text, uintptr_t size, intptr_t buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

bool RedrawHeld(const Window* window) {
    for (; window != nullptr; window = window->parent)
        if (window->redrawHeld) return true;
    return false;
}

// Whether Qt counts the widget as opaque: it then leaves the widget out of a
// repaint of its parent, which paints around it.
bool OpaqueToQt(const QWidget* widget) {
    if (widget->testAttribute(Qt::WA_OpaquePaintEvent) || widget->testAttribute(Qt::WA_PaintOnScreen)) return true;
    if (!widget->autoFillBackground()) return false;
    const QBrush& fill = widget->palette().brush(widget->backgroundRole());
    return fill.style() != Qt::NoBrush && fill.isOpaque();
}

// Whether an opaque widget inside the base lies beneath the area of the widget: an
// opaque ancestor below the base, or an opaque widget under it or under one of
// those ancestors. A repaint of the base alone leaves such a widget out, and with
// it what lies over it.
bool OpaqueBeneath(const QWidget* widget, const QWidget* base, QRect area) {
    for (const QWidget* w = widget; w != base && !w->isWindow(); w = w->parentWidget()) {
        if (w != widget && OpaqueToQt(w)) return true;
        const QWidget* parent = w->parentWidget();
        if (parent == nullptr) return false;
        area.translate(w->pos());
        for (const QObject* object : parent->children()) {
            if (object == w) break;
            if (!object->isWidgetType()) continue;
            auto* sibling = static_cast<const QWidget*>(object);
            if (sibling->geometry().intersects(area) && !sibling->isHidden() && !sibling->isWindow() &&
                OpaqueToQt(sibling))
                return true;
        }
    }
    return false;
}

// A static whose held-back text changed, and the area (its coordinates) it changed.
struct HeldBackChange {
    QWidget* widget;
    QRect area;
};

// The areas, in the base widget's coordinates, that the held-back texts of the
// statics in the window change (each text's old box and new one), and the statics
// with their areas; the texts count as shown from now on. A region of those areas
// alone: the unchanged statics between them are not painted again, and a repaint
// writes no pixel a text leaves as it was.
void TakeHeldBackTexts(Window* window, const QWidget* base, QRegion* area, std::vector<HeldBackChange>* changes) {
    if (window->textHeldBack && window->widget != nullptr) {
        window->textHeldBack = false;
        const QRect changed = TakeStaticChange(window);
        if (!changed.isEmpty()) {
            changes->push_back(HeldBackChange{window->widget, changed});
            *area += changed.translated(window->widget->mapTo(base, QPoint(0, 0)));
        }
    }
    for (Window* child : window->children)
        if (!child->redrawHeld) TakeHeldBackTexts(child, base, area, changes);
}

std::string TextOf(const Window* window) {
    if (window->kind == Kind::Edit) return ToLatin1(static_cast<QLineEdit*>(window->widget)->text());
    return window->text;
}

void SetText(Window* window, const char* text) {
    // A static already showing the text has nothing new to show: the live panel
    // rewrites every field 50 times a second.
    bool same = window->kind == Kind::Static && window->text == (text != nullptr ? text : "");
    window->text = text != nullptr ? text : "";
    if (same) return;
    switch (window->kind) {
    case Kind::Button:
    case Kind::CheckBox: static_cast<QAbstractButton*>(window->widget)->setText(FromLatin1(text)); break;
    case Kind::GroupBox: static_cast<GroupBoxWidget*>(window->widget)->SetCaption(FromLatin1(text)); break;
    case Kind::Static: {
        if (!IsStaticText(window)) break;
        SetStaticText(window, window->text);
        if (RedrawHeld(window)) {
            window->textHeldBack = true;
            break;
        }
        // Shown on the screen now, without processing any message.
        QRect changed = TakeStaticChange(window);
        if (!changed.isEmpty()) window->widget->repaint(changed);
        break;
    }
    case Kind::Edit: {
        auto* edit = static_cast<QLineEdit*>(window->widget);
        edit->setText(FromLatin1(text));
        edit->setCursorPosition(0);
        break;
    }
    default: break;
    }
}

intptr_t ButtonMessage(Window* window, uint32_t message, uintptr_t wParam) {
    auto* button = static_cast<QAbstractButton*>(window->widget);
    auto* push = window->kind == Kind::Button ? static_cast<PushButtonWidget*>(window->widget) : nullptr;
    switch (message) {
    case BM_SETSTATE:
        if (push != nullptr) push->SetHighlight(wParam != 0);
        if (push == nullptr) button->setDown(wParam != 0);
        return 0;
    case BM_GETSTATE: {
        bool pushed = push != nullptr ? push->Highlighted() : button->isDown();
        return (pushed ? BST_PUSHED : 0) | (button->isChecked() ? 1 : 0);
    }
    case BM_SETCHECK:
        if (window->kind == Kind::CheckBox) button->setChecked(wParam == BST_CHECKED);
        return 0;
    case BM_GETCHECK: return window->kind == Kind::CheckBox && button->isChecked() ? 1 : 0;
    default: return 0;
    }
}

intptr_t ComboMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* combo = static_cast<QComboBox*>(window->widget);
    switch (message) {
    case CB_ADDSTRING: {
        // Adding an item never makes a selection.
        int current = combo->currentIndex();
        combo->addItem(FromLatin1(reinterpret_cast<const char*>(lParam)));
        combo->setCurrentIndex(current);
        return combo->count() - 1;
    }
    case CB_SETCURSEL: {
        auto index = static_cast<intptr_t>(wParam);
        if (index < 0 || index >= combo->count()) {
            combo->setCurrentIndex(-1);
            return CB_ERR;
        }
        combo->setCurrentIndex(static_cast<int>(index));
        return index;
    }
    case CB_GETCURSEL: return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
    case CB_GETCOUNT: return combo->count();
    default: return 0;
    }
}

}  // namespace

bool ControlKindFor(const char* className, uint32_t style, Kind* kind) {
    if (className == nullptr) return false;
    uint32_t field = style & CONTROL_KIND_MASK;
    if (strcasecmp(className, "BUTTON") == 0) {
        *kind = field == BS_AUTOCHECKBOX ? Kind::CheckBox : field == BS_GROUPBOX ? Kind::GroupBox : Kind::Button;
    } else if (strcasecmp(className, "STATIC") == 0) {
        *kind = Kind::Static;
    } else if (strcasecmp(className, "EDIT") == 0) {
        *kind = Kind::Edit;
    } else if (strcasecmp(className, "COMBOBOX") == 0) {
        *kind = Kind::ComboBox;
    } else {
        return false;
    }
    return true;
}

QWidget* CreateControlWidget(Window* window, const char* text, QWidget* parent) {
    QString s = FromLatin1(text);
    QWidget* widget = nullptr;
    switch (window->kind) {
    case Kind::Button: widget = NewPushButton(window, s, parent); break;
    case Kind::CheckBox: widget = NewCheckBox(window, s, parent); break;
    case Kind::GroupBox: {
        auto* group = new GroupBoxWidget(parent);
        group->SetCaption(s);
        widget = group;
        break;
    }
    case Kind::Static:
        widget = (window->style & CONTROL_KIND_MASK) == SS_ICON ? NewIconStatic(parent)
                                                                : NewStaticText(window, text, parent);
        break;
    case Kind::Edit: {
        auto* edit = new EditWidget(parent, (window->style & WS_BORDER) != 0);
        if ((window->style & ES_AUTOHSCROLL) == 0) edit->setValidator(new FitsWidthValidator(edit));
        edit->setText(s);
        widget = edit;
        break;
    }
    case Kind::ComboBox: widget = new ComboBoxWidget(parent); break;
    default: return nullptr;
    }
    widget->setFocusPolicy(window->kind == Kind::Static || window->kind == Kind::GroupBox ? Qt::NoFocus
                                                                                          : Qt::ClickFocus);
    // A control's mouse input is its own: what it leaves is not passed to its parent.
    if (TakesMouseInput(window)) widget->setAttribute(Qt::WA_NoMousePropagation);
    window->text = text != nullptr ? text : "";
    return widget;
}

intptr_t ControlWindowProc(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    switch (message) {
    case WM_SETTEXT: SetText(window, reinterpret_cast<const char*>(lParam)); return 1;
    case WM_GETTEXT: return CopyText(TextOf(window), wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<intptr_t>(TextOf(window).size());
    case WM_SETFONT:
        window->font = reinterpret_cast<Hfont>(wParam);
        if (FontImpl* font = AsFont(window->font)) window->widget->setFont(font->font);
        SetStaticFont(window, AsFont(window->font));
        return 0;
    case WM_GETFONT: return reinterpret_cast<intptr_t>(window->font);
    case WM_SETREDRAW: SetRedraw(window, wParam != 0); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: DeliverKeyToControl(window->widget, message, wParam, lParam, window->kind != Kind::Edit); return 0;
    default: break;
    }
    if (IsControlMouseMessage(message)) {
        if (TakesMouseInput(window)) DeliverMouseToControl(window, message, wParam, lParam);
        return 0;
    }
    bool button = window->kind == Kind::Button || window->kind == Kind::CheckBox;
    if (button && message >= BM_GETCHECK && message <= BM_SETSTATE) return ButtonMessage(window, message, wParam);
    if (window->kind == Kind::ComboBox && message >= CB_ADDSTRING && message <= CB_GETCOUNT) {
        return ComboMessage(window, message, wParam, lParam);
    }
    // Everything else, a child's WM_COMMAND included, is dropped here.
    return 0;
}

// Giving redraw back shows the changed texts at once: straight into the backing
// store where it can, else through Qt's repaint of the window. That repaint leaves
// out what lies over an opaque widget inside the window, so a static over one is
// marked on itself as well.
void SetRedraw(Window* window, bool on) {
    window->redrawHeld = !on;
    if (!on || window->widget == nullptr || RedrawHeld(window->parent)) return;
    QWidget* base = window->widget;
    QRegion area;
    static std::vector<HeldBackChange> changes;  // kept: the tick allocates no list
    changes.clear();
    TakeHeldBackTexts(window, base, &area, &changes);
    if (area.isEmpty() || !base->isVisible() || RepaintDirectly(base, area)) return;
    for (const HeldBackChange& change : changes)
        if (OpaqueBeneath(change.widget, base, change.area)) change.widget->update(change.area);
    base->repaint(area);
}

void NotifyParent(Window* window, uint16_t code) {
    if (window->parent == nullptr) return;
    SendMessage(window->parent->handle, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(window->id), code),
                reinterpret_cast<intptr_t>(window->handle));
}

}  // namespace plat::detail
