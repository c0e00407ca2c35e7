// How a drive is shown on the review screen and the report page: its title and
// length, the summary's rows, and a trace thinned to a width.
#include "DriveLogReader.h"
#include "DrivePresentation.h"
#include "DriveSummary.h"

#include <QTest>

#include <ctime>

#include <cmath>

using namespace vortana::drivelog;

namespace {

DriveRecord recordOf(const QList<QByteArray> &lines)
{
    DriveLogParser parser;
    for (const QByteArray &line : lines)
        parser.addLine(line);
    return parser.take();
}

// A drive of `rows` rows a tenth of a second apart, RPM at 800, with one row
// of `spike` and, from `gapFrom` on, `gapRows` rows that show nothing.
DriveRecord steadyDrive(int rows, int spikeRow, double spike, int gapFrom = -1, int gapRows = 0)
{
    QList<QByteArray> lines{"seconds,RPM [rpm],events"};
    for (int r = 0; r < rows; ++r) {
        const bool gap = gapFrom >= 0 && r >= gapFrom && r < gapFrom + gapRows;
        const QByteArray value =
            gap ? QByteArray() : QByteArray::number(r == spikeRow ? spike : 800);
        lines << QByteArray::number(r / 10.0, 'f', 3) + ',' + value + ',';
    }
    return recordOf(lines);
}

} // namespace

class TestPresentation : public QObject
{
    Q_OBJECT
private slots:
    void lengthText_data();
    void lengthText();
    void minutesBetweenMarks_data();
    void minutesBetweenMarks();
    void columnTitle_data();
    void columnTitle();
    void titleInTheLocalTime();
    void title();
    void thinningKeepsSpikesWithinItsWidth();
    void emptyCellsBreakTheTraceOnlyWhereNothingWasRead();
    void summaryRows();
};

void TestPresentation::lengthText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0.0 << "0 s";
    QTest::newRow("seconds, cut not rounded") << 42.9 << "42 s";
    QTest::newRow("minutes") << 725.0 << "12 min 05 s";
    QTest::newRow("hours") << 3720.0 << "1 h 02 min";
    QTest::newRow("backwards") << -5.0 << "0 s";
    QTest::newRow("not a number") << double(NAN) << "0 s";
    QTest::newRow("damaged, held to a hundred years") << 1e300 << "888888 h 53 min";
}

void TestPresentation::lengthText()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(LengthText(seconds), text);
}

void TestPresentation::minutesBetweenMarks_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("step");
    QTest::newRow("a minute: a mark each quarter") << 60.0 << 0.25;
    QTest::newRow("ten minutes: each second minute") << 599.0 << 2.0;
    QTest::newRow("an hour: each ten minutes") << 3600.0 << 10.0;
    QTest::newRow("no length: no marks") << 0.0 << 0.0;
    QTest::newRow("not a number: no marks") << double(NAN) << 0.0;
    QTest::newRow("damaged, a hundred years: still eight") << 3.2e9 << 6666667.0;
}

void TestPresentation::minutesBetweenMarks()
{
    QFETCH(double, seconds);
    QFETCH(double, step);
    QCOMPARE(MinutesBetweenMarks(seconds), step);
}

void TestPresentation::columnTitle_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("title");
    QTest::newRow("a caption without a unit of its own") << "RPM [rpm]"
                                                         << "RPM [rpm]";
    QTest::newRow("the screen's unit gives way to the log's") << "TPS - (%) [V]"
                                                              << "TPS [V]";
    QTest::newRow("a side in brackets stays") << "MAF (LH) - (Volts) [V]"
                                              << "MAF (LH) [V]";
    QTest::newRow("no unit in the log") << "IDLE - (%)"
                                        << "IDLE";
}

void TestPresentation::columnTitle()
{
    QFETCH(QString, header);
    QFETCH(QString, title);
    const DriveRecord record = recordOf({"seconds," + header.toUtf8() + ",events", "0.000,1,"});
    QCOMPARE(ColumnTitle(record.columns[0]), title);
}

void TestPresentation::titleInTheLocalTime()
{
    // The log keeps UTC; the one who looks reads the clock of the place.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const DriveRecord started = recordOf({"# vortana drive log, started 2026-12-31 08:50:12 UTC",
                                          "seconds,RPM [rpm],events", "0.000,800,"});
    const QString title = DriveTitle(started, QStringLiteral("/logs/whatever.csv"));
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    QCOMPARE(title, QStringLiteral("2026-12-31 09:50 CET"));
}

void TestPresentation::title()
{
    const DriveRecord started = recordOf({"# vortana drive log, started 2026-12-31 08:50:12 UTC",
                                          "seconds,RPM [rpm],events", "0.000,800,"});
    QCOMPARE(DriveTitle(started, QStringLiteral("/logs/whatever.csv")),
             QStringLiteral("2026-12-31 08:50 UTC"));
    const DriveRecord older = recordOf({"seconds,RPM [rpm],events", "0.000,800,"});
    QCOMPARE(DriveTitle(older, QStringLiteral("/logs/2026-12-30_1805.csv")),
             QStringLiteral("2026-12-30_1805"));
}

void TestPresentation::thinningKeepsSpikesWithinItsWidth()
{
    const DriveRecord record = steadyDrive(1000, 537, 7200);
    const QList<TraceSpan> spans = ThinTrace(record, 0, record.length(), 40);
    QCOMPARE(spans.size(), 40);
    int spiked = 0;
    for (const TraceSpan &span : spans) {
        QVERIFY(!span.broken);
        QVERIFY(span.index >= 0 && span.index < 40);
        QCOMPARE(span.low, 800.0);
        if (span.high == 7200) {
            ++spiked;
            QCOMPARE(span.highAt, 53.7);
        }
    }
    QCOMPARE(spiked, 1);
    // Wider than the drive has rows: one span a row at most, the last row included.
    const QList<TraceSpan> wide = ThinTrace(record, 0, record.length(), 5000);
    QVERIFY(wide.size() <= 1000);
    QCOMPARE(wide.last().highAt, 99.9);
}

void TestPresentation::emptyCellsBreakTheTraceOnlyWhereNothingWasRead()
{
    // Rows 400 to 599 show nothing: twenty seconds of a drive of a hundred.
    const DriveRecord record = steadyDrive(1000, -1, 0, 400, 200);
    const QList<TraceSpan> spans = ThinTrace(record, 0, record.length(), 10);
    QList<bool> broken;
    for (const TraceSpan &span : spans)
        broken << span.broken;
    // Spans of 9.99 s: the fifth and the sixth (39.96 to 59.94 s) hold only empty
    // cells; the fourth and the seventh hold readings beside theirs.
    QCOMPARE(broken,
             (QList<bool>{false, false, false, false, true, true, false, false, false, false}));
}

void TestPresentation::summaryRows()
{
    const DriveRecord record = recordOf({"seconds,RPM [rpm],SPEED [KPH],COOLANT [C],events",
                                         "0.000,750,0,,", "1.000,3000,41,,", "2.000,1500,20,,"});
    const DriveSummary summary = Summarise(record, {{{2000, true, false}}});
    const QList<SummaryRow> rows = SummaryRows(record, summary);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].gauge, QStringLiteral("RPM [rpm]"));
    QVERIFY(rows[0].read);
    QCOMPARE(rows[0].lowest, QStringLiteral("750"));
    QCOMPARE(rows[0].average, QStringLiteral("1750"));
    QCOMPARE(rows[0].highest, QStringLiteral("3000"));
    // 3000 rpm held from 1 s to 2 s; the last row holds for no time. A level the
    // drive never reached is left out.
    QCOMPARE(rows[0].levels, QStringList{QStringLiteral("warning above 2000: 1 s")});
    QCOMPARE(rows[1].levels, QStringList());
    const DriveSummary unreached = Summarise(record, {{{5000, true, false}}});
    QCOMPARE(SummaryRows(record, unreached)[0].levels, QStringList());
    QVERIFY(!rows[2].read);
    QCOMPARE(TopSpeedText(record, summary), std::optional<QString>(QStringLiteral("41 KPH")));
    const DriveRecord noSpeed = recordOf({"seconds,RPM [rpm],events", "0.000,750,"});
    QCOMPARE(TopSpeedText(noSpeed, Summarise(noSpeed)), std::nullopt);
}

QTEST_GUILESS_MAIN(TestPresentation)
#include "tst_presentation.moc"
