// Renders the main menu, data menu, engine data and advanced settings screens
// in every shipped scheme and resolution into PNG files, the engine data screen
// with live readings from the simulated unit. Usage: vortana_screenshots [DIR]

#include "AppContext.h"
#include "HomeWriter.h"
#include "ListFile.h"
#include "PortMap.h"
#include "QtSerialLink.h"
#include "SavePng.h"
#include "SimulatorThread.h"
#include "SkinsAndColors.h"
#include "TempHome.h"
#include "TestServices.h"
#include "frmAdvance.h"
#include "frmEngine.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace vortana;
using namespace vortana::screens;

namespace {

void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(QWidget &screen, const QString &dir, const QString &name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    const bool ok = screen.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORTANA_SCREENSHOT_DIR);
    QDir().mkpath(out);

    test::TempHome home;
    QString error;
    if (!home.writeShipped(vortana::assets::HomePart::Skins, &error)) {
        std::fprintf(stderr, "no skins: %s\n", qPrintable(error));
        return 1;
    }
    ecusim::SimulatorThread unit;
    if (!unit.start(&error)) {
        std::fprintf(stderr, "no simulated unit: %s\n", qPrintable(error));
        return 1;
    }
    PortMap ports;
    ports.setOverride(unit.slavePath());

    test::TestServices services;
    AppContext app;
    services.wire(app, {.time = test::TestServices::Time::System,
                        .store = test::TestServices::Store::User,
                        .yield = test::TestServices::Yield::RunEvents});
    app.home = home.path();
    AppState &s = app.state;
    s.choices.SpeedUnit = QStringLiteral("KPH");
    s.choices.TemperatureUnit = QStringLiteral("C");

    ScreenServices withPort;
    withPort.makeLink = [&ports](QObject *parent) -> SerialLink * {
        return new QtSerialLink([&ports](int port) { return ports.deviceFor(port); }, parent);
    };
    withPort.showMessage = [](AppContext &, const QString &text, QWidget *) {
        std::printf("message: %s\n", qPrintable(text));
    };
    withPort.showAbout = [](AppContext &, QWidget *) {};
    ScreenServices noPort = withPort;
    noPort.makeLink = [](QObject *) -> SerialLink * { return nullptr; };

    // One scan fills the register table the engine data screens stream from.
    {
        frmMain connect(app, withPort, {});
        connect.setAttribute(Qt::WA_DeleteOnClose, false);
        connect.Load();
        connect.show();
        connect.Connect();
        connect.hide();
    }

    int failures = 0;
    for (const QString &resolution : lines(home.path(QStringLiteral("DisplayList.ini")))) {
        const QString list = home.path(QStringLiteral("Skins/%1List.ini").arg(resolution));
        for (const QString &scheme : lines(list)) {
            s.skin.UseSkins = true;
            s.skin.SkinScheme = s.skin.PreviousSkinScheme = scheme;
            s.skin.FormResolution = resolution;
            SkinsAndColors::LoadColors(app);
            const QString tag = scheme + QLatin1Char('_') + resolution;

            {
                frmMain screen(app, noPort, {});
                screen.setAttribute(Qt::WA_DeleteOnClose, false);
                screen.Load();
                screen.show();
                failures += !savePng(screen, out, QStringLiteral("main_") + tag);
                screen.hide();
            }
            {
                frmAdvance screen(app);
                screen.Load();
                screen.show();
                failures += !savePng(screen, out, QStringLiteral("advance_") + tag);
                screen.hide();
            }
            auto *menu = new frmMenu(app, withPort, {});
            menu->Load();
            menu->show();
            failures += !savePng(*menu, out, QStringLiteral("menu_") + tag);
            menu->Data1();
            if (frmEngine *engine = menu->engineScreen()) {
                runEventsFor(2500);
                failures += !savePng(*engine, out, QStringLiteral("engine_") + tag);
                engine->close();
                runEventsFor(400);
            }
            menu->close();
            runEventsFor(50);
        }
    }
    unit.stop();
    return failures == 0 ? 0 : 1;
}
