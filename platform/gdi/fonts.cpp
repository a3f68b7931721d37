// Fonts by face, cell height, average width, weight and escapement, and the default
// control font.
#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>
#include <strings.h>

#include <algorithm>

#include "platform/gdi/gdi_internal.h"

namespace plat {

using namespace detail;

namespace {

// The average character width of the face "Arial" in its 2048-unit em; a font's
// requested width is measured against it.
constexpr double kArialAverageWidth = 904.0 / 2048.0;

QString FaceFamily(const char* face) {
    if (face == nullptr || face[0] == '\0' || strcasecmp(face, "Arial") == 0 || strcasecmp(face, "System") == 0) {
        return QStringLiteral("Liberation Sans");
    }
    return QString::fromLatin1(face);
}

// The face's cell height (ascent + descent) per pixel of em, measured once per face.
double CellPerEm(const QString& family) {
    static QString measured;
    static double ratio = 1.0;
    if (family == measured) return ratio;
    QFont probe(family);
    probe.setPixelSize(1000);
    QFontMetricsF metrics(probe);
    double cell = metrics.ascent() + metrics.descent();
    measured = family;
    ratio = cell > 0 ? cell / 1000.0 : 1.0;
    return ratio;
}

void FinishFont(FontImpl* font) {
    font->font.setStyleStrategy(QFont::NoAntialias);
    QFontMetrics metrics(font->font);
    font->ascent = metrics.ascent();
    font->descent = metrics.descent();
}

}  // namespace

Hfont CreateFont(int height, int width, int escapement, int, int weight, uint32_t italic, uint32_t underline,
                 uint32_t strikeOut, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, const char* face) {
    auto* font = new FontImpl;
    font->kind = GDI_FONT;
    font->escapement = escapement;
    QString family = FaceFamily(face);
    font->font = QFont(family);
    double em = height > 0 ? height / CellPerEm(family) : height < 0 ? -height : 16.0 / CellPerEm(family);
    int pixels = std::max(1, static_cast<int>(std::lround(em)));
    font->font.setPixelSize(pixels);
    font->font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    font->font.setItalic(italic != 0);
    font->font.setUnderline(underline != 0);
    font->font.setStrikeOut(strikeOut != 0);
    if (width > 0) {
        // Stretch the glyphs so that the average character is width pixels wide.
        long stretch = std::lround(100.0 * width / (kArialAverageWidth * pixels));
        font->font.setStretch(static_cast<int>(std::clamp(stretch, 1L, 4000L)));
    }
    // The original platform sets text without kerning, in TextOut and in controls.
    font->font.setKerning(false);
    // Set, not left to be taken from a widget's font (the controls' font is hinted
    // across) when a widget's painter or a control is given this font.
    font->font.setHintingPreference(QFont::PreferDefaultHinting);
    FinishFont(font);
    return font;
}

FontImpl* detail::DefaultControlFont() {
    static FontImpl* const font = [] {
        auto* f = new FontImpl;
        f->kind = GDI_FONT;
        f->stock = true;
        f->font = QFont(QStringLiteral("Liberation Sans"));
        f->font.setPixelSize(13);
        f->font.setWeight(QFont::Bold);
        // Hinted across as well as up: each glyph's advance is whole pixels, so the
        // gaps between letters are even. Hinted only upright (fontconfig's slight
        // hinting), the glyphs stand at fractional advances cut to the pixel, and in
        // this bold face a gap of one pixel more or less shows ("Sens or").
        f->font.setHintingPreference(QFont::PreferFullHinting);
        // Set without kerning, as the original platform sets its controls' text and
        // as the glyph cache places glyphs. (Qt kerns a hinted font unevenly anyway:
        // the second of "11" stands 6.64 pixels in, that of "11A" 6.)
        f->font.setKerning(false);
        FinishFont(f);
        return f;
    }();
    return font;
}

}  // namespace plat
