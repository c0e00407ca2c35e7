// Reading a drive log back and summing it up, on a small drive whose numbers
// are worked out here by hand and by a plain second reading of the file.
#include "DriveLog.h"
#include "DriveLogReader.h"
#include "DriveSummary.h"
#include "EngineGauges.h"
#include "GaugeState.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <sys/stat.h>

using namespace vortana;
using namespace vortana::drivelog;

namespace {

// Checks the way from a log's text to a DriveRecord and on to its summary. Text enters through
// ReadDriveLogFile, or line by line through a DriveLogParser whose take() gives the record;
// Summarise then works out the figures, and CarSummaryFacts words some of them. Two tests first
// write a log with DriveLog and read back what it left on disk. The fixture named here serves the
// first two tests, the others build their own input.
const QString kFixture = QStringLiteral(VORTANA_FIXTURES "/short-drive.csv");

// The fixture's gauge columns by a reading that knows nothing of quotes or
// events: its cells are plain numbers, so splitting at commas is enough.
struct PlainColumn
{
    // Grows in step with values: one entry for each cell that held a number, so an empty cell
    // leaves no gap and columns can differ in length.
    QList<double> times;
    QList<double> values;
};

// Gives an empty list if the file cannot be opened.
QList<PlainColumn> plainColumns(const QString &path, int columns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<PlainColumn> result(columns);
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> cells = line.split(',');
        bool ok = false;
        const double t = cells.first().toDouble(&ok);
        // Drops whatever does not begin with a number: the start comment, the header, a damaged
        // line and the empty piece after the last newline.
        if (!ok)
            continue;
        // Cell 0 is the time, so gauge column c sits in cell c + 1. The second bound keeps a short
        // row from being read past its end.
        for (int c = 0; c < columns && c + 1 < cells.size(); ++c) {
            const double v = cells[c + 1].toDouble(&ok);
            if (ok) {
                result[c].times << t;
                result[c].values << v;
            }
        }
    }
    return result;
}

} // namespace

// Qt Test runs a slot ending in _data first, then calls the slot of the same name once for each
// row it added.
class TestReader : public QObject
{
    Q_OBJECT
private slots:
    void readsTheFixture();
    void summaryAgreesWithTheLog();
    void olderAndDamagedLogs_data();
    void olderAndDamagedLogs();
    void whatTheWriterWritesReadsBack();
    void codesReadDuringTheSessionReadBack();
    void carTripAndBestRuns();
    void splitsCells_data();
    void splitsCells();
    void cellsBeyondAFloatAndTimesGoingBack();
    void aShortRowCostsWhatItsLineDoes();
    void pipesAndDevicesAreRefusedAtOnce();
};

void TestReader::readsTheFixture()
{
    QString error;
    const auto record = ReadDriveLogFile(kFixture, &error);
    QVERIFY2(record, qPrintable(error));
    QCOMPARE(record->started,
             std::optional(QDateTime(QDate(2026, 12, 31), QTime(8, 50, 12), Qt::UTC)));
    QCOMPARE(record->columns.size(), 5); // the events column is no gauge
    QCOMPARE(record->columns[3].caption, QStringLiteral("BATT - (Volts)"));
    QCOMPARE(record->columns[3].unit, QStringLiteral("V"));
    // A gauge's number is not its column's position: column 3 shows gauge 9, and columnOfGauge()
    // below goes the other way, from gauge 5 to column 1.
    QCOMPARE(record->columns[3].gauge, 9);
    QCOMPARE(record->columns[4].gauge, 17);
    QCOMPARE(record->columnOfGauge(5), 1);
    QCOMPARE(record->rowCount(), 6);
    QCOMPARE(record->skippedLines, 1); // "garbage"
    // An empty cell still has its place in the row and reads as NaN, so callers must test for it
    // before using the value.
    QVERIFY(std::isnan(record->value(1, 4)));
    // The text keeps the decimals the log had: 14.08 here, and 800 without a decimal point below.
    QCOMPARE(record->text(0, 3), QStringLiteral("14.08"));
    QCOMPARE(record->text(5, 0), QStringLiteral("800"));

    QCOMPARE(record->events.size(), 8);
    const LogEvent &battery = record->events[3];
    QCOMPARE(battery.seconds, 1.5);
    QCOMPARE(battery.caption, QStringLiteral("BATT - (Volts)"));
    // The event's caption has been matched to a column, so the two must name the same gauge.
    QCOMPARE(battery.column, 3);
    QVERIFY(!battery.critical);
    QVERIFY(battery.start);
    QVERIFY(record->events[2].critical);
}

void TestReader::summaryAgreesWithTheLog()
{
    const auto record = ReadDriveLogFile(kFixture);
    QVERIFY(record);
    // Coolant: warning at 100 and over, critical at 110; battery: warning under 12 V.
    QList<QList<LevelBound>> bounds(record->columns.size());
    // The outer index is the column, the inner one the place in overLevels later. In each bound
    // the first flag says that the level lies above the limit rather than below it, the second
    // that it is critical.
    bounds[2] = {{100, true, false}, {110, true, true}};
    bounds[3] = {{12.0, false, false}};
    const DriveSummary summary = Summarise(*record, bounds);

    // By hand: six rows half a second apart, the last holding for no time.
    QCOMPARE(summary.length, 2.5);
    QCOMPARE(summary.topSpeed, std::optional(80.0));
    QCOMPARE(summary.speedUnit, QStringLiteral("KPH"));
    // The plain mean of the six RPM readings, 2675.
    QCOMPARE(summary.gauges[0].average, 16050.0 / 6);
    QCOMPARE(summary.gauges[4].readings, 5);                // one A/F cell is empty
    // A reading holds until the next row, so three rows at or over 100 make 3 x 0.5 s. The reading
    // of 112 counts here and again for the critical level below.
    QCOMPARE(summary.gauges[2].overLevels[0].seconds, 1.5); // 100, 112, 105
    QCOMPARE(summary.gauges[2].overLevels[1].seconds, 0.5); // 112
    QCOMPARE(summary.gauges[3].overLevels[0].seconds, 0.5); // 11.50
    QCOMPARE(summary.warnings, 3);
    QCOMPARE(summary.criticals, 1);

    // And every column against a plain second reading of the file.
    const QList<PlainColumn> plain = plainColumns(kFixture, int(record->columns.size()));
    for (int c = 0; c < plain.size(); ++c) {
        const PlainColumn &column = plain[c];
        const GaugeSummary &gauge = summary.gauges[c];
        double sum = 0;
        for (double v : column.values)
            sum += v;
        QCOMPARE(gauge.readings, column.values.size());
        QCOMPARE(gauge.lowest, *std::min_element(column.values.begin(), column.values.end()));
        QCOMPARE(gauge.highest, *std::max_element(column.values.begin(), column.values.end()));
        // The two averages may be summed with different rounding, so they need only agree closely.
        QVERIFY(std::abs(gauge.average - sum / column.values.size()) < 1e-4);
    }
}

void TestReader::olderAndDamagedLogs_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstHeader");
    QTest::newRow("an older log: no start line, no events, A/F without a unit")
        << QByteArray("seconds,RPM [rpm],A/F (LH) - (%)\n0.022,750,128\n0.044,800,129\n") << true
        << 2 << "A/F (LH) - (%)";
    // The last line has no newline, so "0.2,8" may be half a number and is not counted: one row,
    // not two. The comma inside the quotes must not split the header either.
    QTest::newRow("a quoted header and a half last line")
        << QByteArray("seconds,RPM [rpm],\"BATT, main [V]\"\n0.1,750,14.0\n0.2,8") << true << 1
        << "BATT, main";
    // The carriage return must not stick to the header's unit or to the last cell.
    QTest::newRow("Windows line ends")
        << QByteArray("seconds,RPM [rpm]\r\n0.1,750\r\n") << true << 1 << "RPM";
    QTest::newRow("not a log") << QByteArray("hello\nworld\n") << false << 0 << "";
    // 60,000 commas would mean as many columns; the reader refuses the file instead.
    QTest::newRow("a header wider than any log") << "seconds" + QByteArray(60'000, ',') + "\n0,1\n"
                                                 << false << 0 << "";
    QTest::newRow("empty") << QByteArray() << false << 0 << "";
}

void TestReader::olderAndDamagedLogs()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, readable);
    QFETCH(int, rows);
    QFETCH(QString, firstHeader);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drive.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Closed before reading, so that the bytes are on disk and not in QFile's buffer.
    file.close();
    QString error;
    const auto record = ReadDriveLogFile(path, &error);
    QCOMPARE(bool(record), readable);
    if (!record) {
        // The message must name the file, and with no record there is nothing more to check.
        QVERIFY(error.contains(path));
        return;
    }
    QVERIFY(!record->started);
    QCOMPARE(record->rowCount(), rows);
    // The caption comes without its bracketed unit. None of the readable rows has an events
    // column, so the last column is a gauge.
    QCOMPARE(record->columns.last().caption, firstHeader);
    // Without bounds there is still one gauge summary for each column.
    const DriveSummary summary = Summarise(*record);
    QCOMPARE(summary.gauges.size(), record->columns.size());
}

void TestReader::carTripAndBestRuns()
{
    // A trip that stood at 100.00 km, 18 L/h for a minute then 36 L/h for the
    // next, two standing starts and a level beside a run in one row.
    QByteArray log = "seconds,SPEED [KPH],FUEL FLOW [L/h],TRIP [km],GEAR,events\n";
    // Five rows, at 0, 30, 60, 90 and 120 s; the flow and the gear change from 60 s on.
    for (int s = 0; s <= 120; s += 30) {
        const bool second = s >= 60;
        QByteArray events;
        if (s == 30)
            events = "0-100 km/h 7.42 s";
        if (s == 90)
            events = "SPEED warning start;0-100 km/h 6.90 s;400 m 15.10 s";
        // The trip grows by 1 km in 36 s, so the last row reads 100 + 120 / 36 = 103.33 with two
        // decimals.
        log += QByteArray::number(s) + ",100," + (second ? "36.00" : "18.00") + "," +
               QByteArray::number(100 + s / 36.0, 'f', 2) + "," + (second ? "N" : "4") + "," +
               events + "\n";
    }
    DriveLogParser parser;
    for (const QByteArray &line : log.split('\n'))
        parser.addLine(line);
    const DriveRecord record = parser.take();
    // The events cell is split at its semicolons and sorted by kind: one run at 30 s and two at 90
    // s, while the SPEED warning beside them is the only event.
    QCOMPARE(record.runs.size(), 3);
    QCOMPARE(record.events.size(), 1);
    QCOMPARE(record.runs[2].name, QStringLiteral("400 m"));
    // The time of the row that holds the run, not the 15.10 s the run took.
    QCOMPARE(record.runs[2].seconds, 90.0);
    QVERIFY(std::isnan(record.value(4, 3))); // "N": no number
    const DriveSummary summary = Summarise(record);
    QVERIFY(summary.trip);
    QCOMPARE(summary.trip->total, 103.33);
    // Last reading less the first, 103.33 - 100.00, because the counter did not start at zero.
    QVERIFY(std::abs(summary.trip->distance - 3.33) < 1e-6);
    QCOMPARE(summary.trip->unit, QStringLiteral("km"));
    // Each flow holds until the next row: 18 L/h for 60 s is 0.3 L and 36 L/h for 60 s is 0.6 L.
    // The row at 120 s adds nothing.
    QVERIFY(summary.trip->litres && std::abs(*summary.trip->litres - 0.9) < 1e-9);
    const QList<std::pair<QString, QString>> facts = CarSummaryFacts(summary);
    // Of the two 0-100 km/h runs the shorter one wins, 6.90 s over 7.42 s.
    QCOMPARE(facts, (QList<std::pair<QString, QString>>{
                        {"Trip", "103.33 km, 3.33 in this drive"},
                        {"Fuel", "0.90 L"},
                        {"Best 0-100 km/h", "6.90 s"},
                        {"Best 400 m", "15.10 s"},
                    }));
    // A log without the car's columns has none of it.
    QVERIFY(CarSummaryFacts(Summarise(DriveRecord{})).isEmpty());
}

void TestReader::codesReadDuringTheSessionReadBack()
{
    QTemporaryDir home;
    const QDateTime started(QDate(2026, 12, 31), QTime(9, 50, 12));
    // A minute before the drive began, so the codes' time is their own and not the log's start.
    const QDateTime read = started.addSecs(-60);
    GaugeState rpm;
    decode::EngineGauges gauges;
    // The gauges get a pointer to rpm, so a text set later is what addRow() writes. Keep rpm alive
    // as long as the gauges are used.
    gauges.set(1, &rpm);
    QString path;
    {
        auto log =
            DriveLog::Start(home.path(), started, {{1, QStringLiteral("RPM [rpm]")}}, 1 << 20);
        QVERIFY(log);
        path = log->path();
        // Read before the drive: the log's first lines carry them.
        log->addComment(DriveLog::CodesReadLine(
            read, {QStringLiteral("13 engine coolant; sensor, present now")},
            QStringLiteral("0488 23710-50F00")));
        rpm.setText(QStringLiteral("750"));
        log->addRow(0.022, gauges);
        QVERIFY(!log->finish());
    }
    // Read after it: added to the log that ended.
    QString error;
    QVERIFY2(DriveLog::AppendToEnded(path, DriveLog::CodesReadLine(started.addSecs(600), {}, {}),
                                     &error),
             qPrintable(error));
    // Appending needs a log that is there: for a missing file it fails rather than starting a new
    // one.
    QVERIFY(!DriveLog::AppendToEnded(home.filePath(QStringLiteral("gone.csv")), "# x\n", &error));

    const auto record = ReadDriveLogFile(path);
    QVERIFY(record);
    QCOMPARE(record->rowCount(), 1);
    // Both comment lines are found, the one ahead of the rows and the one behind them, and neither
    // counts as a row.
    QCOMPARE(record->codesRead.size(), 2);
    const DriveLog::CodesRead first = DriveLog::ParseCodesRead(record->codesRead[0]);
    // Written from a local time, read back as UTC.
    QCOMPARE(first.read, read.toUTC());
    // A ';' of the meaning cannot cut the code in two.
    QCOMPARE(first.codes, QStringList{"13 engine coolant, sensor, present now"});
    QCOMPARE(first.unit, QStringLiteral("0488 23710-50F00"));
    const DriveLog::CodesRead second = DriveLog::ParseCodesRead(record->codesRead[1]);
    // A reading that found no codes gives an empty list, not a list with one empty code.
    QCOMPARE(second.codes, QStringList());
    QVERIFY(second.unit.isEmpty());
    QCOMPARE(second.read, started.addSecs(600).toUTC());
}

void TestReader::whatTheWriterWritesReadsBack()
{
    QTemporaryDir home;
    const QDateTime started(QDate(2026, 12, 31), QTime(9, 50, 12));
    GaugeState rpm, coolant;
    decode::EngineGauges gauges;
    gauges.set(1, &rpm);
    gauges.set(12, &coolant);
    QString path;
    {
        auto log = DriveLog::Start(
            home.path(), started,
            {{1, QStringLiteral("RPM [rpm]")}, {12, QStringLiteral("COOLANT [C]")}}, 1 << 20);
        QVERIFY(log);
        // Kept outside the block, because the log object is gone by the time the file is read.
        path = log->path();
        rpm.setText(QStringLiteral("750"));
        // A text that is no number must come back as NaN in row 0, while the 85 in the next row is
        // kept as it was shown.
        coolant.setText(QStringLiteral("N/A"));
        log->addRow(0.022, gauges);
        coolant.setText(QStringLiteral("85"));
        log->addRow(0.044, gauges);
    }
    // The block above ended the log without a call to finish(), and both rows must be in the file
    // all the same.
    const auto record = ReadDriveLogFile(path);
    QVERIFY(record);
    QCOMPARE(record->started, std::optional(started.toUTC()));
    QCOMPARE(record->rowCount(), 2);
    QVERIFY(std::isnan(record->value(0, 1)));
    QCOMPARE(record->text(1, 1), QStringLiteral("85"));
    QCOMPARE(record->columns[1].gauge, 12);
}

void TestReader::splitsCells_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<QByteArray>>("cells");
    QTest::newRow("plain") << QByteArray("0.1,750,14.0") << QList<QByteArray>{"0.1", "750", "14.0"};
    // Two commas part three cells, so empty ones at either end count too.
    QTest::newRow("empty cells") << QByteArray(",,") << QList<QByteArray>{"", "", ""};
    QTest::newRow("a quoted comma")
        << QByteArray("\"BATT, main [V]\",1") << QList<QByteArray>{"BATT, main [V]", "1"};
    // Inside quotes a doubled quote stands for one, and the outer pair is dropped.
    QTest::newRow("a doubled quote")
        << QByteArray("\"a \"\"b\"\"\",c") << QList<QByteArray>{"a \"b\"", "c"};
    // Quotes may open in the middle of a cell: they shield the comma and are then dropped, while
    // the text around them joins up.
    QTest::newRow("a quote inside a cell")
        << QByteArray("x\"y,z\"w,v") << QList<QByteArray>{"xy,zw", "v"};
    // A quote left open runs to the end of the line, so its comma is text.
    QTest::newRow("an unclosed quote") << QByteArray("1,\"ab,c") << QList<QByteArray>{"1", "ab,c"};
    QTest::newRow("a quote last") << QByteArray("1,\"\"") << QList<QByteArray>{"1", ""};
}

void TestReader::splitsCells()
{
    QFETCH(QByteArray, line);
    // QTEST compares with the "cells" column of the current data row.
    QTEST(SplitCsvLine(line), "cells");
}

// A number beyond a float is no reading; a clock set back begins a new stretch,
// so no level claims more time than the log covers.
void TestReader::cellsBeyondAFloatAndTimesGoingBack()
{
    // The largest float is about 3.4e38, so 1e39 and -1e39 both fall outside it. The clock runs 0,
    // 1, 100 and then back to 5 and 10.
    DriveLogParser parser;
    for (const char *line : {"seconds,SPEED [KPH],COOLANT [C]", "0,1e39,80", "1,-1e39,80",
                             "100,50,80", "5,60,80", "10,70,80"})
        parser.addLine(line);
    const DriveRecord record = parser.take();
    QCOMPARE(record.rowCount(), 5);
    QVERIFY(std::isnan(record.value(0, 0)) && std::isnan(record.value(1, 0)));
    // Two stretches added up: 0 to 100 is 100 s, 5 to 10 is 5 s. The step back from 100 to 5 takes
    // nothing away.
    QCOMPARE(record.length(), 105.0);
    QList<QList<LevelBound>> bounds(2);
    bounds[1] = {{70, true, false}};
    const DriveSummary summary = Summarise(record, bounds);
    QCOMPARE(summary.topSpeed, 70.0);
    QCOMPARE(summary.gauges[0].readings, 3);
    // (50 + 60 + 70) / 3: the two cells out of range count neither in the sum nor in the readings.
    QCOMPARE(summary.gauges[0].average, 60.0);
    // The coolant is over 70 in every row, so this level comes as near to the whole length as it
    // can and would show time counted twice.
    QVERIFY(summary.gauges[1].overLevels[0].seconds <= record.length());
    QCOMPARE(summary.length, 105.0);
}

// A header of 500 columns over rows of a time alone: the rows hold no cells.
void TestReader::aShortRowCostsWhatItsLineDoes()
{
    DriveLogParser parser;
    parser.addLine("seconds" + QByteArray(500, ','));
    for (int r = 0; r < 20'000; ++r)
        parser.addLine(QByteArray::number(r));
    // Row 20,000, after the rows 0 to 19,999: two empty cells and a 5.
    parser.addLine("20000,,,5");
    const DriveRecord record = parser.take();
    QCOMPARE(record.rowCount(), 20'001);
    QCOMPARE(record.columns.size(), 500);
    // Only this last row has cells. A full grid would hold 20,001 x 500, over ten million.
    QCOMPARE(record.cells.size(), size_t(3));
    QCOMPARE(record.value(20'000, 2), 5.0);
    // A cell past the end of its row reads as NaN, like an empty one, whether the row is short or
    // has no cells at all.
    QVERIFY(std::isnan(record.value(20'000, 3)) && std::isnan(record.value(7, 0)));
}

void TestReader::pipesAndDevicesAreRefusedAtOnce()
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("drive.csv"));
    // Nobody writes to this pipe, so a plain blocking open for reading would wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Each path fails in its own way if read: the pipe would block, /dev/zero would never end, and
    // a folder has no bytes to read. All three must give the same message.
    for (const QString &path : {pipe, QStringLiteral("/dev/zero"), dir.path()}) {
        QString error;
        QVERIFY(!ReadDriveLogFile(path, &error));
        QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
    }
}

// Needs no display: the guiless main sets up a QCoreApplication only.
QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
