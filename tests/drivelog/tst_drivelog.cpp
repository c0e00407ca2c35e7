/*
 * Checks the drive log by its results: tests write logs into temporary folders, then compare the
 * CSV lines or the files left there. Rows start in the fake gauges, whose texts addRow() turns
 * into cells and whose levels it turns into events. A log has to be ended before its file is read
 * back, since rows need not be on disk when addRow() returns. Two further tests need no log: one
 * for the columns chosen from the requested registers, one for the settings read from an ini file.
 * Names and header lines follow from the one fixed start time, kStart.
 */
#include "AppState.h"
#include "DriveListing.h"
#include "DriveLog.h"
#include "DriveLogColumns.h"
#include "EngineGauges.h"
#include "FileSizeLimit.h"
#include "GaugeState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vortana;
using namespace vortana::drivelog;

namespace {

// The gauge states and the table pointing at them. A test changes a state in place and the next
// addRow() given the table sees it, so the states must live as long as the table is used.
struct Gauges
{
    GaugeState states[decode::EngineGauges::kCount];
    decode::EngineGauges all;
    Gauges()
    {
        // Gauges are numbered from 1 and the array from 0: gauge 12 is states[11]. "N/A" stands
        // for no reading yet and is logged as an empty cell.
        for (int n = 1; n <= decode::EngineGauges::kCount; ++n) {
            states[n - 1].setText(QStringLiteral("N/A"));
            all.set(n, &states[n - 1]);
        }
    }
    void show(int gauge, const char *text) { states[gauge - 1].setText(QLatin1String(text)); }
};

// The file's lines without their newlines. A file that can't be opened gives an empty list, an
// empty file a single empty line.
QByteArrayList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    // A file cut off inside a line comes back as this one text, so a comparison with the expected
    // lines fails and shows why.
    if (!all.isEmpty() && !all.endsWith('\n'))
        return {"(not ending in a whole line)"};
    all.chop(1);
    return all.split('\n');
}

// Only the size and the name of such a file matter to the folder limit, so its content is filler.
void writeFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

// Local time: file names use it as it stands, while the start line in the file is converted to
// UTC.
const QDateTime kStart(QDate(2026, 12, 31), QTime(9, 50, 12));

} // namespace

class TestDriveLog : public QObject
{
    Q_OBJECT
private slots:
    void columnsFollowTheRequest();
    void rowsAreWholeLinesOfShownNumbers();
    void levelChangesAreEvents();
    void readingsOfTheirOwnFollowTheGauges();
    void aFullDiskEndsTheLogOnAWholeLine();
    void folderKeptBelowItsLimitOldestFirst();
    void aLinkNamedLikeALogIsNoLog();
    void eventCapturesCountTowardsTheLimit();
    void settingsFromLocalIni_data();
    void settingsFromLocalIni();
};

void TestDriveLog::columnsFollowTheRequest()
{
    RegisterTables registers;
    registers.RequestedRegisters[0x00] = registers.RequestedRegisters[0x01] = true; // rpm
    registers.RequestedRegisters[0x04] = true; // MAF LH without its second byte
    registers.RequestedRegisters[0x0B] = true; // speed
    registers.RequestedRegisters[0x08] = true; // coolant
    registers.RequestedRegisters[0x0C] = true; // battery
    registers.RequestedRegisters[0x1A] = true; // A/F (LH)
    UserChoices units;
    units.SpeedUnit = QStringLiteral("MPH");
    units.TemperatureUnit = QStringLiteral("F");

    const QList<Column> columns = StreamedColumns(
        registers, units, [](int gauge) { return QStringLiteral("G%1").arg(gauge); });
    QStringList headers;
    QList<int> gauges;
    for (const Column &c : columns) {
        headers << c.header;
        gauges << c.gauge;
    }
    // The columns go by gauge number, not by register: coolant is register 0x08 but gauge 12, so
    // it comes after speed, 0x0B and gauge 5. Register 0x04 alone gives no column because 0x05
    // isn't requested.
    QCOMPARE(gauges, (QList<int>{1, 5, 9, 12, 17}));
    QCOMPARE(headers, (QStringList{"G1 [rpm]", "G5 [MPH]", "G9 [V]", "G12 [F]", "G17 [%]"}));
}

void TestDriveLog::rowsAreWholeLinesOfShownNumbers()
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Logs"));
    Gauges g;
    QString path;
    {
        // The log lives in this block so that it is ended, and its file complete, before linesOf()
        // reads it.
        auto log = DriveLog::Start(folder, kStart,
                                   {{1, QStringLiteral("RPM [rpm]")},
                                    {9, QStringLiteral("BATT, main [V]")},
                                    {12, QStringLiteral("COOLANT [C]")}},
                                   1 << 20);
        QVERIFY(log);
        path = log->path();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("2026-12-31_09-50-12.csv"));
        g.show(1, "750");
        g.show(9, "14.08");
        log->addRow(0.0221, g.all);
        g.show(1, "812");
        g.show(12, "85");
        log->addRow(0.044, g.all);
        QVERIFY(!log->takeFailure());
    }
    // The wall-clock start in UTC, whatever the zone the file is named in.
    const QByteArray startLine =
        "# vortana drive log, started " +
        kStart.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + " UTC";
    // The header with a comma in it is quoted to stay one cell. In the first row gauge 12 still
    // shows "N/A", so its cell is empty, and the last comma opens the empty events cell:
    // "14.08,,". Times are rounded to three places, 0.0221 to 0.022.
    QCOMPARE(linesOf(path),
             (QByteArrayList{startLine, "seconds,RPM [rpm],\"BATT, main [V]\",COOLANT [C],events",
                             "0.022,750,14.08,,", "0.044,812,14.08,85,"}));
    // Once ended, the list's few lines of it are kept beside it, made off the
    // writer's way.
    std::optional<LogListing> listing;
    QTRY_VERIFY((listing = ReadKeptListing(path)).has_value());
    // The length is the time of the last row, counted from the start of the log, not the 0.022 s
    // between the two rows.
    QCOMPARE(listing->length, 0.044);
    QCOMPARE(listing->started, std::optional(kStart.toUTC()));
    QVERIFY(!listing->topSpeed); // no speed column

    // A second session in the same second gets a name of its own.
    auto again = DriveLog::Start(folder, kStart, {}, 1 << 20);
    QVERIFY(again);
    QCOMPARE(QFileInfo(again->path()).fileName(), QStringLiteral("2026-12-31_09-50-12-2.csv"));
}

void TestDriveLog::levelChangesAreEvents()
{
    QTemporaryDir home;
    Gauges g;
    // The order is high warning, high critical, low warning, low critical. Coolant at 105 is past
    // 100 and warns, at 115 it is past 110 and critical; the battery at 11.90 is under 12.0 and
    // warns, at 11.40 it is under 11.5 and critical.
    g.states[11].setLevels({100.0, 110.0, std::nullopt, std::nullopt});
    g.states[8].setLevels({std::nullopt, std::nullopt, 12.0, 11.5});
    QString path;
    {
        auto log = DriveLog::Start(
            home.path(), kStart,
            {{9, QStringLiteral("BATT - (Volts) [V]")}, {12, QStringLiteral("COOLANT [C]")}},
            1 << 20);
        QVERIFY(log);
        path = log->path();
        // The text fills the cell and the number given to noteReading() moves the level, so both
        // are set from the same string before the row is added.
        const auto row = [&](double seconds, const char *battery, const char *coolant) {
            g.show(9, battery);
            g.states[8].noteReading(QByteArray(battery).toDouble(), true);
            g.show(12, coolant);
            g.states[11].noteReading(QByteArray(coolant).toDouble(), true);
            log->addRow(seconds, g.all);
        };
        row(0.1, "12.40", "80");
        row(0.2, "12.40", "105"); // coolant warns
        row(0.3, "12.40", "106"); // still warning: nothing new
        row(0.4, "11.40", "115"); // both at once, the warning turned critical
        row(0.5, "13.90", "99");  // all clear in one frame
        row(0.6, "11.90", "112"); // straight from normal to critical
        g.all.set(12, nullptr);   // a gauge gone keeps what it last had
        log->addRow(0.7, g.all);
    }
    const QByteArrayList lines = linesOf(path);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[1], QByteArray("seconds,BATT - (Volts) [V],COOLANT [C],events"));
    // Events carry the header without its trailing unit: "BATT - (Volts) [V]" becomes "BATT -
    // (Volts)". Within a row they follow the columns, and a level's end comes before the next
    // one's start. The last row has an empty coolant cell but no "critical end", as a missing
    // gauge is no return to normal.
    QCOMPARE(lines.mid(2),
             (QByteArrayList{
                 "0.100,12.40,80,",
                 "0.200,12.40,105,COOLANT warning start",
                 "0.300,12.40,106,",
                 "0.400,11.40,115,BATT - (Volts) critical start;COOLANT warning end;COOLANT "
                 "critical start",
                 "0.500,13.90,99,BATT - (Volts) critical end;COOLANT critical end",
                 "0.600,11.90,112,BATT - (Volts) warning start;COOLANT critical start",
                 "0.700,11.90,,",
             }));
}

void TestDriveLog::readingsOfTheirOwnFollowTheGauges()
{
    // A computed reading and one more kind behind it, each a state of its own
    // with levels, and an event source: in the columns' order, before the events.
    QTemporaryDir home;
    Gauges g;
    GaugeState duty;
    duty.setText(QStringLiteral("N/A"));
    duty.setLevels({85.0, 95.0, std::nullopt, std::nullopt});
    // Held by pointer so the test can destroy it while the log still has a column for it.
    auto fix = std::make_unique<GaugeState>();
    fix->setText(QStringLiteral("51.5000"));
    QStringList runs;
    QString path;
    {
        auto log = DriveLog::Start(home.path(), kStart,
                                   {{1, QStringLiteral("RPM [rpm]")},
                                    {QStringLiteral("INJ DUTY (LH) [%]"), &duty},
                                    {QStringLiteral("LAT [deg]"), fix.get()}},
                                   1 << 20);
        QVERIFY(log);
        // The source is asked for its events when a row is added and empties its list, so a run is
        // written once: the 0.2 row has it, the 0.3 row doesn't. It refers to runs, which is
        // therefore declared outside the block and outlives the log.
        log->addEvents([&](QStringList &events) {
            events << runs;
            runs.clear();
        });
        path = log->path();
        g.show(1, "3000");
        log->addRow(0.1, g.all);
        duty.setText(QStringLiteral("88.0"));
        duty.noteReading(88.0, true);
        runs << QStringLiteral("0-100 km/h 7.42 s");
        log->addRow(0.2, g.all);
        fix.reset(); // a reading gone leaves its cells empty
        log->addRow(0.3, g.all);
    }
    QCOMPARE(linesOf(path).mid(1),
             (QByteArrayList{"seconds,RPM [rpm],INJ DUTY (LH) [%],LAT [deg],events",
                             "0.100,3000,,51.5000,",
                             "0.200,3000,88.0,51.5000,INJ DUTY (LH) warning start;0-100 km/h "
                             "7.42 s",
                             "0.300,3000,88.0,,"}));
}

void TestDriveLog::aFullDiskEndsTheLogOnAWholeLine()
{
    // The file size limit fails writes past it as a full disk does, without root.
    QTemporaryDir home;
    Gauges g;
    g.show(1, "750");
    auto log = DriveLog::Start(home.path(), kStart, {{1, QStringLiteral("RPM")}}, 1 << 30);
    QVERIFY(log);
    test::FileSizeLimit limit(1000);
    QVERIFY(limit.set());
    // A row such as "0.022,750," takes 11 bytes with its newline, so 400 rows come to 4400 bytes
    // and are sure to pass the limit of 1000.
    for (int i = 0; i < 400; ++i)
        log->addRow(i * 0.022, g.all);
    std::optional<QString> failure;
    // The failure may show up later than the addRow() that led to it, so it is polled for, up to
    // 50 times 100 ms.
    for (int wait = 0; wait < 50 && !failure; ++wait) {
        QTest::qWait(100);
        failure = log->takeFailure();
    }
    limit.lift();

    QVERIFY(failure);
    QVERIFY2(failure->contains(log->path()), qPrintable(*failure));
    QVERIFY(!log->takeFailure()); // reported once
    // The size limit is lifted by now, so this row could be written. The loop below would find its
    // 99.000 if the log had taken it.
    log->addRow(99.0, g.all);     // ignored from now on
    const QString path = log->path();
    log.reset();
    const QByteArrayList lines = linesOf(path);
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.first(), DriveLog::StartLine(kStart));
    QCOMPARE(lines[1], QByteArray("seconds,RPM,events"));
    // Row i - 2 has to hold its own time, so a gap, a repeat or a partly written row shows up
    // here.
    for (qsizetype i = 2; i < lines.size(); ++i)
        QCOMPARE(lines[i], QByteArray::number((i - 2) * 0.022, 'f', 3) + ",750,");
    QVERIFY(QFileInfo(path).size() <= 1000);
}

void TestDriveLog::folderKeptBelowItsLimitOldestFirst()
{
    QTemporaryDir home;
    const QString folder = home.path();
    writeFile(folder + QStringLiteral("/2026-12-01_08-00-00.csv"), 4000);
    writeFile(folder + QStringLiteral("/2026-12-01_08-00-00.summary"), 100); // goes with its log
    writeFile(folder + QStringLiteral("/2026-12-02_08-00-00.csv"), 4000);
    writeFile(folder + QStringLiteral("/2026-12-03_08-00-00.csv"), 4000);
    writeFile(folder + QStringLiteral("/notes.csv"), 50000); // not a log of ours

    // The three old logs make 12000 bytes. Removing the oldest leaves 8000, which fits below 9000
    // with the new log's short header. Had notes.csv counted, the other two logs would have gone
    // as well.
    auto log = DriveLog::Start(folder, kStart, {}, 9000);
    QVERIFY(log);
    QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(left, (QStringList{"2026-12-02_08-00-00.csv", "2026-12-03_08-00-00.csv",
                                "2026-12-31_09-50-12.csv", "notes.csv"}));
}

void TestDriveLog::aLinkNamedLikeALogIsNoLog()
{
    // Neither counted (its target is large) nor removed, and its target stays.
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Logs"));
    QVERIFY(QDir().mkpath(folder));
    const QString elsewhere = home.filePath(QStringLiteral("video.mp4"));
    writeFile(elsewhere, 50000);
    QVERIFY(QFile::link(elsewhere, folder + QStringLiteral("/2026-11-30_08-00-00.csv")));
    writeFile(folder + QStringLiteral("/2026-12-01_08-00-00.csv"), 4000);

    auto log = DriveLog::Start(folder, kStart, {}, 9000);
    QVERIFY(log);
    // QDir::System also lists a link whose target is gone, so the link and its target are checked
    // separately.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
    QCOMPARE(left, (QStringList{"2026-11-30_08-00-00.csv", "2026-12-01_08-00-00.csv",
                                "2026-12-31_09-50-12.csv"}));
    QCOMPARE(QFileInfo(elsewhere).size(), 50000);
}

void TestDriveLog::eventCapturesCountTowardsTheLimit()
{
    // One limit for the drives and the captures, the oldest of either removed first.
    QTemporaryDir home;
    const QString folder = home.path();
    const QString events = folder + QStringLiteral("/Events");
    QVERIFY(QDir().mkpath(events));
    writeFile(events + QStringLiteral("/2026-12-01_08-00-00_coolant-critical.csv"), 4000);
    writeFile(folder + QStringLiteral("/2026-12-02_08-00-00.csv"), 4000);
    writeFile(events + QStringLiteral("/2026-12-03_08-00-00_link-lost.csv"), 4000);
    writeFile(events + QStringLiteral("/keep-me.csv"), 50000); // not a capture of ours

    // The three files make 12000 bytes; without the oldest, a capture, 8000 are left and fit into
    // 8050. The new log's own header isn't counted yet at this point.
    auto log = DriveLog::Start(folder, kStart, {}, 8050);
    QVERIFY(log);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{"2026-12-02_08-00-00.csv", "2026-12-31_09-50-12.csv"}));
    QCOMPARE(QDir(events).entryList(QDir::Files, QDir::Name),
             (QStringList{"2026-12-03_08-00-00_link-lost.csv", "keep-me.csv"}));

    // A capture is made in the background and trims the same way: the drive
    // log's header took the folder past the limit.
    auto capture = DriveLog::StartEvent(folder, kStart, QStringLiteral("coolant-critical"),
                                        {{12, QStringLiteral("COOLANT [C]")}}, 8050);
    // The cells come already joined, with their leading comma and the empty events cell; only the
    // time is formatted here, 0.5 to "0.500".
    capture->addFormattedRow(0.5, ",95,");
    // The capture object still exists when its file is read below, so finish() has to complete the
    // file. It returns a failure, if there was one.
    QVERIFY(!capture->finish());
    QCOMPARE(QFileInfo(capture->path()).fileName(),
             QStringLiteral("2026-12-31_09-50-12_coolant-critical.csv"));
    QCOMPARE(linesOf(capture->path()), (QByteArrayList{DriveLog::StartLine(kStart),
                                                       "seconds,COOLANT [C],events", "0.500,95,"}));
    // The 8000 bytes left before and the 68 of the drive log's two header lines make 8068, past
    // 8050, so the oldest file left, the drive of 2026-12-02, is gone too.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{"2026-12-31_09-50-12.csv"}));
}

void TestDriveLog::settingsFromLocalIni_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint64>("maxBytes");
    // Typed qint64 so that the products below match the maxBytes column; Qt Test stops on a value
    // of another type.
    const qint64 mb = 1024 * 1024;
    QTest::newRow("no section: off, 200 MB") << QByteArray("[Skins]\r\n") << false << 200 * mb;
    QTest::newRow("on with a limit")
        << QByteArray("[Log]\r\nEnabled=True\r\nMaxMB=5\r\n") << true << 5 * mb;
    // A negative limit falls back to 200 MB and leaves Enabled as read. Both "1" and "True" switch
    // the log on, "yes" in the next row doesn't.
    QTest::newRow("odd limit keeps the default")
        << QByteArray("[Log]\r\nEnabled=1\r\nMaxMB=-3\r\n") << true << 200 * mb;
    QTest::newRow("not a flag is off")
        << QByteArray("[Log]\r\nEnabled=yes\r\n") << false << 200 * mb;
}

void TestDriveLog::settingsFromLocalIni()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, enabled);
    QFETCH(qint64, maxBytes);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("Local.Ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    // Closing writes out the buffered bytes, which must be in the file before the settings are
    // read from it by path.
    file.close();
    const DriveLogSettings settings = ReadDriveLogSettings(path);
    QCOMPARE(settings.enabled, enabled);
    QCOMPARE(settings.maxFolderBytes, maxBytes);
}

// No window is shown, so a core application will do; it still gives the waits above an event loop.
QTEST_GUILESS_MAIN(TestDriveLog)
#include "tst_drivelog.moc"
