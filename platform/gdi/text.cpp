// Text: placement by the context's alignment around its reference point, upright
// or turned by the font's escapement, with an opaque or transparent background.
// The glyphs come from the font's cache and are written straight into the image,
// each at the pen position Qt's own layout of the text gives it: the layer's fonts
// are not kerned, so that is the sum of the advances before it.
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "platform/gdi/gdi_internal.h"

namespace plat {

using namespace detail;

namespace {

constexpr uint32_t kHorizontalMask = TA_RIGHT | TA_CENTER;
constexpr uint32_t kVerticalMask = TA_BASELINE | TA_BOTTOM;

// The offset of the cell's top from the reference point, across the text.
int AcrossOffset(uint32_t align, const FontImpl* font) {
    switch (align & kVerticalMask) {
    case TA_BASELINE: return -font->ascent;
    case TA_BOTTOM: return -(font->ascent + font->descent);
    default: return 0;
    }
}

// Writes the glyph's runs with their pen point at (x, y), cut to the clip, and
// widens the drawn rectangle by the glyph's ink. A glyph wholly inside the clip, as
// nearly every one is, is written without a test per run.
class InkWriter {
public:
    // tracked: tell only the glyphs that change a pixel (a window's image, where the
    // text's background is not filled).
    InkWriter(QImage* image, const QRect& clip, QRgb rgb, bool tracked)
        : bits_(image->bits()), stride_(image->bytesPerLine()), clip_(clip), rgb_(rgb), tracked_(tracked) {}

    void Write(const FontImpl* font, const Glyph& glyph, int64_t x, int64_t y) {
        if (glyph.inkLeft > glyph.inkRight) return;
        const int64_t left = x + glyph.inkLeft, right = x + glyph.inkRight;
        const int64_t top = y + glyph.inkTop, bottom = y + glyph.inkBottom;
        if (right < clip_.left() || left > clip_.right() || bottom < clip_.top() || top > clip_.bottom()) return;
        const GlyphSpan* span = font->spans.data() + glyph.first;
        const GlyphSpan* end = span + glyph.count;
        QRgb differ = 0;
        if (left >= clip_.left() && right <= clip_.right() && top >= clip_.top() && bottom <= clip_.bottom()) {
            for (; span != end; ++span) {
                QRgb* from = Row(y + span->dy) + x + span->dx;
                if (tracked_) differ |= Differs(from, span->length);
                std::fill(from, from + span->length, rgb_);
            }
        } else {
            for (; span != end; ++span) differ |= WriteCut(x, y, *span);
        }
        if (tracked_ && differ == 0) return;
        Widen(std::max<int64_t>(left, clip_.left()), std::min<int64_t>(right, clip_.right()),
              std::max<int64_t>(top, clip_.top()), std::min<int64_t>(bottom, clip_.bottom()));
    }
    QRect Drawn() const { return left_ > right_ ? QRect() : QRect(QPoint(left_, top_), QPoint(right_, bottom_)); }

private:
    QRgb* Row(int64_t y) const { return reinterpret_cast<QRgb*>(bits_ + y * stride_); }

    QRgb Differs(const QRgb* from, int64_t length) const {
        QRgb differ = 0;
        for (int64_t k = 0; k < length; ++k) differ |= from[k] ^ rgb_;
        return differ;
    }

    // Gives what differed in the pixels written.
    QRgb WriteCut(int64_t x, int64_t y, const GlyphSpan& span) {
        int64_t row = y + span.dy;
        if (row < clip_.top() || row > clip_.bottom()) return 0;
        int64_t from = std::max<int64_t>(x + span.dx, clip_.left());
        int64_t to = std::min<int64_t>(x + span.dx + span.length - 1, clip_.right());
        if (from > to) return 0;
        QRgb differ = tracked_ ? Differs(Row(row) + from, to - from + 1) : 1;
        std::fill(Row(row) + from, Row(row) + to + 1, rgb_);
        return differ;
    }

    void Widen(int64_t left, int64_t right, int64_t top, int64_t bottom) {
        left_ = std::min(left_, static_cast<int>(left));
        right_ = std::max(right_, static_cast<int>(right));
        top_ = std::min(top_, static_cast<int>(top));
        bottom_ = std::max(bottom_, static_cast<int>(bottom));
    }

    uchar* bits_;
    int64_t stride_;
    QRect clip_;
    QRgb rgb_;
    bool tracked_;
    int left_ = INT32_MAX, right_ = INT32_MIN, top_ = INT32_MAX, bottom_ = INT32_MIN;
};

// The opaque background: the text's cell, in image coordinates and cut to the clip.
// Turned by 900 the cell's along-the-text extent runs upwards from y - left.
QRect CellArea(const FontImpl* font, int64_t x, int64_t y, int left, int top, int width, const QRect& clip) {
    const int64_t cell = font->ascent + font->descent;
    int64_t x0 = x + left, y0 = y + top, w = width, h = cell;
    if (font->escapement == 900) {
        x0 = x + top;
        y0 = y - left - width;
        w = cell;
        h = width;
    }
    int64_t x1 = std::min<int64_t>(x0 + w - 1, clip.right()), y1 = std::min<int64_t>(y0 + h - 1, clip.bottom());
    x0 = std::max<int64_t>(x0, clip.left());
    y0 = std::max<int64_t>(y0, clip.top());
    if (x0 > x1 || y0 > y1) return QRect();
    return QRect(QPoint(static_cast<int>(x0), static_cast<int>(y0)),
                 QPoint(static_cast<int>(x1), static_cast<int>(y1)));
}

void FillCell(Hdc dc, const QRect& area) {
    const QRgb rgb = ToRgb(dc->bkColor);
    uchar* bits = dc->image->bits();
    const qsizetype stride = dc->image->bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + area.left(), row + area.right() + 1, rgb);
    }
}

// Each glyph of the text with the point its ink is placed from. Upright, pen positions
// are truncated along the row; turned, Qt rounds them to the nearest pixel upwards, an
// exact half towards the start.
template <typename Place>
void PlaceGlyphs(FontImpl* font, const char* text, int length, int64_t x, int64_t y, int left, int top, Place place) {
    const bool turned = font->escapement == 900;
    const int64_t baseline = top + font->ascent;
    int64_t pen = 0;  // along the text, in 1/64 pixel
    for (int i = 0; i < length; ++i) {
        const Glyph& glyph = GlyphOf(font, static_cast<uint8_t>(text[i]));
        if (turned) {
            place(glyph, x + baseline, y - left - ((pen + 31) >> 6));
        } else {
            place(glyph, x + left + (pen >> 6), y + baseline);
        }
        pen += glyph.advance;
    }
}

void WriteGlyphs(FontImpl* font, const char* text, int length, int64_t x, int64_t y, int left, int top,
                 InkWriter* ink) {
    PlaceGlyphs(font, text, length, x, y, left, top,
                [font, ink](const Glyph& glyph, int64_t gx, int64_t gy) { ink->Write(font, glyph, gx, gy); });
}

// Fonts the glyphs do not serve, and texts Qt lays out otherwise than glyph by
// glyph: Qt's text drawing, cut to the clip.
void DrawWithPainter(Hdc dc, int x, int y, const char* text, int length, int width, int left, int top) {
    const FontImpl* font = dc->font;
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
    painter->drawText(QPoint(left, top + font->ascent), QString::fromLatin1(text, length));
    painter->restore();
    NoteDrawn(dc, DrawableRect(dc));
}

}  // namespace

bool detail::PlacesEachGlyph(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD) return false;
    }
    return true;
}

int detail::AlongOffset(uint32_t align, int width) {
    switch (align & kHorizontalMask) {
    case TA_RIGHT: return -width;
    case TA_CENTER: return -width / 2;
    default: return 0;
    }
}

int detail::TextWidth(FontImpl* font, const char* text, int length) {
    if (!PlacesEachGlyph(text, length)) {
        return QFontMetrics(font->font).horizontalAdvance(QString::fromLatin1(text, length));
    }
    int64_t sum = 0;
    for (int i = 0; i < length; ++i) sum += GlyphOf(font, static_cast<uint8_t>(text[i])).advance;
    return static_cast<int>(std::min<int64_t>((sum + 32) >> 6, INT32_MAX));
}

QRect detail::WriteTextInk(QImage* image, const QRect& clip, FontImpl* font, const char* text, int length, int x, int y,
                           QRgb rgb) {
    const QRect area = clip.intersected(image->rect());
    if (area.isEmpty() || length <= 0) return QRect();
    InkWriter ink(image, area, rgb, false);
    WriteGlyphs(font, text, length, x, y, 0, 0, &ink);
    return ink.Drawn();
}

QRect detail::TextInkRect(FontImpl* font, const char* text, int length, int x, int y, const QRect& clip) {
    int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
    PlaceGlyphs(font, text, length, x, y, 0, 0, [&](const Glyph& glyph, int64_t gx, int64_t gy) {
        if (glyph.inkLeft > glyph.inkRight) return;
        left = std::min(left, gx + glyph.inkLeft);
        right = std::max(right, gx + glyph.inkRight);
        top = std::min(top, gy + glyph.inkTop);
        bottom = std::max(bottom, gy + glyph.inkBottom);
    });
    left = std::max<int64_t>(left, clip.left());
    right = std::min<int64_t>(right, clip.right());
    top = std::max<int64_t>(top, clip.top());
    bottom = std::min<int64_t>(bottom, clip.bottom());
    if (left > right || top > bottom) return QRect();
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QPoint(static_cast<int>(right), static_cast<int>(bottom)));
}

int TextOut(Hdc dc, int x, int y, const char* text, int length) {
    if (!IsLiveDc(dc) || dc->image == nullptr || text == nullptr || length < 0) return 0;
    if (length == 0) return 1;
    FontImpl* font = dc->font;
    int width = TextWidth(font, text, length);
    int left = AlongOffset(dc->align, width);
    int top = AcrossOffset(dc->align, font);
    if (!DrawsFromGlyphs(font) || !PlacesEachGlyph(text, length)) {
        DrawWithPainter(dc, x, y, text, length, width, left, top);
        return 1;
    }
    QRect clip = DrawableRect(dc);
    if (clip.isEmpty()) return 1;
    QRect cell;
    if (dc->bkMode == OPAQUE) {
        cell = CellArea(font, x, y, left, top, width, clip);
        if (!cell.isEmpty()) FillCell(dc, cell);
    }
    InkWriter ink(dc->image, clip, ToRgb(dc->textColor), dc->window != nullptr && dc->bkMode != OPAQUE);
    WriteGlyphs(font, text, length, x, y, left, top, &ink);
    NoteDrawn(dc, cell.united(ink.Drawn()));
    return 1;
}

int GetTextExtentPoint(Hdc dc, const char* text, int length, Point* size) {
    if (!IsLiveDc(dc) || text == nullptr || length < 0 || size == nullptr) return 0;
    size->x = TextWidth(dc->font, text, length);
    size->y = dc->font->ascent + dc->font->descent;
    return 1;
}

}  // namespace plat
