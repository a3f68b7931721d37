// The one routine that draws every log plot from its member row: scale, horizontal
// grid with its labels, vertical grid on the time axis, the curve of every record,
// the caption, the selection band and the frame; and the time axis' grid step, which
// the viewer's time labels share. Pixel arithmetic is integer, multiply first,
// truncating toward zero; a floating-point pixel height is truncated.
#include <algorithm>
#include <cstdint>

#include "logging/log_view_state.h"
#include "model/conversions.h"
#include "views/drawing.h"
#include "views/log_plots_family.h"
#include "views/paint_state.h"
#include "views/palette.h"

namespace {

constexpr plat::Colorref GREY = 0x707070;
constexpr plat::Colorref BLACK = 0x000000;
constexpr plat::Colorref WHITE = 0xFFFFFF;
constexpr uint32_t LEFT_TOP = plat::TA_LEFT | plat::TA_TOP;
constexpr uint32_t RIGHT_TOP = plat::TA_RIGHT | plat::TA_TOP;
constexpr int GRID_LINES = 6;

struct PlotBox {
    int x, y, w, h;
};

// A pixel height kept inside the plot: below 0 (or not a number) it is 0, above h it
// is h. A value that truncates to 0 is 0 as well.
inline int KeepInPlot(double p, int h) {
    int q;
    if (!(p >= 1.0))
        q = 0;
    else if (p >= static_cast<double>(h))
        q = h;
    else
        q = static_cast<int>(p);
    return q > h ? h : q;
}

// A divisor with its reciprocal: the truncated quotient of a numerator below 2^50 is
// the product with the reciprocal, off by at most one and then corrected, which spares
// a division per record. Larger numerators divide.
struct Divisor {
    int64_t span;  // above 0
    double inverse;
};

inline int64_t Quotient(int64_t numerator, const Divisor& d) {
    if (numerator >= (int64_t{1} << 50)) return numerator / d.span;
    int64_t q = static_cast<int64_t>(static_cast<double>(numerator) * d.inverse);
    if (q * d.span > numerator) return q - 1;
    if ((q + 1) * d.span <= numerator) return q + 1;
    return q;
}

// The same for an integer quotient, formed in 64 bits so that no field value can
// overflow it. A negative numerator's quotient truncates to 0 or below: 0.
inline int KeepInPlot(int64_t numerator, const Divisor& d, int h) {
    int64_t q = numerator <= 0 ? 0 : Quotient(numerator, d);
    if (q > h) q = h;
    return static_cast<int>(q);
}

// The curve's points go to the surface this many at a time: PolylineTo draws them
// as LineTo to each in turn would, at a fraction of the cost of a call each.
constexpr int CURVE_BATCH = 512;

// The curve from the bottom-left corner through every record in order, one segment
// each; pixel(record) gives the record's height inside the plot. The columns
// x + (i x w) / count go without a division per record: the quotient and the
// remainder are carried from one record to the next.
template <typename Pixel>
void DrawCurve(plat::Hdc dc, const PlotBox& b, int count, Pixel pixel) {
    const int bottom = b.y + b.h;
    plat::MoveToEx(dc, b.x, bottom, nullptr);
    plat::Point points[CURVE_BATCH];
    const bool narrow = b.w < 0;  // a window narrower than its margins
    const int whole = narrow ? 0 : b.w / count, part = narrow ? 0 : b.w % count;
    int column = 0, remainder = 0;
    for (int first = 0; first < count; first += CURVE_BATCH) {
        const int n = std::min(CURVE_BATCH, count - first);
        for (int k = 0; k < n; k++) {
            const int i = first + k;
            if (narrow) column = static_cast<int>(int64_t{i} * b.w / count);
            points[k] = plat::Point{b.x + column, bottom - pixel(gLogRecords[i])};
            column += whole;
            remainder += part;
            if (remainder >= count) {
                remainder -= count;
                column += 1;
            }
        }
        plat::PolylineTo(dc, points, static_cast<uint32_t>(n));
    }
}

void DrawMemberCurve(plat::Hdc dc, const LogPlotMember& m, const PlotScale& s, const PlotBox& b, int count) {
    const int h = b.h;
    switch (m.pixel) {
    case PIXEL_INT_RATIO: {
        const int64_t bottom = s.intBottom, span = s.intTop - s.intBottom;
        const Divisor divisor{span, 1.0 / static_cast<double>(span)};
        const auto field = m.intField;
        DrawCurve(dc, b, count, [=](const LogRecord& r) { return KeepInPlot((r.*field - bottom) * h, divisor, h); });
        break;
    }
    case PIXEL_FLOAT_FACTOR: {
        const double offset = m.fixedBottom, factor = m.factor;
        const auto field = m.floatField;
        DrawCurve(dc, b, count, [=](const LogRecord& r) { return KeepInPlot((r.*field - offset) * h * factor, h); });
        break;
    }
    case PIXEL_FLOAT_RATIO: {
        // A zero range (every value equal) puts every point on the bottom edge.
        const double bottom = s.bottom, range = s.top - s.bottom;
        const auto field = m.floatField;
        if (!(range > 0.0)) {
            DrawCurve(dc, b, count, [](const LogRecord&) { return 0; });
            break;
        }
        DrawCurve(dc, b, count, [=](const LogRecord& r) { return KeepInPlot((r.*field - bottom) * h / range, h); });
        break;
    }
    }
}

// The text of grid line k's label, printed into gTextBuffer.
const char* LabelText(const LogPlotMember& m, const PlotScale& s, int k) {
    double value = 0;
    switch (m.labels) {
    case LABEL_FIFTHS_OF_FULL: {
        int64_t fifth = k * s.intTop / 5;
        if (m.labelArg == ARG_INT) return PrintText(m.labelFormat, static_cast<int>(fifth));
        value = static_cast<double>(fifth);
        break;
    }
    case LABEL_STEPS:
        if (m.labelArg == ARG_INT) return PrintText(m.labelFormat, static_cast<int>(m.labelBase + m.labelStep * k));
        value = m.labelBase + m.labelStep * k;
        break;
    case LABEL_FIFTHS_OF_RANGE: value = s.bottom + k * (s.top - s.bottom) * static_cast<double>(0.2f); break;
    }
    return PrintText(m.labelFormat, value);
}

// Six lines from the bottom (k = 0) to the top edge; the labels are spread over a
// scale 9 pixels shorter than the lines', so they do not sit on their lines, unless
// the member puts each one a fixed distance above its own line.
void DrawGridAndLabels(PaintState* paint, const LogPlotMember& m, const PlotScale& s, const PlotBox& b) {
    UseTextAlign(paint, RIGHT_TOP);
    UseTextColor(paint, GREY);
    for (int k = 0; k < GRID_LINES; k++) {
        int line = b.y + b.h - (k * b.h) / 5;
        DrawLineClipped(paint->dc, b.x, line, b.x + b.w, line);
        int top = m.labelAboveLine != 0 ? line - m.labelAboveLine : b.y + b.h - 11 - (k * (b.h - 9)) / 5;
        DrawTextAt(paint->dc, b.x - 4, top, LabelText(m, s, k));
    }
}

// The channel's name, or its value at the viewer's cursor (record 0 shows the name,
// as does a cursor past the log's end, which a narrowed window could leave).
const char* CaptionText(const LogPlotMember& m, int count) {
    const bool mdl = gLogIsMdl != 0;
    const int index = gLogCursorIndex;
    if (index <= 0 || index >= count) return mdl ? m.mdlName : m.name;
    const LogRecord& r = gLogRecords[index];
    const char* format = mdl ? m.mdlReadout : m.readout;
    if (m.intField != nullptr) return PrintText(format, r.*m.intField);
    double value = r.*m.floatField;
    return PrintText(format, mdl ? value * m.mdlReadoutFactor : value);
}

// Black text with a white shadow one pixel right and down.
void DrawCaption(PaintState* paint, const LogPlotMember& m, const PlotBox& b, int count) {
    UseTextAlign(paint, LEFT_TOP);
    const char* text = CaptionText(m, count);
    UseTextColor(paint, WHITE);
    DrawTextAt(paint->dc, b.x + 11, b.y + 5, text);
    UseTextColor(paint, BLACK);
    DrawTextAt(paint->dc, b.x + 10, b.y + 4, text);
}

}  // namespace

int LogGridStep(int count) {
    if (count <= 1500) return 100;
    return count <= 3000 ? 200 : 500;
}

// No line at the left edge, where the frame stands; when count is a multiple of the
// step the last line falls on the right edge.
void DrawLogTimeGrid(plat::Hdc dc, int x, int y, int w, int h, int count) {
    const int step = LogGridStep(count);
    for (int j = 1; j <= count / step; j++) {
        int column = x + static_cast<int>(static_cast<int64_t>(j) * step * w / count);
        DrawLineClipped(dc, column, y, column, y + h);
    }
}

// With the surface's white brush the band inverts every colour under it.
void DrawLogSelectionBand(plat::Hdc dc, int x, int y, int h) {
    if (gLogSelRightX == 0) return;
    plat::PatBlt(dc, x + gLogSelLeftX, y, gLogSelRightX - gLogSelLeftX + 1, h, plat::PATINVERT);
}

void DrawLogPlot(const LogPlotMember& member, plat::Hdc surface, int x, int y, int w, int h) {
    const int count = gLogCount;
    if (count <= 0 || count > LOG_CAPACITY) return;
    const PlotBox box{x, y, w, h};
    PaintState paint{surface};
    if (member.derive != nullptr) member.derive(count);
    UsePen(&paint, gPenGrid);
    const PlotScale scale = FindPlotScale(member, count);
    DrawGridAndLabels(&paint, member, scale, box);
    DrawLogTimeGrid(surface, x, y, w, h, count);
    if (member.overlay != nullptr) {
        member.overlay(surface, x, y, w, h, scale, count);
        paint.pen = nullptr;  // the overlay chose a pen of its own
    }
    UsePen(&paint, gPenBlue);
    DrawMemberCurve(surface, member, scale, box, count);
    DrawCaption(&paint, member, box, count);
    DrawLogSelectionBand(surface, x, y, h);
    UsePen(&paint, gPenBlack);
    DrawFrameRect(surface, x, y, x + w, y + h);
}
