// Renders the main menu, data menu, engine data and advanced settings screens
// in every shipped scheme and resolution into PNG files, the engine data screen
// with live readings from the simulated unit, then with its coolant held at
// 80, 105 and 115 C in metric and English units (normal, warning, critical in
// both flash phases), a tap's lowest/average/highest and the shift light.
// Usage: tools_screenshots [DIR]

#include "AppContext.h"
#include "BarGauge.h"
#include "EcuModel.h"
#include "EngineModel.h"
#include "FrameSource.h"
#include "HomeWriter.h"
#include "ListFile.h"
#include "PortMap.h"
#include "QtSerialLink.h"
#include "SavePng.h"
#include "ShotScan.h"
#include "ShotStart.h"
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
#include <QTest>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <memory>

using namespace vortana;
using namespace vortana::screens;

namespace {

// Keeps the event loop turning for at least this long. A plain sleep would hold up the timers, the
// link's data and the repaints that the next picture depends on.
void runEventsFor(int ms)
{
    // processEvents returns as soon as nothing is pending, which can be well before its 20 ms, so
    // the clock and not the number of calls decides the end.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs events until the condition holds, testing it before the first batch. After 3 s it gives up
// without a word and the caller takes its picture anyway, so a flash that never comes cannot hang
// the run.
template <typename Pred> void runEventsUntil(Pred pred)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The engine model's readings, but for the coolant, which is held where the
// caller puts it (-1000: the model's own).
class HeldCoolant : public ecusim::FrameSource
{
public:
    // The value is shared with main, which changes it while the simulated unit is running: hence
    // the atomic, and the shared ownership that keeps it alive for whichever side lets go last.
    explicit HeldCoolant(std::shared_ptr<std::atomic<int>> held) : m_held(std::move(held)) {}
    std::optional<qint64> gapBeforeNextUs() override { return 0; }
    QByteArray takeFrame(const QList<quint8> &registers) override
    {
        // A frame of about twenty bytes takes some 22 ms of the line.
        m_engine.advanceTo(m_engine.timeMs() + 22);
        QByteArray bytes;
        // Read once per frame, so a change made meanwhile takes effect from the next frame on.
        const int coolant = m_held->load();
        for (const quint8 r : registers) {
            quint8 b = m_engine.registerByte(r);
            // The byte is the temperature plus 50: 80 C is sent as 130, 105 C as 155 and 115 C as
            // 165. The bounds keep a held value outside -50 to 205 C from wrapping round in the
            // byte.
            if (r == 0x08 && coolant > -1000)
                b = quint8(qBound(0, coolant + 50, 255));
            bytes.append(char(b));
        }
        return bytes;
    }

private:
    std::shared_ptr<std::atomic<int>> m_held;
    ecusim::EngineModel m_engine;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString out = ShotFolder(argc, argv);

    test::TempHome home;
    if (!LayOutShotHome(home,
                        vortana::assets::HomePart::Skins | vortana::assets::HomePart::LocalIni))
        return 1;
    QString error;
    // Starts at the model's own coolant; the loop holds it only for the level pictures.
    auto heldCoolant = std::make_shared<std::atomic<int>>(-1000);
    ecusim::SimulatorThread unit(
        [heldCoolant] { return ecusim::EcuModel({}, std::make_unique<HeldCoolant>(heldCoolant)); });
    // The unit has to be running before its path is handed to the port map below, and without it
    // there is nothing to scan, so the tool ends here.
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
    s.skin.LocalIniPath = home.localIni();
    s.choices.SpeedUnit = QStringLiteral("KPH");
    s.choices.TemperatureUnit = QStringLiteral("C");

    // The link maker keeps a reference to ports, not a copy, so ports has to outlive these
    // services and every link made through them.
    const ScreenServices withPort = ShotServicesWithPort(ports);
    // A copy that differs only in its link maker, which gives no link; the main menu is pictured
    // with it, so that screen has no way to the unit.
    ScreenServices noPort = withPort;
    noPort.makeLink = [](QObject *) -> link::SerialLink * { return nullptr; };

    // Once is enough for every scheme, as the same context serves the whole loop. It needs the
    // unit started and the port override set.
    ScanOnce(app, withPort);

    int failures = 0;
    for (const QString &resolution : ListFileLines(home.path(QStringLiteral("DisplayList.ini")))) {
        const QString list = home.path(QStringLiteral("Skins/%1List.ini").arg(resolution));
        for (const QString &scheme : ListFileLines(list)) {
            s.skin.UseSkins = true;
            s.skin.SkinScheme = s.skin.PreviousSkinScheme = scheme;
            s.skin.FormResolution = resolution;
            SkinsAndColors::LoadColors(app);
            const QString tag = scheme + QLatin1Char('_') + resolution;

            {
                frmMain screen(app, noPort, {});
                // The screen lives on the stack: deleting itself on close would free memory it
                // does not own. It is also hidden rather than closed.
                screen.setAttribute(Qt::WA_DeleteOnClose, false);
                screen.Load();
                screen.show();
                failures += !SavePng(screen, out, QStringLiteral("main_") + tag);
                screen.hide();
            }
            {
                frmAdvance screen(app);
                screen.Load();
                screen.show();
                failures += !SavePng(screen, out, QStringLiteral("advance_") + tag);
                screen.hide();
            }
            auto *menu = new frmMenu(app, withPort, {});
            menu->Load();
            menu->show();
            failures += !SavePng(*menu, out, QStringLiteral("menu_") + tag);
            menu->Data1();
            if (frmEngine *engine = menu->engineScreen()) {
                // Time for live readings to arrive from the unit and reach the gauges.
                runEventsFor(2500);
                failures += !SavePng(*engine, out, QStringLiteral("engine_") + tag);
                engine->close();
                runEventsFor(400);
            }
            // The coolant's levels, in both units.
            for (const bool english : {false, true}) {
                // The units are chosen before Data1 opens the engine screen, so each pass opens a
                // new screen with its own units.
                s.choices.SpeedUnit = english ? QStringLiteral("MPH") : QStringLiteral("KPH");
                s.choices.TemperatureUnit = english ? QStringLiteral("F") : QStringLiteral("C");
                const QString units = english ? QStringLiteral("F") : QStringLiteral("C");
                menu->Data1();
                frmEngine *engine = menu->engineScreen();
                if (!engine)
                    continue;
                // Held in Celsius in both passes, and the file names carry this number: 115F in a
                // name is the picture of 115 C in English units, which is 239 F.
                for (const int coolant : {80, 105, 115}) {
                    heldCoolant->store(coolant);
                    // The critical flash caught in its lit phase, then its dark one.
                    runEventsFor(700);
                    // A gauge at the critical level paints itself as normal while its flash phase
                    // is off, so a picture taken at any moment could show either look. The 700 ms
                    // before this let the new reading arrive first.
                    if (coolant == 115)
                        runEventsUntil([engine] { return engine->ProgressBar(12)->flashPhase(); });
                    failures += !SavePng(
                        *engine, out,
                        QStringLiteral("levels_%1_%2%3_").arg(tag).arg(coolant).arg(units) +
                            QStringLiteral("lit"));
                    if (coolant == 115) {
                        runEventsUntil([engine] { return !engine->ProgressBar(12)->flashPhase(); });
                        failures += !SavePng(
                            *engine, out,
                            QStringLiteral("levels_%1_%2%3_dark").arg(tag).arg(coolant).arg(units));
                    }
                }
                // Back under the levels before the tap. The screen has by now been fed 80, 105,
                // 115 and 90 C, so the lowest, average and highest have different readings to draw
                // on.
                heldCoolant->store(90);
                runEventsFor(700);
                // Press and release follow at once, so the release stops the gauge's long-press
                // timer and the gauge reports a tap.
                QTest::mouseClick(engine->ProgressBar(12), Qt::LeftButton);
                runEventsFor(100);
                failures += !SavePng(*engine, out,
                                     QStringLiteral("levels_%1_back_tapped_%2").arg(tag, units));
                engine->close();
                runEventsFor(400);
            }
            // Back to metric units and the model's own coolant, for the shift light below and for
            // the next scheme's first pictures.
            s.choices.SpeedUnit = QStringLiteral("KPH");
            s.choices.TemperatureUnit = QStringLiteral("C");
            heldCoolant->store(-1000);
            // The shift light, set below the idle for the picture.
            home.writeLocal(QStringLiteral("ShiftLight"), QStringLiteral("Rpm"),
                            QStringLiteral("500"));
            menu->Data1();
            if (frmEngine *engine = menu->engineScreen()) {
                runEventsFor(1000);
                // Both have to hold at the same moment: the light is on, and gauge 1 is in the lit
                // half of its flash.
                runEventsUntil([engine] {
                    return engine->shiftLightOn() && engine->ProgressBar(1)->flashPhase();
                });
                failures += !SavePng(*engine, out, QStringLiteral("shift_") + tag);
                engine->close();
                runEventsFor(400);
            }
            // Written over again so that the 500 does not carry into the next scheme's engine
            // pictures.
            home.writeLocal(QStringLiteral("ShiftLight"), QStringLiteral("Rpm"), QString());
            menu->close();
            runEventsFor(50);
        }
    }
    // Stopped only after the last screen has closed, since the engine screens read from it.
    unit.stop();
    return failures == 0 ? 0 : 1;
}
