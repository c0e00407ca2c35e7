/*
 * Checks the figures worked out from streamed engine data: true speed, gear, injector duty, fuel
 * use, timed runs and the trip. Each test builds its own CarComputer from the facts of one known
 * car, feeds it frames with rising times and compares the readings with values worked out by hand.
 * The frames carry their own time, so minutes of driving take no real time. Holds, standing times
 * and runs are all measured on those times, which is why one test's drives follow on from each
 * other.
 */
#include "CarComputer.h"
#include "TempHome.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace vortana;
using namespace vortana::car;

namespace {

// The car of the steady drive: stock 205/55R16 tyres, a 3.573 final drive,
// six 370 cc injectors fired once a cycle.
CarFacts steadyCar()
{
    CarFacts facts;
    facts.enabled = true;
    // Fitted and stock sizes are equal here, as are the final drives below, so the gauge's speed
    // needs no correction. otherStockTyres() changes just the stock tyre.
    facts.tyre = facts.tyreStock = TyreSize{205, 55, 16};
    facts.finalDrive = facts.finalDriveStock = 3.573;
    facts.gears = {3.321, 1.902, 1.308, 1.000, 0.759};
    facts.injectorCc = 370;
    // With no latency the whole pulse counts as open time, which keeps the expected duty a plain
    // division.
    facts.injectorLatencyMs = 0;
    facts.cylinders = 6;
    facts.injectionsPerCycle = 1;
    return facts;
}

constexpr StreamedInputs kAll{true, true, true, true};
// A frame of 19 registers on the line: 21 bytes at 960 a second.
constexpr double kFrameSeconds = 21.0 / 960;

// Reads the number back from the displayed text, so it has the display's rounding. A text that is
// no number, such as N/A, becomes 0 and fails against any expected value but 0.
double number(const CarComputer &car, CarReading reading)
{
    return car.state(reading)->Text().toDouble();
}

// Frames of a steady drive for the given time; the last frame's time.
double drive(CarComputer &car, double from, double seconds, double rpm, double speed, double injMs)
{
    double t = from;
    // The time returned is that of the next frame, not yet fed, so it can be passed as the start
    // of a following drive without a gap or a repeated time. One second from 0 feeds 46 frames,
    // the last at 0.984, and returns 1.006.
    for (; t < from + seconds; t += kFrameSeconds)
        car.takeFrame({t, rpm, speed, injMs, injMs});
    return t;
}

// The tolerance is a share of the expected value: 0.01 allows 99 to 101 around 100. An expected 0
// would demand an exact match.
bool near(double value, double expected, double share)
{
    return std::abs(value - expected) <= std::abs(expected) * share;
}

} // namespace

class TestComputer : public QObject
{
    Q_OBJECT
private slots:
    void steadyDrive();
    void otherStockTyres();
    void gear_data();
    void gear();
    void gearHoldsAQuarterSecond();
    void economy_data();
    void economy();
    void rampTimesTheRuns();
    void englishRuns();
    void stoppingAbandonsARun();
    void tripSumsDistanceAndFuel();
    void dutyLevels();
};

void TestComputer::steadyDrive()
{
    CarComputer car(steadyCar(), false, kAll);
    drive(car, 0, 1.0, 3000, 100, 5.00);
    QVERIFY(near(number(car, CarReading::TrueSpeed), 100, 0.01));
    QCOMPARE(car.state(CarReading::Gear)->Text(), QStringLiteral("4"));
    // At 3000 rpm a cycle of two turns takes 40 ms, and 5 ms of that is 12.5 %. Six injectors of
    // 370 cc a minute at that duty pass 277.5 cc a minute, or 16.65 L/h. At 100 km/h the same
    // number is the use per 100 km.
    QVERIFY(near(number(car, CarReading::InjDutyLeft), 12.5, 0.01));
    QVERIFY(near(number(car, CarReading::InjDutyRight), 12.5, 0.01));
    QVERIFY(near(number(car, CarReading::FuelFlow), 16.65, 0.01));
    QVERIFY(near(number(car, CarReading::Economy), 16.65, 0.01));
    QCOMPARE(car.economyUnit(), QStringLiteral("L/100km"));
    QVERIFY(car.frameEvents().isEmpty());
}

void TestComputer::otherStockTyres()
{
    CarFacts facts = steadyCar();
    // The gauge is set for the stock tyre, 627.0 mm across, while the fitted one measures 631.9
    // mm. The car covers 631.9 / 627.0 as much road, so 100 on the gauge is 100.78.
    facts.tyreStock = TyreSize{205, 60, 15};
    CarComputer car(facts, false, kAll);
    drive(car, 0, 0.5, 3000, 100, 5.00);
    QVERIFY2(near(number(car, CarReading::TrueSpeed), 100.78, 0.005),
             qPrintable(car.state(CarReading::TrueSpeed)->Text()));
}

void TestComputer::gear_data()
{
    QTest::addColumn<double>("rpm");
    QTest::addColumn<double>("kph");
    QTest::addColumn<QString>("gear");
    // 100 km/h turns the wheels at 839.5 rpm: times 3.573 and the gear's ratio.
    QTest::newRow("first at 3.321") << 839.5 * 3.573 * 3.321 / 4 << 25.0 << "1";
    QTest::newRow("top at 0.759") << 839.5 * 3.573 * 0.759 * 1.2 << 120.0 << "5";
    QTest::newRow("4.9 % over fourth is fourth") << 3000 * 1.049 << 100.0 << "4";
    // 3450 rpm is 15 % above what fourth needs and 12 % below what third needs, too far from
    // either to name a gear.
    QTest::newRow("between third and fourth: N") << 3000 * 1.15 << 100.0 << "N";
    QTest::newRow("engine off while rolling: N") << 0.0 << 60.0 << "N";
    QTest::newRow("standing still: -") << 800.0 << 0.0 << "-";
}

void TestComputer::gear()
{
    QFETCH(double, rpm);
    QFETCH(double, kph);
    QFETCH(QString, gear);
    CarComputer car(steadyCar(), false, kAll);
    // Half a second is longer than the quarter second for which a new gear must hold before it
    // shows.
    drive(car, 0, 0.5, rpm, kph, 3.0);
    QCOMPARE(car.state(CarReading::Gear)->Text(), gear);
}

void TestComputer::gearHoldsAQuarterSecond()
{
    CarComputer car(steadyCar(), false, kAll);
    double t = drive(car, 0, 1.0, 3000, 100, 3.0);
    QCOMPARE(car.state(CarReading::Gear)->Text(), QStringLiteral("4"));
    // Third at the same speed: 4 stays until third has held for a quarter second.
    const double third = 3000 * 1.308;
    car.takeFrame({t, third, 100, 3.0, 3.0});
    const double changed = t;
    // The last frame of this loop falls just short of 0.24 s after the change. The drive below
    // goes on at 0.241 s, and its second frame, at 0.263 s, is the first past the quarter second.
    for (t += kFrameSeconds; t < changed + 0.24; t += kFrameSeconds) {
        car.takeFrame({t, third, 100, 3.0, 3.0});
        QCOMPARE(car.state(CarReading::Gear)->Text(), QStringLiteral("4"));
    }
    drive(car, t, 0.05, third, 100, 3.0);
    QCOMPARE(car.state(CarReading::Gear)->Text(), QStringLiteral("3"));
}

void TestComputer::economy_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<double>("speed"); // in the gauge's unit
    QTest::addColumn<double>("injMs");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("logged");
    QTest::newRow("100 km/h") << false << 100.0 << 5.0 << "16.7"
                              << "L/100km"
                              << "16.7";
    // With no fuel the use per distance is simply 0. In miles a gallon the same state would divide
    // by zero, so the last row expects CUT on the display and N/A in the log.
    QTest::newRow("fuel cut at 100 km/h") << false << 100.0 << 0.0 << "0.0"
                                          << "L/100km"
                                          << "0.0";
    // At crawling speed the use per distance grows without bound, so the display turns to the flow
    // in L/h. The logged reading does not change unit and gives N/A instead.
    QTest::newRow("4 km/h: the flow") << false << 4.0 << 5.0 << "16.65"
                                      << "L/h"
                                      << "N/A";
    QTest::newRow("standing: the flow") << false << 0.0 << 1.0 << "3.33"
                                        << "L/h"
                                        << "N/A";
    // 62 mph is 99.8 km/h: 16.68 L/100 km is 14.1 US miles a gallon.
    QTest::newRow("62 mph") << true << 62.0 << 5.0 << "14.1"
                            << "MPG"
                            << "14.1";
    QTest::newRow("fuel cut at 62 mph") << true << 62.0 << 0.0 << "CUT"
                                        << "MPG"
                                        << "N/A";
}

void TestComputer::economy()
{
    QFETCH(bool, english);
    QFETCH(double, speed);
    QFETCH(double, injMs);
    QFETCH(QString, shown);
    QFETCH(QString, unit);
    QFETCH(QString, logged);
    CarComputer car(steadyCar(), english, kAll);
    drive(car, 0, 0.2, 3000, speed, injMs);
    QCOMPARE(car.economyText(), shown);
    QCOMPARE(car.economyUnit(), unit);
    QCOMPARE(car.state(CarReading::Economy)->Text(), logged);
}

void TestComputer::rampTimesTheRuns()
{
    // Standing for 2 s, then the speed register rises by one (2 km/h) every 1/7.5 s.
    CarComputer car(steadyCar(), false, kAll);
    // Two seconds at rest arm the timers. stoppingAbandonsARun() shows that half a second is too
    // short.
    double t = drive(car, 0, 2.0, 800, 0, 2.0);
    const double firstMoving = t;
    QStringList events;
    QList<double> at;
    for (; t < firstMoving + 40; t += kFrameSeconds) {
        // The small addition keeps a time that should fall exactly on a step from being rounded
        // down to the step before. Step 1 is 2 km/h on the very first frame, and step 110 is the
        // top, 220 km/h.
        const int step = 1 + int((t - firstMoving) * 7.5 + 1e-9);
        car.takeFrame({t, 3000, 2.0 * std::min(step, 110), 5.0, 5.0});
        for (const QString &event : car.frameEvents()) {
            events << event;
            at << t;
        }
    }
    // The events are gathered after every frame, so a run reported in more than one frame would
    // raise this count.
    QCOMPARE(events.size(), 2);
    // Register 50 comes with the first frame after 49 steps: within a frame of 6.53 s.
    QVERIFY2(events[0].startsWith(QLatin1String("0-100 km/h 6.5")), qPrintable(events[0]));
    QVERIFY(events[1].startsWith(QLatin1String("400 m ")));
    const double best = car.speedRun().best.value_or(0);
    QVERIFY2(best >= 49 / 7.5 - 1e-6 && best < 49 / 7.5 + kFrameSeconds, qPrintable(events[0]));
    // Shown for ten seconds, kept as the best.
    QVERIFY(!car.lastShown(car.speedRun()));
    QVERIFY(car.lastShown(car.distanceRun()) || t - at[1] >= CarComputer::kLastShownSeconds);
    // 400 m: 2 km/h per 1/7.5 s is a steady 4.17 m/s², then 220 km/h.
    const double accel = 2 / 3.6 * 7.5;
    const double toTop = (220 - 2) / 3.6 / accel;
    const double metresThere = 2 / 3.6 * toTop + accel * toTop * toTop / 2;
    // The top is reached after 14.53 s and 448 m. That is past the mark, so the last term is
    // negative and takes off 0.79 s, giving 13.75 s. The tolerance covers the stepped speed and
    // this estimate.
    const double expected = toTop + (400 - metresThere) / (220 / 3.6);
    const double got = car.distanceRun().best.value_or(0);
    QVERIFY2(std::abs(got - expected) < 0.15, qPrintable(QString::number(got)));
}

void TestComputer::englishRuns()
{
    CarComputer car(steadyCar(), true, kAll);
    double t = drive(car, 0, 1.5, 800, 0, 2.0);
    const double start = t;
    // A steady 5 mph per second: 60 mph twelve seconds after the start.
    QStringList events;
    for (; t < start + 30; t += kFrameSeconds) {
        car.takeFrame({t, 3000, 5 * (t - start) + 1, 5.0, 5.0});
        events << car.frameEvents();
    }
    // The first moving frame is already at 1 mph, which leaves 59 mph to gain at 5 a second: 11.80
    // s. The first frame above 60 comes at 11.81 s, so the time has to be interpolated between two
    // frames.
    QCOMPARE(events.value(0), QStringLiteral("0-60 mph 11.80 s"));
    QVERIFY(events.value(1).startsWith(QLatin1String("1/4 mile ")));
}

void TestComputer::stoppingAbandonsARun()
{
    CarComputer car(steadyCar(), false, kAll);
    double t = drive(car, 0, 0.5, 800, 0, 2.0);
    // Half a second standing does not arm the timers.
    t = drive(car, t, 10, 4000, 120, 5.0);
    // frameEvents() holds the events of the latest frame alone. The missing best time shows that
    // no earlier frame completed a run either.
    QVERIFY(car.frameEvents().isEmpty() && !car.speedRun().best);
    t = drive(car, t, 1.5, 800, 0, 2.0);
    t = drive(car, t, 2, 3000, 40, 5.0);
    t = drive(car, t, 1.5, 800, 0, 2.0);
    // At 120 km/h for 10 s the car covers about 333 m, so the 400 m run stays open. Had the run
    // begun at 40 km/h still counted, the time to 100 would be about 3.5 s.
    drive(car, t, 10, 4000, 120, 5.0);
    // Only the last start counted, from its first moving frame: at once 120.
    QVERIFY(car.speedRun().best && *car.speedRun().best < 0.05);
}

void TestComputer::tripSumsDistanceAndFuel()
{
    CarComputer car(steadyCar(), false, kAll);
    car.setTrip({10.0, 1.0});
    drive(car, 0, 36.0, 3000, 100, 5.00);
    // A kilometre at 100 km/h in 36 s, 16.65 L/h for a hundredth of an hour.
    QVERIFY2(near(car.trip().km, 11.0, 0.002), qPrintable(QString::number(car.trip().km)));
    QVERIFY(near(car.trip().litres, 1.1665, 0.002));
    QCOMPARE(car.state(CarReading::Trip)->Text(), QStringLiteral("11.00"));
    // 1.1665 L over 11 km is 10.6 L/100 km, so the figure covers the whole trip, including the 10
    // km and 1 L set at the start. After a reset there is no distance to divide by, hence N/A.
    QCOMPARE(car.tripEconomyText(), QStringLiteral("10.6"));
    car.resetTrip();
    QCOMPARE(car.trip().km, 0.0);
    QCOMPARE(car.state(CarReading::Trip)->Text(), QStringLiteral("0.00"));
    QCOMPARE(car.tripEconomyText(), QStringLiteral("N/A"));
}

void TestComputer::dutyLevels()
{
    test::TempHome home;
    QVERIFY(home.write(QStringLiteral("Local.Ini"),
                       "[Levels]\nInjDuty.WarningAbove=85\nInjDuty.CriticalAbove=95\n"
                       "TrueSpeed.WarningAbove=100\n"));
    CarComputer car(steadyCar(), true, kAll);
    const GaugeLevels duty = ReadCarLevels(RowOf(CarReading::InjDutyLeft), home.localIni(), true);
    // The percentage is taken as written, while the speed level is given in km/h and converted for
    // English units: 100 km/h becomes 62.1 mph. Economy has no entry and so gets no levels.
    QCOMPARE(duty.criticalAbove, std::optional(95.0));
    QCOMPARE(ReadCarLevels(RowOf(CarReading::TrueSpeed), home.localIni(), true).warningAbove,
             std::optional(62.1));
    QVERIFY(!ReadCarLevels(RowOf(CarReading::Economy), home.localIni(), true).any());
    car.state(CarReading::InjDutyLeft)->setLevels(duty);
    // The spy starts after the levels are set, so it counts only the changes the two frames cause:
    // to Warning and then to Critical.
    QSignalSpy moved(car.state(CarReading::InjDutyLeft), &GaugeState::levelChanged);
    // 6500 rpm: 16.0 ms is 86.7 %, 17.6 ms is 95.3 %.
    car.takeFrame({0, 6500, 100, 16.0, 10.0});
    QCOMPARE(car.state(CarReading::InjDutyLeft)->level(), Level::Warning);
    car.takeFrame({0.1, 6500, 100, 17.6, 10.0});
    QCOMPARE(car.state(CarReading::InjDutyLeft)->level(), Level::Critical);
    QCOMPARE(car.state(CarReading::InjDutyLeft)->Value(), 95);
    QCOMPARE(moved.size(), 2);
}

QTEST_GUILESS_MAIN(TestComputer)
#include "tst_computer.moc"
