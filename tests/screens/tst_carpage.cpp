// The engine data screen's car page on real widgets: the CAR button, the page
// the last drive left, the readings of a session, the level of INJ DUTY and the
// long press that resets the trip.
#include "BarGauge.h"
#include "CarLayout.h"
#include "CarPage.h"
#include "CarSession.h"
#include "DriveLogReader.h"
#include "EngineGauges.h"
#include "GaugeState.h"
#include "Playback.h"
#include "ReviewLayout.h"
#include "ReviewPlayer.h"
#include "ScreenRig.h"
#include "SkinLabel.h"
#include "frmEngine.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

using namespace vortana;
using namespace vortana::screens;
using vortana::test::ControlPlaces;
using vortana::test::ScreenRig;

namespace {

// Clicks the caption of the CAR button, which goes to the car page and, clicked again, back to the
// gauges.
void clickCar(frmEngine &screen)
{
    QTest::mouseClick(screen.control(QStringLiteral("lblButtons"), CarPage::kCarButton),
                      Qt::LeftButton);
}

// A car whose facts are all known, every input streamed.
std::unique_ptr<car::CarSession> session(ScreenRig &rig)
{
    car::CarFacts facts;
    facts.enabled = true;
    // Fitted and stock tyre are the same, as are the final drives, so the true speed equals the
    // speed on the gauge: 100 stays 100.0 KPH.
    facts.tyre = facts.tyreStock = car::TyreSize{205, 55, 16};
    facts.finalDrive = facts.finalDriveStock = 3.573;
    facts.gears = {3.321, 1.902, 1.308, 1.000, 0.759};
    facts.injectorCc = 370;
    facts.cylinders = 6;
    // One injection per cycle of two turns. At 3000 rpm a cycle lasts 40 ms, so 5.0 ms of
    // injection is a duty of 12.5 %.
    facts.injectionsPerCycle = 1;
    return std::make_unique<car::CarSession>(
        facts, false, car::StreamedInputs{true, true, true, true}, rig.app.settings);
}

// Frames on the gauges the decoders write: rpm, speed and both injection times.
void frames(car::CarSession &car, decode::EngineGauges &gauges, int count, double rpm, double kph,
            double leftMs, double rightMs)
{
    // The readings have to be on the gauges before frameDecoded is called, since that call is what
    // makes the session take them over.
    for (int i = 0; i < count; ++i) {
        gauges.gauge(1)->noteReading(rpm, true);
        gauges.gauge(5)->noteReading(kph, true);
        gauges.gauge(14)->noteReading(leftMs, true);
        gauges.gauge(15)->noteReading(rightMs, true);
        car.frameDecoded(gauges, 19);
    }
}

} // namespace

class TestCarPage : public QObject
{
    Q_OBJECT
private slots:
    void carButtonSwitchesPages();
    void pageShowsTheSession();
    void longPressOnTripResetsIt();
    void reviewShowsTheLoggedCar();
    void reviewBarWithoutItsKeysStandsAsTheDefaultSkinShowsIt();
};

void TestCarPage::carButtonSwitchesPages()
{
    ScreenRig rig;
    // Must be set before the screen is loaded: without it there is neither a car page nor a CAR
    // button, as the end of this test shows.
    rig.setLocal(QStringLiteral("Car"), QStringLiteral("Enabled"), QStringLiteral("True"));
    decode::EngineGauges gauges;
    {
        // The screen gets no channel, as switching pages needs no data.
        QPointer<frmEngine> screen = new frmEngine(rig.app, nullptr, &gauges);
        screen->Load();
        screen->show();
        QVERIFY(screen->carPage());
        QVERIFY(screen->ProgressBar(1)->isVisible());
        QVERIFY(!screen->carPage()->dutyGauge()->isVisible());
        clickCar(*screen);
        QVERIFY(screen->carPage()->shown());
        QVERIFY(!screen->ProgressBar(1)->isVisible());
        QVERIFY(!screen->Label1(0)->isVisible());
        QVERIFY(screen->carPage()->dutyGauge()->isVisible());
        QVERIFY(screen->carPage()->value(0)->isVisible());
        auto *caption = qobject_cast<ui::SkinLabel *>(
            screen->control(QStringLiteral("lblButtons"), CarPage::kCarButton));
        QCOMPARE(caption->text(), QStringLiteral("GAUGES"));
        // No session has been given to this screen, so its readings have nothing to show.
        QCOMPARE(screen->carPage()->value(1)->text(), QStringLiteral("N/A"));
        // Deleted before the next screen is made, as the end of a drive would do it; the chosen
        // page has to survive in the settings.
        delete screen;
    }
    // The next drive opens on the page this one left.
    QPointer<frmEngine> again = new frmEngine(rig.app, nullptr, &gauges);
    again->Load();
    again->show();
    // Shown without a click, so the page comes from what the first screen left behind.
    QVERIFY(again->carPage()->shown());
    QVERIFY(!again->ProgressBar(1)->isVisible());
    clickCar(*again);
    QVERIFY(again->ProgressBar(1)->isVisible());
    delete again;

    // Off, the screen is as it always was.
    rig.setLocal(QStringLiteral("Car"), QStringLiteral("Enabled"), QStringLiteral("False"));
    frmEngine off(rig.app, nullptr, &gauges);
    off.Load();
    QVERIFY(!off.carPage());
    QVERIFY(!off.control(QStringLiteral("lblButtons"), CarPage::kCarButton));
}

void TestCarPage::pageShowsTheSession()
{
    ScreenRig rig;
    rig.setLocal(QStringLiteral("Car"), QStringLiteral("Enabled"), QStringLiteral("True"));
    decode::EngineGauges gauges;
    frmEngine screen(rig.app, nullptr, &gauges);
    screen.Load();
    screen.show();
    auto car = session(rig);
    // Warning above 85 and critical above 95, set on both banks because the one gauge shows
    // whichever bank is higher.
    const GaugeLevels duty{85.0, 95.0, std::nullopt, std::nullopt};
    car->computer().state(car::CarReading::InjDutyLeft)->setLevels(duty);
    car->computer().state(car::CarReading::InjDutyRight)->setLevels(duty);
    screen.showCar(car.get());
    clickCar(screen);
    CarPage *page = screen.carPage();

    // Tyres of 205/55 R16 roll about 1.985 m a turn, so 100 km/h is about 840 wheel turns a
    // minute. Times the final drive of 3.573 that is 3000 rpm at a ratio of 1.000, which is fourth
    // gear.
    frames(*car, gauges, 20, 3000, 100, 5.0, 4.0);
    QCOMPARE(page->value(0)->text(), QStringLiteral("4"));
    QCOMPARE(page->value(1)->text(), QStringLiteral("100.0 KPH"));
    // Duties of 12.5 % and 10 % on three 370 cc/min injectors each give 138.75 + 111 = 249.75
    // cc/min, or 14.985 L/h. At 100 km/h that is also 14.985 L/100km, shown with one decimal as
    // 15.0.
    QCOMPARE(page->value(3)->text(), QStringLiteral("14.99 L/h"));
    QCOMPARE(page->value(4)->text(), QStringLiteral("15.0 L/100km"));
    // The left bank is shown here, 12.5 against 10.0 on the right.
    QCOMPARE(page->dutyGauge()->Text(), QStringLiteral("12.5"));
    // The car was never seen standing, so no run from 0 to 100 could be timed.
    QCOMPARE(page->best(7)->text(), QStringLiteral("BEST -"));

    // The right bank nearer its limit is the one shown, at its level, and the title says so.
    frames(*car, gauges, 2, 6500, 160, 10.0, 17.6);
    // At 6500 rpm a cycle lasts 18.46 ms. The right bank's 17.6 ms is 95.3 % of it, just over the
    // critical 95, while the left bank's 10.0 ms is about 54 %.
    QCOMPARE(page->dutyGauge()->Text(), QStringLiteral("95.3"));
    QCOMPARE(page->dutyGauge()->state()->level(), Level::Critical);
    QVERIFY(screen.lblCaption()->text().endsWith(QLatin1String("INJ DUTY CRITICAL")));
    QVERIFY(screen.flashing());
    // Back at the first readings the alarm has to clear from the title as well as from the gauge.
    frames(*car, gauges, 2, 3000, 100, 5.0, 4.0);
    QVERIFY(!screen.lblCaption()->text().contains(QLatin1String("CRITICAL")));
    QCOMPARE(page->dutyGauge()->Text(), QStringLiteral("12.5"));
}

void TestCarPage::longPressOnTripResetsIt()
{
    ScreenRig rig;
    rig.setLocal(QStringLiteral("Car"), QStringLiteral("Enabled"), QStringLiteral("True"));
    // Stored before the session is created, because the session takes its trip from the store at
    // construction, as the check below shows.
    rig.app.settings->setValue(QStringLiteral("Car"), QStringLiteral("TripKm"),
                               QStringLiteral("1234.5"));
    decode::EngineGauges gauges;
    frmEngine screen(rig.app, nullptr, &gauges);
    screen.Load();
    screen.show();
    auto car = session(rig);
    QCOMPARE(car->computer().trip().km, 1234.5);
    screen.showCar(car.get());
    clickCar(screen);
    // Three frames add too little distance to change the first decimal.
    frames(*car, gauges, 3, 3000, 100, 5.0, 5.0);
    QVERIFY(screen.carPage()->value(6)->text().startsWith(QLatin1String("1234.5")));

    // A tap does nothing; a press held resets, in the store too.
    QWidget *trip = screen.carPage()->value(6);
    QTest::mouseClick(trip, Qt::LeftButton);
    QVERIFY(car->computer().trip().km > 1000);
    QTest::mousePress(trip, Qt::LeftButton);
    // Waits with the event loop running, so the long press can be noticed while the button is
    // still down; the 200 ms are a margin over the limit.
    QTest::qWait(ui::BarGauge::kLongPressMs + 200);
    QTest::mouseRelease(trip, Qt::LeftButton);
    QCOMPARE(car->computer().trip().km, 0.0);
    // The reset is in the store straight away, without waiting for the session to end, so the old
    // distance cannot come back with the next drive.
    QCOMPARE(rig.app.settings->value(QStringLiteral("Car"), QStringLiteral("TripKm")),
             std::optional(QStringLiteral("0.0000")));
}

void TestCarPage::reviewShowsTheLoggedCar()
{
    ScreenRig rig;
    // The review takes its levels from the home's Local.Ini. This one key serves both banks.
    rig.setLocal(QStringLiteral("Levels"), QStringLiteral("InjDuty.CriticalAbove"),
                 QStringLiteral("95"));
    drivelog::DriveLogParser parser;
    // The header names the columns and their units, and the rows follow in that order. The gear is
    // empty in the first and last rows, once standing and once moving, and the page must show
    // these two differently.
    for (const char *line :
         {"seconds,RPM [rpm],TRUE SPEED [KPH],GEAR,INJ DUTY (LH) [%],INJ DUTY (RH) [%],"
          "FUEL FLOW [L/h],ECONOMY [L/100km],TRIP [km],events",
          "0.000,800,0.0,,3.0,3.1,0.99,,12.00,", "1.000,3000,100.8,4,12.5,96.0,16.65,16.5,12.03,",
          "2.000,3000,100.8,,12.5,12.4,16.65,16.5,12.06,0-100 km/h 6.53 s"})
        parser.addLine(QByteArray(line));
    // The record is shared, so the review screen can keep it while it plays.
    auto record = std::make_shared<drivelog::DriveRecord>(parser.take());
    QPointer<frmEngine> screen = OpenDriveReview(rig.app, record, QStringLiteral("drive"));
    QVERIFY(screen && screen->carPage());
    screen->show();
    clickCar(*screen);
    CarPage *page = screen->carPage();
    // Found among the screen's children, so the pointer is good only until the screen is deleted.
    Playback *playback = screen->findChild<Playback *>();
    QVERIFY(playback);
    QCOMPARE(page->value(0)->text(), QStringLiteral("-")); // standing, as the first row
    // Goes straight to the row at 1.000 s, so the test needs no playing in real time.
    playback->seek(1.0);
    QCOMPARE(page->value(0)->text(), QStringLiteral("4"));
    QCOMPARE(page->value(1)->text(), QStringLiteral("100.8 KPH"));
    QCOMPARE(page->value(4)->text(), QStringLiteral("16.5 L/100km"));
    // The right bank's 96.0 is the higher and critical by the home's level.
    QCOMPARE(page->dutyGauge()->Text(), QStringLiteral("96.0"));
    QCOMPARE(page->dutyGauge()->state()->level(), Level::Critical);
    // The run's time is in the events of the row at 2.000 s, so it must not show before playback
    // gets there.
    QCOMPARE(page->value(7)->text(), QStringLiteral("-"));
    playback->seek(2.0);
    // The same empty gear as in the first row, but at 100.8 km/h it reads as neutral rather than
    // standing.
    QCOMPARE(page->value(0)->text(), QStringLiteral("N"));
    QCOMPARE(page->value(6)->text(), QStringLiteral("12.06 km"));
    QCOMPARE(page->value(7)->text(), QStringLiteral("6.53 s"));
    QCOMPARE(page->best(7)->text(), QStringLiteral("BEST 6.53 s"));
    delete screen;

    // A log without the car's columns reviews as before.
    drivelog::DriveLogParser plain;
    // Has only time, rpm and events, so the review opens without a car page.
    plain.addLine("seconds,RPM [rpm],events");
    plain.addLine("0.000,800,");
    QPointer<frmEngine> old = OpenDriveReview(
        rig.app, std::make_shared<drivelog::DriveRecord>(plain.take()), QStringLiteral("old"));
    QVERIFY(old && !old->carPage());
    delete old;
}

// The play bar and the CAR button of a review with the car's columns: a skin made before
// they had keys shows them as the default skin does, and they stay put however often
// the screen is laid out again (the CAR button's share of the seek bar is taken once).
void TestCarPage::reviewBarWithoutItsKeysStandsAsTheDefaultSkinShowsIt()
{
    ScreenRig rig;
    QVERIFY(rig.home.writeShipped(assets::HomePart::Skins | assets::HomePart::LocalIni));
    // Comes before the keys are dropped further down, since useSkin writes the shipped skins again
    // and would bring them back.
    QVERIFY(rig.useSkin(QStringLiteral("Night"), QStringLiteral("500x300")));
    rig.app.state.skin.LocalIniPath = rig.localIni();
    drivelog::DriveLogParser parser;
    for (const char *line : {"seconds,RPM [rpm],TRUE SPEED [KPH],GEAR,events", "0.000,800,0.0,,",
                             "1.000,3000,100.8,4,"})
        parser.addLine(QByteArray(line));
    auto record = std::make_shared<drivelog::DriveRecord>(parser.take());
    // Opens a new review on every call, so each one reads the layout file as it is at that moment.
    // The places are taken down before the screen is deleted.
    const auto shown = [&](int layOutsAgain) {
        QPointer<frmEngine> screen = OpenDriveReview(rig.app, record, QStringLiteral("drive"));
        // Returns a text instead of places, so the comparison fails with a readable reason and no
        // null screen is used.
        if (!screen || !screen->carPage())
            return QStringList{QStringLiteral("no review with a car page")};
        for (int i = 0; i < layOutsAgain; ++i)
            screen->LayOutAgain();
        const QStringList places = ControlPlaces(*screen);
        delete screen;
        return places;
    };
    const QStringList skinned = shown(0);
    // The seek bar ends at 305 + 108 = 413, which leaves 5 pixels before the button at 418. The
    // space after the size keeps a height of 21 from also matching 210.
    QCOMPARE(skinned.filter(QStringLiteral("picSeek 305,264 108x21 ")).size(), 1);
    QCOMPARE(skinned.filter(QStringLiteral("imgButtons(7) 418,263 56x23 ")).size(), 1);
    // Three more layouts must change nothing. If the button's share were taken each time, the seek
    // bar would get narrower than 108 with every pass.
    QCOMPARE(shown(3), skinned);

    // The number of lines dropped must equal the number of keys. Otherwise the keys might still be
    // in the file, or never have been there, and the comparison below would prove nothing; a
    // failed write gives -1.
    QCOMPARE(rig.dropSkinKeys(QStringLiteral("Night"), QStringLiteral("500x300"),
                              layoutkeys::kReviewBarLayout),
             int(layoutkeys::kReviewBarLayout.size()));
    QCOMPARE(rig.dropSkinKeys(QStringLiteral("Night"), QStringLiteral("500x300"),
                              layoutkeys::kCarButtonLayout),
             int(layoutkeys::kCarButtonLayout.size()));
    // With the keys gone every control must stand where the complete skin put it, on the first
    // layout and, below, after three more.
    QCOMPARE(shown(0), skinned);
    QCOMPARE(shown(3), skinned);
}

QTEST_MAIN(TestCarPage)
#include "tst_carpage.moc"
