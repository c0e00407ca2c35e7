/*
 * Checks how gauge limits are read from Local.Ini, how a reading is ranked against them as normal,
 * warning or critical, and how a gauge's state follows a run of readings. The tests that read a
 * file each build their own temporary home, so none sees what another wrote. The file counts
 * gauges from 1 and the table from 0, so Gauge12 is entry 11. The last test uses no file and feeds
 * a GaugeState directly.
 */
#include "GaugeLevels.h"
#include "GaugeLevelsFile.h"
#include "GaugeState.h"
#include "TempHome.h"

#include <QSignalSpy>
#include <QTest>

using namespace vortana;

namespace {
// The levels the generated home carries, written by hand.
const QByteArray kLevels = "[Levels]\r\n"
                           "Gauge12.WarningAbove=100\r\n"
                           "Gauge12.CriticalAbove=110\r\n"
                           "Gauge9.WarningBelow=12.0\r\n"
                           "Gauge9.CriticalBelow=11.5\r\n"
                           "Gauge9.WarningAbove=14.8\r\n"
                           "Gauge9.CriticalAbove=15.5\r\n"
                           "Gauge13.WarningAbove=60\r\n"
                           "Gauge5.WarningAbove=100\r\n"
                           "Gauge1.CriticalAbove=\r\n";
} // namespace

class TestGaugeLevels : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls the slot with the _data suffix first, then runs levelOf once for each row it
    // added.
    void levelOf_data();
    void levelOf();
    void readsMetricAndEnglish();
    void badValuesSetNoLevel();
    void homeWithoutLevelsHasNone();
    void generatedHomeCarriesTheDefaults();
    void stateFollowsReadings();
};

// The rows sit on and just beside the bounds, because the two sides differ: an Above limit counts
// as reached at its exact value (14.8 warns), while a Below limit must be passed (12.0 is normal,
// 11.99 warns).
void TestGaugeLevels::levelOf_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("level");
    const int normal = int(Level::Normal), warning = int(Level::Warning),
              critical = int(Level::Critical);
    QTest::newRow("12.5 V is normal") << 12.5 << normal;
    QTest::newRow("12.0 V sits on a Below bound: normal") << 12.0 << normal;
    QTest::newRow("11.99 V warns") << 11.99 << warning;
    QTest::newRow("11.49 V is critical") << 11.49 << critical;
    QTest::newRow("14.8 V reaches an Above bound: warning") << 14.8 << warning;
    QTest::newRow("15.5 V is critical") << 15.5 << critical;
    QTest::newRow("40 V is critical") << 40.0 << critical;
}

void TestGaugeLevels::levelOf()
{
    QFETCH(double, value);
    QFETCH(int, level);
    // The order is warning above, critical above, warning below, critical below, with the same
    // numbers as Gauge9 in kLevels.
    const GaugeLevels battery{14.8, 15.5, 12.0, 11.5};
    QCOMPARE(int(LevelOf(battery, value)), level);
    // A gauge with no limits ranks every row's value as normal, even the 40 V one.
    QCOMPARE(LevelOf(GaugeLevels{}, value), Level::Normal);
}

void TestGaugeLevels::readsMetricAndEnglish()
{
    test::TempHome home;
    QVERIFY(home.write(QStringLiteral("Local.Ini"), kLevels));

    const LevelTable metric = decode::ReadGaugeLevels(home.localIni(), false);
    QCOMPARE(metric[11].warningAbove, 100.0);
    QCOMPARE(metric[11].criticalAbove, 110.0);
    // A limit that the file doesn't name stays unset instead of becoming 0, which would make every
    // positive reading a warning.
    QVERIFY(!metric[11].warningBelow && !metric[11].criticalBelow);
    QCOMPARE(metric[8].criticalBelow, 11.5);
    QCOMPARE(metric[12].warningAbove, 60.0);
    QVERIFY(!metric[0].any()); // an empty redline is off
    QVERIFY(!metric[1].any());

    // The file holds metric numbers and true asks for English ones: 100 becomes 100 * 9 / 5 + 32 =
    // 212, and 60 becomes 140. Gauge5 takes a distance factor instead, so its 100 becomes 62.1.
    const LevelTable english = decode::ReadGaugeLevels(home.localIni(), true);
    QCOMPARE(english[11].warningAbove, 212.0);
    QCOMPARE(english[11].criticalAbove, 230.0);
    QCOMPARE(english[12].warningAbove, 140.0);
    QCOMPARE(english[4].warningAbove, 62.1);
    QCOMPARE(english[8].warningBelow, 12.0); // volts are volts in both
    QCOMPARE(english[8].criticalAbove, 15.5);
    // Readings must be in the units the table was read for: 221 lies between 212 and 230, and 239
    // is past 230.
    QCOMPARE(LevelOf(english[11], 221), Level::Warning);
    QCOMPARE(LevelOf(english[11], 239), Level::Critical);
}

// A value that is no finite number drops only its own limit: "hot" leaves the critical limit of
// Gauge12 unset while its warning limit of 95 still counts.
void TestGaugeLevels::badValuesSetNoLevel()
{
    test::TempHome home;
    QVERIFY(home.write(QStringLiteral("Local.Ini"), "[levels]\r\n"
                                                    "gauge12.warningabove = 95 \r\n"
                                                    "Gauge12.CriticalAbove=hot\r\n"
                                                    "Gauge9.WarningBelow=nan\r\n"
                                                    "Gauge9.CriticalBelow=inf\r\n"
                                                    "Gauge21.WarningAbove=1\r\n"
                                                    "Gauge0.WarningAbove=1\r\n"));
    const LevelTable table = decode::ReadGaugeLevels(home.localIni(), false);
    QCOMPARE(table[11].warningAbove, 95.0); // names match in any case, blanks trimmed
    QVERIFY(!table[11].criticalAbove);
    QVERIFY(!table[8].any());
    // Gauge0 and Gauge21 fall just outside the 20 entries, so neither may show up in a neighbour's
    // slot.
    for (int i = 0; i < 20; ++i)
        QVERIFY(i == 11 || !table[i].any());
}

void TestGaugeLevels::homeWithoutLevelsHasNone()
{
    test::TempHome home;
    // This read comes before the test writes a Local.Ini; the second loop reads one that has no
    // levels section.
    for (const GaugeLevels &levels : decode::ReadGaugeLevels(home.localIni(), false))
        QVERIFY(!levels.any());
    QVERIFY(home.write(QStringLiteral("Local.Ini"), "[Skins]\r\nUseSkins=True\r\n"));
    for (const GaugeLevels &levels : decode::ReadGaugeLevels(home.localIni(), true))
        QVERIFY(!levels.any());
    QVERIFY(!ReadPeakHold(home.localIni())); // nor peak marks
}

void TestGaugeLevels::generatedHomeCarriesTheDefaults()
{
    test::TempHome home;
    QString error;
    QVERIFY2(home.writeShipped(assets::HomePart::LocalIni, &error), qPrintable(error));
    const LevelTable table = decode::ReadGaugeLevels(home.localIni(), false);
    // The probes bracket the limits without naming them: the warning limit must lie above 80 and
    // at most 105, the critical one above 105 and at most 115.
    QCOMPARE(LevelOf(table[11], 80), Level::Normal);
    QCOMPARE(LevelOf(table[11], 105), Level::Warning);
    QCOMPARE(LevelOf(table[11], 115), Level::Critical);
    QCOMPARE(LevelOf(table[8], 11.8), Level::Warning);
    QCOMPARE(LevelOf(table[8], 11.4), Level::Critical);
    QCOMPARE(LevelOf(table[8], 13.9), Level::Normal);
    QCOMPARE(LevelOf(table[8], 15.0), Level::Warning);
    QCOMPARE(LevelOf(table[8], 15.6), Level::Critical);
    QCOMPARE(LevelOf(table[12], 65), Level::Warning);
    QVERIFY(!table[0].any()); // the redline waits for the user
    QVERIFY(!ReadShiftLightRpm(home.localIni()));
    // A null QString equals an empty one, so this holds for an empty value as well as for an
    // absent key.
    QCOMPARE(home.local(QStringLiteral("ShiftLight"), QStringLiteral("Rpm")), QString());
    QVERIFY(ReadPeakHold(home.localIni())); // a new home marks the peaks

    home.writeLocal(QStringLiteral("ShiftLight"), QStringLiteral("Rpm"), QStringLiteral("6500"));
    QCOMPARE(ReadShiftLightRpm(home.localIni()), 6500.0);
    // Zero counts as no shift light, just as the empty value does.
    home.writeLocal(QStringLiteral("ShiftLight"), QStringLiteral("Rpm"), QStringLiteral("0"));
    QVERIFY(!ReadShiftLightRpm(home.localIni()));
}

void TestGaugeLevels::stateFollowsReadings()
{
    GaugeState coolant;
    coolant.setLevels({100.0, 110.0, std::nullopt, std::nullopt});
    QSignalSpy changed(&coolant, &GaugeState::changed);
    // A reading that moves the bar sets the value first, then is noted; one that doesn't is only
    // noted. setValue takes whole numbers, so the fraction is cut off there while noteReading gets
    // the full value.
    const auto reading = [&](double shown, bool moved) {
        if (moved)
            coolant.setValue(qint32(shown));
        coolant.noteReading(shown, moved);
    };
    reading(80, true);
    QCOMPARE(coolant.level(), Level::Normal);
    QCOMPARE(coolant.PeakValue(), 80);
    // Drops the signals of the first reading, so that the count covers the repeated one alone.
    changed.clear();
    reading(80, true); // nothing seen changes
    QCOMPARE(changed.size(), 0);
    reading(105, true);
    QCOMPARE(coolant.level(), Level::Warning);
    reading(400, false); // shown, but off the bar: counted, no peak
    QCOMPARE(coolant.level(), Level::Critical);
    QCOMPARE(coolant.PeakValue(), 105);
    reading(95, true);
    QCOMPARE(coolant.level(), Level::Normal); // cleared at once
    QCOMPARE(coolant.session().lowest, 80.0);
    QCOMPARE(coolant.session().highest, 400.0);
    // The average counts repeats and the reading off the bar: 760 / 5 = 152.
    QCOMPARE(coolant.session().average(), (80 + 80 + 105 + 400 + 95) / 5.0);

    changed.clear();
    coolant.resetSession();
    QCOMPARE(changed.size(), 1); // the peak mark goes
    QVERIFY(!coolant.PeakValue());
    QCOMPARE(coolant.session().count, 0);
    // The first reading after a reset starts both extremes afresh, so the lowest is 90 and not 0
    // or the earlier 80.
    reading(90, true);
    QCOMPARE(coolant.session().lowest, 90.0);
    QCOMPARE(coolant.session().highest, 90.0);
    QCOMPARE(coolant.PeakValue(), 90);
}

QTEST_GUILESS_MAIN(TestGaugeLevels)
#include "tst_gaugelevels.moc"
