// Texts as Qt's own painter draws them, for the pictures the views tests expect. The
// fonts are built here from the parameters the palette gives its "Arial" fonts (cell
// height, average width, escapement, extra-light), not taken from the drawing layer:
// a glyph the layer inks wrongly, or a font it chooses wrongly, shows as a
// difference. Text is drawn without antialiasing and without kerning, as the
// program's text is set.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "platform/gdi/gdi.h"

// An "Arial" font of the palette: cell height and average character width in
// pixels, escapement in tenths of a degree (900: the text reads upwards).
struct ArialFontSpec {
    int height, width, escapement;
};
constexpr ArialFontSpec kSmallFont{15, 6, 0};        // gFontSmall
constexpr ArialFontSpec kTitleFont{16, 10, 0};       // gFontTitle
constexpr ArialFontSpec kVerticalFont{16, 10, 900};  // gFontVertical

// "Arial" is Liberation Sans, which has its metrics: an em of 2048 units, a cell of
// 2288 (ascent 1854, descent 434) and an average character 904 wide. A cell height
// gives the em in pixels; the average width stretches the glyphs. Weight 200 is
// extra-light.
inline QFont ArialQFont(const ArialFontSpec& spec) {
    QFont font(QStringLiteral("Liberation Sans"));
    const int em = static_cast<int>(std::lround(spec.height * 2048.0 / 2288.0));
    font.setPixelSize(em);
    if (spec.width > 0) font.setStretch(static_cast<int>(std::lround(100.0 * spec.width / (904.0 / 2048.0 * em))));
    font.setWeight(QFont::ExtraLight);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

inline QColor QtColour(plat::Colorref colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

inline plat::Colorref ColourAt(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return static_cast<plat::Colorref>(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

// Draws the text into the image in the colour with its reference point at (x, y):
// the top of its cell there (TA_TOP), and along the text the left end, the middle
// or the right end of the advance Qt lays out (TA_LEFT, TA_CENTER, TA_RIGHT);
// turned about the reference point by the escapement.
inline void DrawQtText(QImage* image, const ArialFontSpec& spec, int x, int y, uint32_t align, plat::Colorref colour,
                       const std::string& text) {
    const QFont font = ArialQFont(spec);
    const QFontMetrics metrics(font);
    const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const int advance = metrics.horizontalAdvance(s);
    const int left = (align & plat::TA_CENTER) ? -advance / 2 : (align & plat::TA_RIGHT) ? -advance : 0;
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.translate(x, y);
    if (spec.escapement != 0) painter.rotate(-spec.escapement / 10.0);
    painter.setFont(font);
    painter.setPen(QtColour(colour));
    painter.drawText(QPoint(left, metrics.ascent()), s);
}

// The pixels the text inks, as (x, y) from its reference point.
using TextInk = std::set<std::pair<int, int>>;

inline TextInk QtTextInk(const ArialFontSpec& spec, uint32_t align, const std::string& text) {
    constexpr int kSide = 600, kAt = kSide / 2;
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawQtText(&image, spec, kAt, kAt, align, 0x000000, text);
    TextInk ink;
    for (int y = 0; y < kSide; y++)
        for (int x = 0; x < kSide; x++)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink.insert({x - kAt, y - kAt});
    return ink;
}
