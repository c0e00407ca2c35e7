// Renders the engine data screen's car page in every shipped scheme and
// resolution into PNG files: a steady 3,000 rpm at 100 km/h on a car whose
// facts are all set, then with its injectors near their limit (the level
// fill, lit), then in English units.
// Usage: tools_screenshots_car [DIR]

#include "AppContext.h"
#include "BarGauge.h"
#include "CarCourse.h"
#include "CarPage.h"
#include "DriveLogReader.h"
#include "EcuModel.h"
#include "HomeWriter.h"
#include "ListFile.h"
#include "Playback.h"
#include "PortMap.h"
#include "QtSerialLink.h"
#include "ReviewPlayer.h"
#include "SavePng.h"
#include "ShotScan.h"
#include "ShotStart.h"
#include "SimulatorThread.h"
#include "SkinsAndColors.h"
#include "TempHome.h"
#include "TestServices.h"
#include "frmEngine.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <memory>

using namespace vortana;
using namespace vortana::screens;

namespace {

// Puts one simulated unit behind a port override and photographs the engine screen fed from it.
// main lays out a temporary home, writes the car's facts there, starts the unit and scans it once,
// then walks the resolutions and their schemes. Each pair gives five pictures: gauges, car page
// and warning in metric units, the car page in English units, and a review of a logged drive. The
// nearLimit flag, shared with the unit's course, switches the readings while a screen is open.
// runEventsFor keeps the event loop turning between a change and its picture, and failed saves add
// up to the exit status.
void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    // processEvents returns as soon as nothing is pending, so the loop calls it again until the
    // time is up; the 20 ms only limits one call that finds a steady supply of events.
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Keys and values for the Car section of the local ini. They fit the steady moment: a 225/45R17
// tyre is 634.3 mm across and rolls 1.993 m a turn, so 3,000 rpm through 1.000 and 3.573 gives
// about 100.4 km/h.
const char *const kCar[][2] = {
    {"Tyre", "225/45R17"},
    {"TyreStock", "205/55R16"},
    {"FinalDrive", "3.573"},
    {"FinalDriveStock", "3.573"},
    {"Gears", "3.321,1.902,1.308,1.000,0.759"},
    {"InjectorCc", "370"},
    {"InjectorLatencyMs", "0.9"},
    {"Cylinders", "6"},
    {"InjectionsPerCycle", "1"},
};

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is constructed, which picks its platform then. A platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Each pass closes its windows; without this, closing the last one would ask the application
    // to quit while more schemes remain.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString out = ShotFolder(argc, argv);

    test::TempHome home;
    if (!LayOutShotHome(home,
                        vortana::assets::HomePart::Skins | vortana::assets::HomePart::LocalIni))
        return 1;
    for (const auto &[key, value] : kCar)
        home.writeLocal(QStringLiteral("Car"), QLatin1String(key), QLatin1String(value));

    // Near the limit: 6,500 rpm and 16.4 ms is 88.8 % of the time open.
    auto nearLimit = std::make_shared<std::atomic<bool>>(false);
    QString error;
    // A unit that offers the registers the car's readings need among its few.
    ecusim::EcuOptions options;
    // Clears the default set first, so that the unit offers just the sixteen registers listed
    // here.
    options.offered.reset();
    for (const int r : {0x00, 0x01, 0x04, 0x05, 0x08, 0x0B, 0x0C, 0x0D, 0x0F, 0x11, 0x14, 0x15,
                        0x16, 0x17, 0x22, 0x23})
        options.offered.set(r);
    // The flag is captured as a shared pointer, so it lives as long as the course that reads it,
    // and it is atomic so that main can change it while the unit runs. With one injection per two
    // turns, 6,500 rpm leaves 120,000 / 6,500 = 18.46 ms, of which 16.4 ms is 88.8 %; at 3,000
    // rpm, 5.9 of 40 ms is 14.75 %.
    ecusim::SimulatorThread unit([nearLimit, options] {
        return ecusim::EcuModel(options, std::make_unique<test::CarCourse>([nearLimit](double) {
                                    return nearLimit->load() ? test::CarMoment{6500, 80, 16.4}
                                                             : test::CarMoment{3000, 50, 5.9};
                                }));
    });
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

    const ScreenServices withPort = ShotServicesWithPort(ports);
    // One scan serves every pass, as app and the unit both outlive the loops. It needs the
    // services, the home and the port override set up above.
    ScanOnce(app, withPort);

    int failures = 0;
    for (const QString &resolution : ListFileLines(home.path(QStringLiteral("DisplayList.ini")))) {
        const QString list = home.path(QStringLiteral("Skins/%1List.ini").arg(resolution));
        for (const QString &scheme : ListFileLines(list)) {
            s.skin.UseSkins = true;
            s.skin.SkinScheme = s.skin.PreviousSkinScheme = scheme;
            s.skin.FormResolution = resolution;
            // LoadColors is handed only app, so the scheme and resolution must be in its state by
            // now.
            SkinsAndColors::LoadColors(app);
            const QString tag = scheme + QLatin1Char('_') + resolution;
            for (const bool english : {false, true}) {
                // The units are chosen before the menu is built, and each unit system gets a menu
                // of its own.
                s.choices.SpeedUnit = english ? QStringLiteral("MPH") : QStringLiteral("KPH");
                s.choices.TemperatureUnit = english ? QStringLiteral("F") : QStringLiteral("C");
                auto *menu = new frmMenu(app, withPort, {});
                menu->Load();
                menu->show();
                menu->Data1();
                frmEngine *engine = menu->engineScreen();
                // Without the car page none of the later steps can work, so this ends the run at
                // once instead of counting one failure.
                if (!engine || !engine->carPage()) {
                    std::fprintf(stderr, "no car page for %s\n", qPrintable(tag));
                    return 1;
                }
                // The gauges must be taken before the click below turns the screen to the car
                // page. The English pass skips this picture and goes straight to the click.
                if (!english) {
                    runEventsFor(800);
                    failures += !SavePng(*engine, out, QStringLiteral("car_gauges_") + tag);
                }
                QTest::mouseClick(
                    engine->control(QStringLiteral("lblButtons"), CarPage::kCarButton),
                    Qt::LeftButton);
                nearLimit->store(false);
                runEventsFor(1500);
                failures += !SavePng(
                    *engine, out,
                    (english ? QStringLiteral("car_english_") : QStringLiteral("car_")) + tag);
                if (!english) {
                    // The page stays open while the readings change under it; the wait gives the
                    // new values time to arrive and be drawn.
                    nearLimit->store(true);
                    runEventsFor(1200);
                    failures += !SavePng(*engine, out, QStringLiteral("car_warning_") + tag);
                    // Puts the steady moment back, so the English pass does not start with the
                    // injectors near their limit.
                    nearLimit->store(false);
                }
                engine->close();
                runEventsFor(400);
                menu->close();
                runEventsFor(100);
            }
            // A logged drive's car on the review's page, its play bar beside.
            drivelog::DriveLogParser parser;
            // The header names the columns and the rows follow in time order. The right bank's
            // 88.0 stands only in the row at 6.530 s, the one that also carries the event.
            for (const char *line :
                 {"seconds,RPM [rpm],SPEED [KPH],TRUE SPEED [KPH],GEAR,INJ DUTY (LH) [%],"
                  "INJ DUTY (RH) [%],FUEL FLOW [L/h],ECONOMY [L/100km],TRIP [km],events",
                  "0.000,800,0,0.0,,3.0,3.1,0.99,,12.00,",
                  "6.530,3000,100,100.8,3,12.5,88.0,16.65,16.5,12.03,0-100 km/h 6.53 s",
                  "20.000,3000,100,100.8,4,12.5,12.4,16.65,16.5,12.40,"})
                parser.addLine(QByteArray(line));
            // The loop above ended on MPH, so the speed unit is set back for a log recorded in
            // KPH.
            s.choices.SpeedUnit = QStringLiteral("KPH");
            frmEngine *review =
                OpenDriveReview(app, std::make_shared<drivelog::DriveRecord>(parser.take()),
                                QStringLiteral("2027-01-03 16:00"));
            review->show();
            QTest::mouseClick(review->control(QStringLiteral("lblButtons"), CarPage::kCarButton),
                              Qt::LeftButton);
            // 8.0 s lies between the rows at 6.530 and 20.000 s, after the 0-100 km/h event.
            review->findChild<Playback *>()->seek(8.0);
            runEventsFor(300);
            failures += !SavePng(*review, out, QStringLiteral("car_review_") + tag);
            // The next drive would open on the car page: leave the gauges for it.
            QTest::mouseClick(review->control(QStringLiteral("lblButtons"), CarPage::kCarButton),
                              Qt::LeftButton);
            delete review;
        }
    }
    // The count is reduced to 0 or 1 because an exit status keeps only eight bits: 256 failures
    // would otherwise read as success.
    return failures == 0 ? 0 : 1;
}
