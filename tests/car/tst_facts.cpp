/*
 * Checks how the [Car] facts of Local.Ini turn into readings: tyre text into a circumference,
 * stock and fitted ratios into a speed correction, facts plus streamed inputs into the readings
 * that are on, and all of it into the doctor's report lines. Apart from the tyre test, the tests
 * write a Local.Ini into a temporary home of their own and read it back with ReadCarFacts, so they
 * share no state. A value changed on disk counts once ReadCarFacts runs again, because CarFacts
 * holds what was read at the time.
 */
#include "CarComputer.h"
#include "CarFacts.h"
#include "CarFactsReport.h"
#include "TempHome.h"

#include <QTest>

using namespace vortana;
using namespace vortana::car;

namespace {
// Joins the captions in the order of kCarReadings, so expected strings must list them in that
// order too. By default all four inputs count as streamed, which leaves the facts alone to decide.
QString readingsOn(const CarFacts &facts, StreamedInputs streamed = {true, true, true, true})
{
    const CarComputer computer(facts, false, streamed);
    QStringList on;
    for (const CarReadingRow &row : kCarReadings) {
        if (computer.available(row.reading))
            on << row.caption();
    }
    return on.join(u',');
}

// The pointer leads into facts.read, so it is good only while that CarFacts lives unchanged. A key
// that was not read gives nullptr.
const FactRead *fact(const CarFacts &facts, const QString &key)
{
    for (const FactRead &f : facts.read) {
        if (f.key == key)
            return &f;
    }
    return nullptr;
}
} // namespace

// Qt Test calls a slot named with _data first and then runs its partner once per row, so the two
// names must stay in step.
class TestFacts : public QObject
{
    Q_OBJECT
private slots:
    void tyreSizes_data();
    void tyreSizes();
    void speedCorrection_data();
    void speedCorrection();
    void badValueTurnsOffOnlyWhatNeedsIt_data();
    void badValueTurnsOffOnlyWhatNeedsIt();
    void missingSectionIsOff();
    void streamDecidesToo();
    void doctorSaysWhatEachFactTurnsOn();
};

void TestFacts::tyreSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("circumference"); // 0: not a tyre size
    // Rim plus two sidewalls, times pi: 16 x 25.4 + 2 x 205 x 0.55 = 631.9 mm across, about 1985.2
    // mm round.
    QTest::newRow("205/55R16") << "205/55R16" << 1985.2;
    QTest::newRow("205/60R15") << "205/60R15" << 1969.8;
    QTest::newRow("spaces and lower case") << " 205/55 r16 " << 1985.2;
    QTest::newRow("speed letter before R") << "225/45ZR17" << 1992.7;
    QTest::newRow("a dash") << "205-55R16" << 0.0;
    QTest::newRow("no rim") << "205/55R" << 0.0;
    QTest::newRow("zero width") << "0/55R16" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestFacts::tyreSizes()
{
    QFETCH(QString, text);
    QFETCH(double, circumference);
    const std::optional<TyreSize> size = ParseTyre(text);
    // Comes before the value check, so a row with 0 fails here if the text is accepted, and a
    // readable size that is refused fails too instead of skipping the check below.
    QCOMPARE(size.has_value(), circumference > 0);
    if (size)
        QVERIFY2(std::abs(size->circumferenceMm() - circumference) < 0.1,
                 qPrintable(QString::number(size->circumferenceMm())));
}

void TestFacts::speedCorrection_data()
{
    QTest::addColumn<QByteArray>("car");
    QTest::addColumn<double>("factor"); // 0: no true speed
    QTest::newRow("stock tyres and drive")
        << QByteArray("Tyre=205/55R16\nTyreStock=205/55R16\n"
                      "FinalDrive=3.573\nFinalDriveStock=3.573\n")
        << 1.0;
    // The fitted tyre covers 1985.2 mm per turn where the gauge reckons with 1969.8, so the true
    // speed is about 1.0078 times the gauge's number.
    QTest::newRow("smaller stock tyres read low")
        << QByteArray("Tyre=205/55R16\nTyreStock=205/60R15\n") << 1985.2 / 1969.8;
    // The drive ratio goes the other way up from the tyres, stock over fitted: 3.692 / 4.083 is
    // about 0.904, so the true speed is below the gauge's.
    QTest::newRow("a shorter final drive reads high")
        << QByteArray("FinalDrive=4.083\nFinalDriveStock=3.692\n") << 3.692 / 4.083;
    QTest::newRow("SpeedFactor replaces the ratios")
        << QByteArray("Tyre=205/55R16\nTyreStock=205/60R15\nSpeedFactor=1.03\n") << 1.03;
    QTest::newRow("nothing set: the gauge's own") << QByteArray() << 1.0;
    // Half a pair gives no correction at all, unlike the row above, where neither half is set and
    // the factor is 1.
    QTest::newRow("Tyre without TyreStock") << QByteArray("Tyre=205/55R16\n") << 0.0;
    QTest::newRow("unreadable TyreStock") << QByteArray("Tyre=205/55R16\nTyreStock=big\n") << 0.0;
    QTest::newRow("unreadable SpeedFactor") << QByteArray("SpeedFactor=-1\n") << 0.0;
}

void TestFacts::speedCorrection()
{
    QFETCH(QByteArray, car);
    QFETCH(double, factor);
    test::TempHome home;
    // The section header and Enabled are written here, so a row holds just the keys it is about.
    QVERIFY(home.write(QStringLiteral("Local.Ini"), "[Car]\nEnabled=True\n" + car));
    const CarFacts facts = ReadCarFacts(home.localIni());
    QVERIFY(facts.enabled);
    QString why;
    // A refused correction must also fill in why; the else branch below holds it to that.
    const std::optional<double> correction = facts.speedCorrection(&why);
    QCOMPARE(correction.has_value(), factor > 0);
    if (correction)
        QVERIFY(std::abs(*correction - factor) < 1e-4);
    else
        QVERIFY(!why.isEmpty());
}

void TestFacts::badValueTurnsOffOnlyWhatNeedsIt_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("on");
    QTest::addColumn<bool>("problem"); // the doctor has a reason to print
    const QString all =
        QStringLiteral("TRUE SPEED,GEAR,INJ DUTY (LH),INJ DUTY (RH),FUEL FLOW,ECONOMY,TRIP");
    QTest::newRow("all good") << "Cylinders"
                              << "6" << all << false;
    QTest::newRow("Gears unreadable: no gear")
        << "Gears"
        << "3.3;1.9"
        << "TRUE SPEED,INJ DUTY (LH),INJ DUTY (RH),FUEL FLOW,ECONOMY,TRIP" << true;
    // TRIP stays on without fuel flow, since distance needs only the speed; the fuel part of the
    // trip is a separate matter.
    QTest::newRow("Cylinders 0: no flow nor economy")
        << "Cylinders"
        << "0"
        << "TRUE SPEED,GEAR,INJ DUTY (LH),INJ DUTY (RH),TRIP" << true;
    // The value is a number but not an accepted one; 1 and 2 are used as good values elsewhere in
    // these tests.
    QTest::newRow("InjectionsPerCycle 3: no duty, flow, economy") << "InjectionsPerCycle"
                                                                  << "3"
                                                                  << "TRUE SPEED,GEAR,TRIP" << true;
    // GEAR, ECONOMY and TRIP go off along with TRUE SPEED, while the injector readings do not need
    // the road speed and stay.
    QTest::newRow("TyreStock unreadable: speed and what follows it off")
        << "TyreStock"
        << "205/55"
        << "INJ DUTY (LH),INJ DUTY (RH),FUEL FLOW" << true;
    QTest::newRow("InjectorLatencyMs missing counts as none included") << "InjectorLatencyMs"
                                                                       << "" << all << false;
    // A negative latency is refused, though the 0 in the base file is fine. Duty does without the
    // latency and stays on.
    QTest::newRow("InjectorLatencyMs unreadable: no flow")
        << "InjectorLatencyMs"
        << "-0.5"
        << "TRUE SPEED,GEAR,INJ DUTY (LH),INJ DUTY (RH),TRIP" << true;
}

void TestFacts::badValueTurnsOffOnlyWhatNeedsIt()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, on);
    QFETCH(bool, problem);
    test::TempHome home;
    // A complete set of facts, with every reading on. The row then overwrites one key, so whatever
    // goes off is due to that key.
    QVERIFY(home.write(QStringLiteral("Local.Ini"),
                       "[Car]\nEnabled=True\nTyre=205/55R16\nTyreStock=205/55R16\n"
                       "FinalDrive=3.573\nFinalDriveStock=3.573\n"
                       "Gears=3.321,1.902,1.308,1.000,0.759\nInjectorCc=370\n"
                       "InjectorLatencyMs=0\nCylinders=6\nInjectionsPerCycle=1\n"));
    home.writeLocal(QStringLiteral("Car"), key, value);
    const CarFacts facts = ReadCarFacts(home.localIni());
    QCOMPARE(readingsOn(facts), on);
    const FactRead *read = fact(facts, key);
    // Guards the next line, as fact() gives nullptr for a key that was not read.
    QVERIFY(read);
    QCOMPARE(!read->problem.isEmpty(), problem);
}

void TestFacts::missingSectionIsOff()
{
    test::TempHome home;
    // Enabled=True stands under another section here, so it must not switch the car facts on.
    QVERIFY(home.write(QStringLiteral("Local.Ini"), "[Log]\nEnabled=True\n"));
    const CarFacts facts = ReadCarFacts(home.localIni());
    QVERIFY(!facts.enabled);
    for (const FactRead &read : facts.read) {
        // An absent fact has neither text nor a problem; a problem is kept for text that is there
        // but cannot be used.
        QVERIFY2(!read.text, qPrintable(read.key));
        QVERIFY(read.problem.isEmpty());
    }
    QVERIFY(!ReadCarFacts(home.path(QStringLiteral("missing.ini"))).enabled);
}

void TestFacts::streamDecidesToo()
{
    test::TempHome home;
    QVERIFY(
        home.write(QStringLiteral("Local.Ini"),
                   "[Car]\nEnabled=yes\nGears=3.321,1.902\nFinalDrive=3.5\nFinalDriveStock=3.5\n"
                   "Tyre=205/55R16\n"
                   "TyreStock=205/55R16\nInjectionsPerCycle=2\nCylinders=4\nInjectorCc=250\n"));
    const CarFacts facts = ReadCarFacts(home.localIni());
    // "yes" is not taken for True and is reported as a problem. The readings below are still
    // worked out, as their availability does not depend on enabled.
    QVERIFY(!facts.enabled);
    QVERIFY(!fact(facts, QStringLiteral("Enabled"))->problem.isEmpty());
    // Without road speed, TRUE SPEED, GEAR, ECONOMY and TRIP are off. One injector bank is enough
    // for FUEL FLOW, and the latency may be left out.
    QCOMPARE(readingsOn(facts, {true, false, true, false}),
             QStringLiteral("INJ DUTY (LH),FUEL FLOW"));
    // Road speed alone carries TRUE SPEED and TRIP; GEAR is off although its facts are all set.
    QCOMPARE(readingsOn(facts, {false, true, false, false}), QStringLiteral("TRUE SPEED,TRIP"));
}

void TestFacts::doctorSaysWhatEachFactTurnsOn()
{
    test::TempHome home;
    // Gears mixes a comma and a semicolon, and InjectorCc, Cylinders and the final drive are left
    // out, so one report shows good, unreadable and unset facts together.
    QVERIFY(home.write(QStringLiteral("Local.Ini"),
                       "[Car]\nEnabled=True\nTyre=205/55R16\nTyreStock=205/60R15\n"
                       "Gears=3.321,1.902;1.308\nInjectionsPerCycle=1\n"));
    const CarFacts facts = ReadCarFacts(home.localIni());
    // A stream of engine speed, road speed and the left bank's injection time.
    const QStringList lines =
        CarFactsReport(facts, StreamedOfRegisters({0x00, 0x01, 0x0B, 0x14, 0x15}));
    // Compares whole lines, padding included, and prints the full report on a miss, since QVERIFY
    // alone would show only the failed expression.
    const auto has = [&](const QString &line) {
        if (lines.contains(line))
            return true;
        qWarning().noquote() << lines.join(u'\n');
        return false;
    };
    QVERIFY(has(QStringLiteral("Car: on ([Car] Enabled)")));
    QVERIFY(has(QStringLiteral("  Tyre:                205/55R16 (1985.2 mm round), for TRUE "
                               "SPEED (with TyreStock), GEAR")));
    QVERIFY(lines.filter(QStringLiteral("\"3.321,1.902;1.308\" unreadable")).size() == 1);
    QVERIFY(has(QStringLiteral("  InjectorCc:          not set, for FUEL FLOW, ECONOMY, the "
                               "trip's fuel")));
    // 1985.2 / 1969.8 = 1.0078, from the tyres alone because no final drive is set.
    QVERIFY(has(QStringLiteral("  the speed gauge's number x 1.0078 is the true speed")));
    QVERIFY(has(QStringLiteral("  GEAR off: Gears is unreadable")));
    QVERIFY(has(QStringLiteral("  INJ DUTY (LH) on")));
    QVERIFY(has(QStringLiteral("  INJ DUTY (RH) off: the stream carries no INJ(RH)")));
    // InjectorCc is missing as well, but the line names just one reason.
    QVERIFY(has(QStringLiteral("  FUEL FLOW off: Cylinders is not set")));
    QVERIFY(has(QStringLiteral("  TRIP on")));
    // Off, the facts are still listed as read.
    home.writeLocal(QStringLiteral("Car"), QStringLiteral("Enabled"), QStringLiteral("False"));
    const QStringList off = CarFactsReport(ReadCarFacts(home.localIni()), std::nullopt);
    QCOMPARE(off.first(), QStringLiteral("Car: off ([Car] Enabled is not True)"));
    // One headline plus one line per fact, with no lines for the readings. The count may come from
    // the earlier read because it does not change with the value of Enabled.
    QCOMPARE(off.size(), 1 + int(facts.read.size()));
}

QTEST_GUILESS_MAIN(TestFacts)
#include "tst_facts.moc"
