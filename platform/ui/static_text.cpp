// Static texts as the layer's own light widget: a one-line Latin-1 text at the top
// of its field, left, centred or right, drawn over whatever lies beneath. A text in
// a font the glyph cache serves is written from the glyphs into a small image of its
// ink once, when it changes, where Qt's layout places them; a paint only draws that
// image. Larger fonts draw through the painter, as TextOut draws them.
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <string>

#include "platform/gdi/gdi_internal.h"
#include "platform/ui/direct_paint.h"
#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

constexpr uint32_t kTransparent = 0;

class StaticText : public QWidget, public DirectPainted {
public:
    StaticText(uint32_t kind, QWidget* parent)
        : QWidget(parent),
          align_(kind == SS_CENTER  ? TA_CENTER
                 : kind == SS_RIGHT ? TA_RIGHT
                                    : TA_LEFT) {
        // Statics take no clicks: they fall through to the window beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The default control font, as the controls' class fonts give it; most
        // parents already have it, and then nothing changes.
        if (font() != DefaultControlFont()->font) setFont(DefaultControlFont()->font);
    }

    // A new text: the area it changes on the screen is added to what is to be shown.
    void SetText(const std::string& text) {
        const bool wasBlank = text_.empty();
        text_ = text;
        eachGlyph_ = PlacesEachGlyph(text_.data(), Length());
        // A blank static paints a plain face (the program lays them behind its
        // controls); one with text draws only the text, so its field never cuts
        // into a face of another colour (the live panel's raised band).
        if (wasBlank != text_.empty()) changed_ = rect();
        Rebuild();
    }

    // A new font: the whole field is to be shown again.
    void SetFont(FontImpl* font) {
        font_ = font;
        Rebuild();
        changed_ = rect();
        update();
    }

    // A blank field fills its face; a text from the glyph cache blends its ink.
    bool PaintsDirectly(const QRect&) const override {
        return text_.empty() ? FillsDirectly(Face()) : FromGlyphs();
    }
    bool CoversField() const override { return text_.empty(); }

    // The area that changed since it was last taken, which now counts as shown.
    QRect TakeChanged() {
        QRect area = changed_;
        changed_ = QRect();
        return area;
    }

protected:
    // A blank field's face is painted here, not by Qt's background fill: that would
    // make the field opaque to Qt, and a repaint of its parent alone would then
    // leave it out beneath the texts laid over it.
    void paintEvent(QPaintEvent* event) override {
        QPoint offset;
        DirectPaint direct(this, redirected(&offset), offset, sharedPainter(), event->region());
        if (text_.empty()) {
            FillPaintRegion(this, &direct, event->rect(), Face());
            return;
        }
        if (waiting_) {
            waiting_ = false;
            Build();
        }
        const QRgb colour = TextColour();
        if (!FromGlyphs()) {
            QPainter painter(this);
            painter.setFont(font_->font);
            painter.setPen(QColor::fromRgba(qUnpremultiply(colour)));
            painter.drawText(QPoint(left_, font_->ascent), shown_);
            return;
        }
        if (box_.isEmpty()) return;
        if (colour != inkColour_) Recolour(colour);
        if (direct.Blend(image_, Used(), box_.topLeft())) return;
        QPainter(this).drawImage(box_.topLeft(), image_, Used());
    }

    // The colours come from the palette's current colour group, which follows the
    // palette, the enabled state, the window's activation and being shown: taken
    // again after any of these changes.
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        coloursKnown_ = false;
    }
    void showEvent(QShowEvent*) override { coloursKnown_ = false; }
    void hideEvent(QHideEvent*) override { coloursKnown_ = false; }

    // Qt repaints a resized field whole.
    void resizeEvent(QResizeEvent*) override {
        Rebuild();
        changed_ = QRect();
    }

private:
    bool FromGlyphs() const { return eachGlyph_ && DrawsFromGlyphs(font_) && font_->escapement == 0; }

    int Length() const { return static_cast<int>(text_.size()); }

    // The left end of the text's cell in the field, as TextOut places it from the
    // field's left end, middle or right end.
    int CellLeft() const {
        const int reference = align_ == TA_CENTER ? width() / 2 : align_ == TA_RIGHT ? width() : 0;
        return reference + AlongOffset(align_, TextWidth(font_, text_.data(), Length()));
    }

    // Writes the text's ink into the image and notes the area whose pixels change (the
    // old ink and the new). The image holds the box the ink takes in the field, from its
    // top-left corner; it is made when a text first needs it and again when a text's box
    // outgrows it.
    void Rebuild() {
        // A field not yet given its size (created, placed, not yet shown) waits for
        // its first resize event, or a paint before it: its ink is then written once,
        // where it belongs, and the statics of pages hidden at start-up write none
        // until they are shown.
        waiting_ = testAttribute(Qt::WA_PendingResizeEvent);
        if (!waiting_) Build();
    }

    void Build() {
        changed_ |= box_;
        Clear(Used());
        box_ = QRect();
        left_ = CellLeft();
        if (!FromGlyphs()) {
            shown_ = QString::fromLatin1(text_.data(), static_cast<qsizetype>(text_.size()));
            changed_ = rect();
            return;
        }
        if (text_.empty()) return;
        const QRect box = TextInkRect(font_, text_.data(), Length(), left_, 0, rect());
        if (box.isEmpty()) return;
        if (image_.width() < box.width() || image_.height() < box.height()) {
            image_ = QImage(std::max(image_.width(), box.width()), std::max(image_.height(), box.height()),
                            QImage::Format_ARGB32_Premultiplied);
            if (image_.isNull()) return;
            image_.fill(kTransparent);
        }
        box_ = box;
        WriteInk(TextColour());
        changed_ |= box_;
    }

    // The part of the image the ink is written into.
    QRect Used() const { return QRect(QPoint(0, 0), box_.size()); }

    // The palette's text colour and face of the static's current colour group
    // (disabled, say), taken from the palette once: palette() looks for the active
    // window at every call.
    void TakeColours() const {
        if (coloursKnown_) return;
        const QPalette& colours = palette();
        textColour_ = qPremultiply(colours.color(QPalette::WindowText).rgba());
        face_ = colours.brush(backgroundRole());
        coloursKnown_ = true;
    }
    QRgb TextColour() const {
        TakeColours();
        return textColour_;
    }
    const QBrush& Face() const {
        TakeColours();
        return face_;
    }

    void WriteInk(QRgb colour) {
        inkColour_ = colour;
        WriteTextInk(&image_, Used(), font_, text_.data(), Length(), left_ - box_.x(), -box_.y(), colour);
    }

    // The rows from the pixels taken once: scanLine() checks for a private copy at
    // every row.
    void Clear(const QRect& area) {
        if (area.isEmpty()) return;
        uchar* bits = image_.bits();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(bits + y * image_.bytesPerLine());
            std::fill(row + area.left(), row + area.right() + 1, kTransparent);
        }
    }

    // The text colour changed since the ink was written: the ink is written again.
    void Recolour(QRgb colour) {
        Clear(Used());
        WriteInk(colour);
    }

    const uint32_t align_;
    FontImpl* font_ = DefaultControlFont();
    std::string text_;
    QString shown_;  // the text for the painter
    QImage image_;   // premultiplied: the ink opaque, transparent elsewhere
    QRect box_;      // the rectangle the ink takes in the field; the image holds it from (0, 0)
    int left_ = 0;   // the left end of the text's cell in the field
    QRgb inkColour_ = 0;
    QRect changed_;
    bool waiting_ = false;   // the ink waits for the field's size
    bool eachGlyph_ = true;  // the glyph cache can draw the text (PlacesEachGlyph)
    mutable bool coloursKnown_ = false;
    mutable QRgb textColour_ = 0;
    mutable QBrush face_;
};

StaticText* AsStaticText(const Window* window) {
    return IsStaticText(window) ? static_cast<StaticText*>(window->widget) : nullptr;
}

}  // namespace

bool IsStaticText(const Window* window) {
    return window->kind == Kind::Static && (window->style & CONTROL_KIND_MASK) != SS_ICON && window->widget != nullptr;
}

QWidget* NewStaticText(Window* window, const char* text, QWidget* parent) {
    auto* widget = new StaticText(window->style & CONTROL_KIND_MASK, parent);
    widget->SetText(text != nullptr ? text : "");
    // Shown whole when it is first shown.
    widget->TakeChanged();
    return widget;
}

void SetStaticText(Window* window, const std::string& text) {
    if (StaticText* widget = AsStaticText(window)) widget->SetText(text);
}

void SetStaticFont(Window* window, FontImpl* font) {
    if (StaticText* widget = AsStaticText(window)) widget->SetFont(font != nullptr ? font : DefaultControlFont());
}

QRect TakeStaticChange(Window* window) {
    StaticText* widget = AsStaticText(window);
    return widget != nullptr ? widget->TakeChanged() : QRect();
}

}  // namespace plat::detail
