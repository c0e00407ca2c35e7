// Renders the main menu as `vortana --fullscreen` shows it on a car display of
// 800 x 480: the whole display, backdrop included, once per shipped scheme and
// resolution (a 500 x 300 layout sits centred on black, an 800 x 480 one fills
// it). Usage: tools_screenshots_fullscreen [DIR]

#include "AppContext.h"
#include "Backdrop.h"
#include "HomeWriter.h"
#include "ListFile.h"
#include "Screen.h"
#include "ShotStart.h"
#include "SkinsAndColors.h"
#include "TempHome.h"
#include "TestServices.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace vortana;

namespace {

constexpr int kDisplayWidth = 800;
constexpr int kDisplayHeight = 480;

// The display as it is seen: every shown top-level window painted where it is,
// bottom first, as the offscreen platform keeps no picture of the whole display.
QImage grabDisplay(QScreen *display)
{
    QImage image(display->geometry().size(), QImage::Format_RGB32);
    image.fill(Qt::darkMagenta); // a part no window covers would show in this colour
    QPainter painter(&image);
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            windows << w;
    }
    // The backdrop lies below every screen.
    std::stable_sort(windows.begin(), windows.end(), [](QWidget *a, QWidget *b) {
        return !qobject_cast<ui::Screen *>(a) && qobject_cast<ui::Screen *>(b);
    });
    for (QWidget *w : windows)
        painter.drawPixmap(w->geometry().topLeft() - display->geometry().topLeft(), w->grab());
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // An offscreen display of the car's size, unless the caller chose a platform.
    QTemporaryDir config;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString file = config.filePath(QStringLiteral("display.json"));
        QFile json(file);
        if (json.open(QIODevice::WriteOnly))
            json.write(QStringLiteral("{\"screens\": [{\"name\": \"car\", \"x\": 0, \"y\": 0, "
                                      "\"width\": %1, \"height\": %2}]}")
                           .arg(kDisplayWidth)
                           .arg(kDisplayHeight)
                           .toUtf8());
        json.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString out = ShotFolder(argc, argv);

    test::TempHome home;
    if (!LayOutShotHome(home, vortana::assets::HomePart::Skins))
        return 1;
    test::TestServices services;
    AppContext app;
    services.wire(app);
    app.home = home.path();

    screens::ScreenServices noPort;
    noPort.makeLink = [](QObject *) -> link::SerialLink * { return nullptr; };
    noPort.showMessage = [](AppContext &, const QString &, QWidget *) {};
    noPort.showAbout = [](AppContext &, QWidget *) {};

    ui::Backdrop::Enable(true);
    QScreen *display = QGuiApplication::primaryScreen();
    const QString size =
        QStringLiteral("%1x%2").arg(display->geometry().width()).arg(display->geometry().height());
    int failures = 0;
    for (const QString &resolution : ListFileLines(home.path(QStringLiteral("DisplayList.ini")))) {
        for (const QString &scheme :
             ListFileLines(home.path(QStringLiteral("Skins/%1List.ini").arg(resolution)))) {
            AppState &s = app.state;
            s.skin.UseSkins = true;
            s.skin.SkinScheme = s.skin.PreviousSkinScheme = scheme;
            s.skin.FormResolution = resolution;
            SkinsAndColors::LoadColors(app);
            screens::frmMain screen(app, noPort, {});
            screen.setAttribute(Qt::WA_DeleteOnClose, false);
            screen.Load();
            screen.show();
            QCoreApplication::processEvents();
            const QString path = QDir(out).filePath(
                QStringLiteral("fullscreen_main_%1_%2_on_%3.png").arg(scheme, resolution, size));
            const bool ok = grabDisplay(display).save(path);
            std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
            failures += !ok;
            screen.hide();
        }
    }
    return failures == 0 ? 0 : 1;
}
