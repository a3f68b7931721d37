// The application object: every event passes the layer's routing first; the
// numeric locale is set back to "C" right after it exists.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>

#include <clocale>

#include "platform/gdi/gdi_internal.h"
#include "platform/system/system.h"
#include "platform/ui/application.h"
#include "platform/ui/loop_internal.h"

namespace plat {

using namespace detail;

namespace {

int gDeliveryDepth = 0;
int gArgc = 0;
char** gArgv = nullptr;

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        ++gDeliveryDepth;
        bool result = PreFilterEvent(receiver, event) || QApplication::notify(receiver, event);
        --gDeliveryDepth;
        return result;
    }
};

// A pair of chevrons pointing right (or down), black on transparent, 16 x 16.
QIcon ChevronIcon(bool down) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(Qt::black));
    for (int x0 : {4, 8}) {
        for (int i = 0; i < 4; ++i) {
            const QPoint a(x0 + i, 4 + i), b(x0 + i, 11 - i);
            painter.drawPoint(down ? a.transposed() : a);
            painter.drawPoint(down ? b.transposed() : b);
        }
    }
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

// The classic style, with the arrows of a tool or menu bar's overflow button drawn
// here: Qt reads its stock icons through its image plugins, and a menu bar asks for
// that one at its creation, which loaded three plugins and a JPEG library at start-up.
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton) return ChevronIcon(false);
        if (icon == SP_ToolBarVerticalExtensionButton) return ChevronIcon(true);
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

// The original platform's look where the program relies on it: its classic controls,
// button-face grey behind controls and statics, a 500-ms double click, no animations.
// The classic style draws with lines and fills: no antialiased outlines, gradients
// or cached face images, whose large fills Qt spreads over a pool of threads that the
// first paint would start.
void SetLook(QApplication* app) {
    QApplication::setStyle(new ClassicStyle);
    QPalette palette = QApplication::style()->standardPalette();
    const QColor face(0xF0, 0xF0, 0xF0);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    QApplication::setPalette(palette);
    app->styleHints()->setMouseDoubleClickInterval(500);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    // The default control font, as the controls' class fonts: a control then has
    // it from its creation, without a font change (and its events) of its own. An
    // opened drop-down list draws its items in Qt's "QComboMenuItem" class font,
    // which a platform theme may set.
    for (const char* control : {"QAbstractButton", "QGroupBox", "QLabel", "QLineEdit", "QComboBox", "QComboMenuItem"})
        QApplication::setFont(DefaultControlFont()->font, control);
}

}  // namespace

bool detail::PreFilterEvent(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) NoteKeyState(event);
    if (event->type() == QEvent::ApplicationDeactivate) NoteActivation(event);
    if (InputHeld()) return HoldInputEvent(event);
    return RouteKeyEvent(receiver, event) || RouteMouseEvent(receiver, event);
}

int detail::DeliveryDepth() {
    return gDeliveryDepth;
}

void StartApplication(int& argc, char** argv) {
    if (QCoreApplication::instance() != nullptr) return;
    gArgc = argc;
    gArgv = argv;
    // The program shows small changed areas 50 times a second: they reach an X server
    // faster through its socket than through shared memory, which costs a completion
    // event and a wake-up per showing. A user's own setting stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    PrefaultStartupMemory();
    auto* app = new Application(gArgc, gArgv);
    // Qt set the whole locale from the environment: numbers go back to "C".
    std::setlocale(LC_NUMERIC, "C");
    app->setQuitOnLastWindowClosed(false);
    SetLook(app);
}

const char* GetProgramPath() {
    return gArgv != nullptr && gArgc > 0 && gArgv[0] != nullptr ? gArgv[0] : "";
}

}  // namespace plat
