// Glyphs per font: each Latin-1 character is shaped and rasterised once, by Qt's own
// text drawing of that character alone, and kept as its advance and its runs of ink
// pixels; TextOut then writes those runs straight into the image.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_internal.h"

namespace plat::detail {

namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;
// Larger fonts draw through the painter: their scratch image would be too large.
constexpr int kLargestScratch = 1024;

// A square that holds any glyph of the font around a pen point in its middle.
int ScratchSide(const FontImpl* font) {
    int em = font->font.pixelSize();
    int stretch = std::max(font->font.stretch(), 100);
    return 4 * (em * stretch / 100) + 4 * em + 16;
}

QImage NewScratch(int side) {
    QImage scratch(side, side, QImage::Format_RGB32);
    scratch.fill(kPaper);
    return scratch;
}

// One scratch image for the glyphs of every font the glyph cache serves, grown to the
// largest side asked for and all paper between glyphs: each glyph's ink box is painted
// back once its runs are kept. Kept for the process: a fresh image per glyph costs its
// pages and a paint engine. A larger font's few glyphs (only their advances are used)
// take an image of their own.
QImage& Scratch(int side, QImage* ownImage) {
    if (side > kLargestScratch) return *ownImage = NewScratch(side);
    static QImage* scratch = nullptr;
    if (scratch == nullptr || scratch->width() < side) {
        delete scratch;
        scratch = new QImage(NewScratch(side));
    }
    return *scratch;
}

// The character drawn alone, black on white, with the pen point at the middle of the
// scratch's top-left side x side square, and cut to that square.
void DrawAlone(QImage& scratch, const FontImpl* font, QChar character, int side) {
    QPainter painter(&scratch);
    painter.setClipRect(0, 0, side, side);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.translate(side / 2, side / 2);
    if (font->escapement == 900) painter.rotate(-90);
    painter.setFont(font->font);
    painter.setPen(QColor(Qt::black));
    painter.drawText(QPoint(0, 0), QString(character));
}

// Paints the glyph's ink box back to paper.
void ClearInk(QImage& scratch, const Glyph& glyph, int side) {
    if (glyph.inkLeft > glyph.inkRight) return;
    for (int y = glyph.inkTop; y <= glyph.inkBottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(scratch.scanLine(y + side / 2));
        std::fill(row + glyph.inkLeft + side / 2, row + glyph.inkRight + side / 2 + 1, kPaper);
    }
}

void WidenInk(Glyph* glyph, const GlyphSpan& span) {
    const auto right = static_cast<int16_t>(span.dx + span.length - 1);
    if (glyph->inkLeft > glyph->inkRight) {
        glyph->inkLeft = span.dx;
        glyph->inkRight = right;
        glyph->inkTop = glyph->inkBottom = span.dy;
        return;
    }
    glyph->inkLeft = std::min(glyph->inkLeft, span.dx);
    glyph->inkRight = std::max(glyph->inkRight, right);
    glyph->inkTop = std::min(glyph->inkTop, span.dy);
    glyph->inkBottom = std::max(glyph->inkBottom, span.dy);
}

// The ink of the scratch image as runs along its rows, from the pen point.
void KeepSpans(FontImpl* font, const QImage& scratch, int side, Glyph* glyph) {
    glyph->first = static_cast<uint32_t>(font->spans.size());
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < side;) {
            if (row[x] == kPaper) {
                ++x;
                continue;
            }
            int start = x;
            while (x < side && row[x] != kPaper) ++x;
            GlyphSpan span{static_cast<int16_t>(start - side / 2), static_cast<int16_t>(y - side / 2),
                           static_cast<int16_t>(x - start)};
            font->spans.push_back(span);
            WidenInk(glyph, span);
        }
    }
    glyph->count = static_cast<uint16_t>(font->spans.size() - glyph->first);
}

}  // namespace

bool DrawsFromGlyphs(const FontImpl* font) {
    return (font->escapement == 0 || font->escapement == 900) && !font->font.underline() && !font->font.strikeOut() &&
           ScratchSide(font) <= kLargestScratch;
}

const Glyph& GlyphOf(FontImpl* font, uint8_t character) {
    Glyph& glyph = font->glyphs[character];
    if (glyph.ready) return glyph;
    // Latin-1 is the first 256 code points.
    QChar c(static_cast<char16_t>(character));
    glyph.advance = static_cast<int32_t>(std::lround(QFontMetricsF(font->font).horizontalAdvance(c) * 64));
    const int side = ScratchSide(font);
    QImage ownImage;
    QImage& scratch = Scratch(side, &ownImage);
    DrawAlone(scratch, font, c, side);
    KeepSpans(font, scratch, side, &glyph);
    ClearInk(scratch, glyph, side);
    glyph.ready = true;
    return glyph;
}

}  // namespace plat::detail
