// Static texts read back from the screen: the ink where TextOut of the same text in
// the same font and alignment puts it, what lies beneath shown between the glyphs
// (two colours, and a blank static's face laid behind as the live panel lays it), and
// texts held back reaching the screen only when redraw is given back.
#include <gtest/gtest.h>

#include <initializer_list>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/gdi/gdi_internal.h"
#include "surface.h"
#include "window_fixture.h"

using namespace plat;

namespace {

constexpr Colorref kBlack = 0x000000;
constexpr Colorref kRed = 0x0000FF;
constexpr Colorref kBlue = 0xFF0000;
constexpr Colorref kFace = 0xF0F0F0;

constexpr int kFieldX = 30, kFieldY = 20, kFieldWidth = 120, kFieldHeight = 20;
// A field for a font too large for the glyph cache.
constexpr int kLargeWidth = 300, kLargeHeight = 180;
// The backdrop is red left of this column and blue from it on, in its own coordinates.
constexpr int kSeam = 90;

using Pixels = std::set<std::pair<int, int>>;

uint32_t TextAlignFor(uint32_t style) {
    return style == SS_CENTER ? TA_CENTER : style == SS_RIGHT ? TA_RIGHT : TA_LEFT;
}

// The pixels of a field that TextOut inks with the text at the top, from the field's
// left end, middle or right end as the static's style says.
Pixels TextOutInk(const char* text, uint32_t style, Hfont font, int width = kFieldWidth, int height = kFieldHeight) {
    Surface surface(width, height);
    if (font != nullptr) SelectObject(surface.dc(), font);
    SetBkMode(surface.dc(), TRANSPARENT);
    SetTextColor(surface.dc(), kBlack);
    SetTextAlign(surface.dc(), TextAlignFor(style) | TA_TOP);
    int reference = style == SS_CENTER ? width / 2 : style == SS_RIGHT ? width : 0;
    TextOut(surface.dc(), reference, 0, text, static_cast<int>(std::strlen(text)));
    return surface.Inked();
}

// The pixels of a field that Qt's own drawText inks with the text in the same font and
// colour, without antialiasing, placed as the static's style says by Qt's advance of
// the text.
Pixels DrawTextInk(const char* text, uint32_t style, Hfont font) {
    const detail::FontImpl* impl = font != nullptr ? detail::AsFont(font) : detail::DefaultControlFont();
    const QString s = QString::fromLatin1(text);
    const int advance = QFontMetrics(impl->font).horizontalAdvance(s);
    const int left = style == SS_CENTER ? kFieldWidth / 2 - advance / 2 : style == SS_RIGHT ? kFieldWidth - advance : 0;
    QImage image(kFieldWidth, kFieldHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(impl->font);
    painter.setPen(QColor(Qt::black));
    painter.drawText(QPoint(left, impl->ascent), s);
    painter.end();
    Pixels ink;
    for (int y = 0; y < kFieldHeight; ++y)
        for (int x = 0; x < kFieldWidth; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink.insert({x, y});
    return ink;
}

class StaticTexts : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        red_ = CreateSolidBrush(kRed);
        blue_ = CreateSolidBrush(kBlue);
        backdrop_ = Child(kTestClass, "", 0, 10, 10, 380, 280);
        Handle([this](const Msg& m, intptr_t* result) {
            if (m.message != WM_PAINT || m.hwnd != backdrop_) return false;
            PaintStruct ps{};
            Hdc dc = BeginPaint(m.hwnd, &ps);
            Rect left{0, 0, kSeam, 280}, right{kSeam, 0, 380, 280};
            FillRect(dc, &left, red_);
            FillRect(dc, &right, blue_);
            EndPaint(m.hwnd, &ps);
            *result = 0;
            return true;
        });
        PumpMessages();
    }
    void TearDown() override {
        WindowTest::TearDown();
        DeleteObject(red_);
        DeleteObject(blue_);
    }

    Hwnd Field(const char* text, uint32_t style, Hfont font = nullptr, int width = kFieldWidth,
               int height = kFieldHeight) {
        Hwnd field = Child("STATIC", text, style, kFieldX, kFieldY, width, height, backdrop_);
        if (font != nullptr) SendMessage(field, WM_SETFONT, reinterpret_cast<uintptr_t>(font), 0);
        PumpMessages();
        return field;
    }

    static Colorref Backdrop(int x, int) { return x < kSeam ? kRed : kBlue; }

    // Each text in a field left, centred and right, in the default control font and in
    // a small font set by WM_SETFONT: every pixel where expected() puts its ink, over
    // the two colours of the window beneath.
    template <typename Expected>
    void ExpectEveryFieldInked(std::initializer_list<const char*> texts, Expected expected) {
        Hfont small = CreateFont(15, 6, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0x10, "Arial");
        for (uint32_t style : {SS_LEFT, SS_CENTER, SS_RIGHT}) {
            for (Hfont font : {static_cast<Hfont>(nullptr), small}) {
                for (const char* text : texts) {
                    Hwnd field = Field(text, style, font);
                    Pixels ink = expected(text, style, font);
                    ASSERT_GT(ink.size(), 40u);
                    EXPECT_EQ(Mismatches(ink, Backdrop), "")
                        << text << ", style " << style << (font != nullptr ? ", small font" : "");
                    DestroyWindow(field);
                    PumpMessages();
                }
            }
        }
        DeleteObject(small);
    }

    // Compares the field on the screen with what it should show: the ink black, and
    // elsewhere what lies beneath. The field's top-left corner is at (left, top) of the
    // backdrop. Gives the mismatches, the first few described.
    template <typename Beneath>
    std::string Mismatches(const Pixels& ink, Beneath beneath, int width = kFieldWidth, int height = kFieldHeight,
                           int left = kFieldX, int top = kFieldY) const {
        PixelImage screen = ScreenImage(backdrop_);
        std::ostringstream out;
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int bx = left + x, by = top + y;
                Colorref want = ink.count({x, y}) != 0 ? kBlack : beneath(bx, by);
                Colorref got = screen.At(bx, by);
                if (got == want) continue;
                if (count++ < 4)
                    out << " (" << x << "," << y << ") shows " << std::hex << got << " not " << want << std::dec;
            }
        }
        return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + out.str();
    }

    // The colours the screen shows at the field's ink pixels.
    std::set<Colorref> ColoursAt(const Pixels& ink) const {
        PixelImage screen = ScreenImage(backdrop_);
        std::set<Colorref> colours;
        for (const auto& [x, y] : ink) colours.insert(screen.At(kFieldX + x, kFieldY + y));
        return colours;
    }

    Hwnd backdrop_ = nullptr;
    Hbrush red_ = nullptr, blue_ = nullptr;
};

// Left, centred and right, in the default control font and in a font set by
// WM_SETFONT, a text that fits and one wider than its field: the same pixels as
// TextOut, over the two colours of the window beneath.
TEST_F(StaticTexts, TheInkIsWhereTextOutPutsItOverWhatLiesBeneath) {
    ExpectEveryFieldInked({"Search COM16...", "(downloading meth-map...)"},
                          [](const char* text, uint32_t style, Hfont font) { return TextOutInk(text, style, font); });
}

// Captions of the pages and the About box, left, centred and right, in the default
// control font and in a font set by WM_SETFONT: every pixel where Qt's drawText of
// the same text, font and colour puts it; a tab too.
TEST_F(StaticTexts, CaptionsAreInkedAsQtDrawsThem) {
    ExpectEveryFieldInked({"External Temp.Sensor", "Tarnwick Version 1.0", "Accel.FuelPump", "AV To 1111 Wa.",
                           "Mapping lo-limit, Bar", "Speed\tHz/100kmh"},
                          DrawTextInk);
}

// A font the glyph cache does not serve draws through the painter, as TextOut draws
// it: the same pixels, left and right, and a new text replaces the old.
TEST_F(StaticTexts, ALargeFontDrawsWhereTextOutDrawsIt) {
    Hfont large = CreateFont(-140, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0x10, "Arial");
    for (uint32_t style : {SS_LEFT, SS_RIGHT}) {
        Hwnd field = Field("88", style, large, kLargeWidth, kLargeHeight);
        EXPECT_EQ(
            Mismatches(TextOutInk("88", style, large, kLargeWidth, kLargeHeight), Backdrop, kLargeWidth, kLargeHeight),
            "")
            << "style " << style;
        SetWindowText(field, "1");
        EXPECT_EQ(
            Mismatches(TextOutInk("1", style, large, kLargeWidth, kLargeHeight), Backdrop, kLargeWidth, kLargeHeight),
            "")
            << "style " << style << ", a new text";
        DestroyWindow(field);
        PumpMessages();
    }
    DeleteObject(large);
}

// A new text set without held redraw is on the screen when the call returns, and a
// shorter one leaves nothing of the longer before it; blank again, the field is a
// plain face.
TEST_F(StaticTexts, ANewTextReplacesTheOldOnTheScreenAtOnce) {
    Hwnd field = Field("8888", SS_RIGHT);
    const std::pair<const char*, uint32_t> steps[] = {{"1", SS_RIGHT}, {"-12%", SS_RIGHT}, {"0.50", SS_RIGHT}};
    for (const auto& [text, style] : steps) {
        SetWindowText(field, text);
        EXPECT_EQ(Mismatches(TextOutInk(text, style, nullptr), Backdrop), "") << text;
    }
    SetWindowText(field, "");
    EXPECT_EQ(Mismatches(Pixels{}, [](int, int) { return kFace; }), "") << "blank";
}

// Disabled with its window, as the pages not shown are, a text is drawn in one
// colour that is not black, also a text set then; enabled again, in black.
TEST_F(StaticTexts, ADisabledTextIsGreyedUntilEnabledAgain) {
    Hwnd field = Field("8888", SS_LEFT);
    EnableWindow(backdrop_, 0);
    PumpMessages();
    for (const char* text : {"8888", "1234"}) {
        SetWindowText(field, text);
        PumpMessages();
        std::set<Colorref> greyed = ColoursAt(TextOutInk(text, SS_LEFT, nullptr));
        EXPECT_EQ(greyed.size(), 1u) << text;
        EXPECT_EQ(greyed.count(kBlack), 0u) << text;
    }
    EnableWindow(backdrop_, 1);
    PumpMessages();
    EXPECT_EQ(Mismatches(TextOutInk("1234", SS_LEFT, nullptr), Backdrop), "");
}

// The live panel's arrangement: a blank static laid behind the value fields covers
// all but their top rows, which lie over the window beneath. With redraw held on the
// backdrop new texts stay off the screen; given back, they are shown, over the face
// and over the two colours alike, and the unchanged field is not painted.
TEST_F(StaticTexts, HeldBackTextsReachTheScreenWhenRedrawIsGivenBack) {
    constexpr int kFaceTop = kFieldY + 3;
    Child("STATIC", "", SS_LEFT, 0, kFaceTop, 200, 100, backdrop_);
    Hwnd value = Field("n/a", SS_RIGHT);
    Hwnd other = Child("STATIC", "88", SS_LEFT, kFieldX, kFieldY + 40, 60, 20, backdrop_);
    PumpMessages();
    auto beneath = [](int x, int y) { return y >= kFaceTop ? kFace : Backdrop(x, y); };
    ASSERT_EQ(Mismatches(TextOutInk("n/a", SS_RIGHT, nullptr), beneath), "");
    WatchScreenPaints(value);
    WatchScreenPaints(other);
    SendMessage(backdrop_, WM_SETREDRAW, 0, 0);
    SetWindowText(value, "3250");
    SetWindowText(value, "0.50");
    EXPECT_EQ(ScreenPaints(value, nullptr), 0);
    EXPECT_EQ(Mismatches(TextOutInk("n/a", SS_RIGHT, nullptr), beneath), "") << "held back: the old text";
    SendMessage(backdrop_, WM_SETREDRAW, 1, 0);
    EXPECT_EQ(ScreenPaints(value, nullptr), 1);
    EXPECT_EQ(ScreenPaints(other, nullptr), 0) << "unchanged";
    EXPECT_EQ(Mismatches(TextOutInk("0.50", SS_RIGHT, nullptr), beneath), "") << "given back: the last text";
}

// The live panel's frame: value fields on a captionless push button, a blank static
// laid behind them from their fifth row down, so their top rows, where the digits'
// ink begins, lie over the button's face; and a value field laid over a button
// beside it, captionless or captioned (its caption away from the field), redraw held
// on their common parent. A new text given back with redraw leaves nothing of the
// old there.
TEST_F(StaticTexts, ValuesOverAPushButtonsFaceLeaveNothingOfTheOld) {
    constexpr int kFrameX = 10, kFrameY = 10, kValueX = 100, kValueY = 8, kWidth = 50, kHeight = 20;
    const struct {
        const char* layout;
        const char* caption;
        bool onTheButton;
    } kLayouts[] = {
        {"on the button", "", true},
        {"over the button beside", "", false},
        {"over a captioned button beside", "x", false},
    };
    for (const auto& layout : kLayouts) {
        Hwnd frame = Child("BUTTON", layout.caption, BS_PUSHBUTTON, kFrameX, kFrameY, 180, 120, backdrop_);
        Hwnd value, held;
        if (layout.onTheButton) {
            Child("STATIC", "", SS_LEFT, 2, kValueY + 4, 176, 100, frame);
            value = Child("STATIC", "8888", SS_RIGHT, kValueX, kValueY, kWidth, kHeight, frame);
            held = frame;
        } else {
            value = Child("STATIC", "8888", SS_RIGHT, kFrameX + kValueX, kFrameY + kValueY, kWidth, kHeight, backdrop_);
            held = backdrop_;
        }
        PumpMessages();
        for (const char* text : {"1", "-12%", "0.50"}) {
            SendMessage(held, WM_SETREDRAW, 0, 0);
            SetWindowText(value, text);
            SendMessage(held, WM_SETREDRAW, 1, 0);
            Pixels ink = TextOutInk(text, SS_RIGHT, nullptr, kWidth, kHeight);
            ASSERT_FALSE(ink.empty());
            EXPECT_EQ(Mismatches(
                          ink, [](int, int) { return kFace; }, kWidth, kHeight, kFrameX + kValueX, kFrameY + kValueY),
                      "")
                << text << " " << layout.layout;
        }
        DestroyWindow(value);
        DestroyWindow(frame);
        PumpMessages();
    }
}

// Every pixel of the window on the screen against a grab of it, which paints its
// widgets through a painter in Qt's own order.
void ExpectScreenAsPainted(Hwnd hwnd) {
    const PixelImage screen = ScreenImage(hwnd), painted = RenderWindow(hwnd);
    ASSERT_EQ(screen.width, painted.width);
    ASSERT_EQ(screen.height, painted.height);
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (screen.At(x, y) != painted.At(x, y) && differing++ == 0)
                first << " first at (" << x << ", " << y << "): " << std::hex << screen.At(x, y) << " on the screen, "
                      << painted.At(x, y) << " painted";
    EXPECT_EQ(differing, 0) << first.str();
}

// The screen's picture is written straight into the window's backing store; a grab
// of the same windows paints them through a painter. Both must give every pixel
// alike: the backdrop's two colours, a button's face, a blank static laid on it,
// texts over them (one crossing into the face, one disabled, one over the seam)
// and a text changed while redraw was held.
TEST_F(StaticTexts, TheScreenShowsWhatAPainterPaints) {
    Hwnd frame = Child("BUTTON", "", BS_PUSHBUTTON, 20, 20, 180, 120, backdrop_);
    Child("STATIC", "", SS_LEFT, 2, 12, 176, 100, frame);
    Hwnd crossing = Child("STATIC", "-12%", SS_RIGHT, 60, 8, 50, 20, frame);
    Hwnd disabled = Child("STATIC", "3.14", SS_LEFT, 10, 40, 60, 20, frame);
    EnableWindow(disabled, 0);
    Child("STATIC", "8888 seam", SS_CENTER, kSeam - 40, 170, 80, 20, backdrop_);
    PumpMessages();
    SendMessage(frame, WM_SETREDRAW, 0, 0);
    SetWindowText(crossing, "5841");
    SendMessage(frame, WM_SETREDRAW, 1, 0);
    ExpectScreenAsPainted(backdrop_);
}

// The texts shown when redraw is given back stay beneath what lies over them: a
// captioned button over the frame, made after it, and a text of the backdrop over
// the frame's other corner keep their pixels.
TEST_F(StaticTexts, ChangedTextsStayBeneathWhatLiesOverThem) {
    Hwnd frame = Child("BUTTON", "", BS_PUSHBUTTON, 20, 20, 180, 120, backdrop_);
    Hwnd under = Child("STATIC", "1000", SS_RIGHT, 60, 8, 50, 20, frame);
    Hwnd cornered = Child("STATIC", "2000", SS_LEFT, 100, 90, 60, 20, frame);
    Child("BUTTON", "Over", BS_PUSHBUTTON, 100, 25, 60, 24, backdrop_);
    Child("STATIC", "8888", SS_LEFT, 150, 105, 60, 20, backdrop_);
    PumpMessages();
    for (const char* texts : {"5841", "-12%"}) {
        SendMessage(frame, WM_SETREDRAW, 0, 0);
        SetWindowText(under, texts);
        SetWindowText(cornered, texts);
        SendMessage(frame, WM_SETREDRAW, 1, 0);
        ExpectScreenAsPainted(backdrop_);
    }
}

}  // namespace
