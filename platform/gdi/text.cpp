// Text: placement by the context's alignment around its reference point, upright
// or turned by the font's escapement, with an opaque or transparent background.
#include <QFontMetrics>
#include <QPainter>

#include "platform/gdi/gdi_internal.h"

namespace plat {

using namespace detail;

namespace {

constexpr uint32_t kHorizontalMask = TA_RIGHT | TA_CENTER;
constexpr uint32_t kVerticalMask = TA_BASELINE | TA_BOTTOM;

// The offset of the text's left end from the reference point, along the text.
int AlongOffset(uint32_t align, int width) {
    switch (align & kHorizontalMask) {
    case TA_RIGHT: return -width;
    case TA_CENTER: return -width / 2;
    default: return 0;
    }
}

// The offset of the cell's top from the reference point, across the text.
int AcrossOffset(uint32_t align, const FontImpl* font) {
    switch (align & kVerticalMask) {
    case TA_BASELINE: return -font->ascent;
    case TA_BOTTOM: return -(font->ascent + font->descent);
    default: return 0;
    }
}

}  // namespace

int TextOut(Hdc dc, int x, int y, const char* text, int length) {
    if (!IsLiveDc(dc) || dc->image == nullptr || text == nullptr || length < 0) return 0;
    if (length == 0) return 1;
    const FontImpl* font = dc->font;
    QString s = QString::fromLatin1(text, length);
    int width = QFontMetrics(font->font).horizontalAdvance(s);
    int left = AlongOffset(dc->align, width);
    int top = AcrossOffset(dc->align, font);
    QPainter* painter = PainterOf(dc);
    painter->save();
    painter->translate(x, y);
    // Escapement in tenths of a degree, anticlockwise.
    if (font->escapement != 0) painter->rotate(-font->escapement / 10.0);
    if (dc->bkMode == OPAQUE) {
        painter->fillRect(QRect(left, top, width, font->ascent + font->descent), QColor(ToRgb(dc->bkColor)));
    }
    painter->setFont(font->font);
    painter->setPen(QColor(ToRgb(dc->textColor)));
    painter->drawText(QPoint(left, top + font->ascent), s);
    painter->restore();
    return 1;
}

int GetTextExtentPoint(Hdc dc, const char* text, int length, Point* size) {
    if (!IsLiveDc(dc) || text == nullptr || length < 0 || size == nullptr) return 0;
    const FontImpl* font = dc->font;
    size->x = QFontMetrics(font->font).horizontalAdvance(QString::fromLatin1(text, length));
    size->y = font->ascent + font->descent;
    return 1;
}

}  // namespace plat
