// The drive log of the real program: a demo drive with no click (--auto-connect),
// logged (--log) and recorded (--record), stopped as the ignition would stop it.
#include "Capture.h"
#include "FullDisk.h"
#include "HomeWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr int kTimeoutMs = 60000;

class Drive
{
public:
    // In a home of its own, or in the folder given (its standard error then kept
    // for errors()).
    explicit Drive(const QString &home = {}) : m_homePath(home.isEmpty() ? m_home.path() : home) {}

    void start(const QStringList &extra)
    {
        // A home as the build lays it out, so no skin error waits for a click.
        QVERIFY(vortana::assets::WriteHome(m_homePath, vortana::assets::HomePart::Skins |
                                                           vortana::assets::HomePart::LocalIni));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("VORTANA_HOME"));
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(m_homePath == m_home.path()
                                            ? QProcess::ForwardedErrorChannel
                                            : QProcess::SeparateChannels);
        m_program.start(QStringLiteral(VORTANA_EXECUTABLE),
                        QStringList{"--home", m_homePath, "--demo", "--auto-connect", "--log"} +
                            extra);
        QVERIFY(m_program.waitForStarted(kTimeoutMs));
    }

    // The session's log, once it holds this many rows.
    QString waitForRows(int rows)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kTimeoutMs && m_program.state() == QProcess::Running) {
            const QStringList logs = QDir(logFolder()).entryList({"*.csv"}, QDir::Files);
            if (logs.size() == 1) {
                const QString path = QDir(logFolder()).filePath(logs.first());
                QFile file(path);
                if (file.open(QIODevice::ReadOnly) && file.readAll().count('\n') > rows)
                    return path;
            }
            QTest::qWait(100);
        }
        return {};
    }

    QString logFolder() const { return QDir(m_homePath).filePath(QStringLiteral("Logs")); }
    QString file(const char *name) const { return QDir(m_homePath).filePath(QLatin1String(name)); }
    // What the program has written to standard error so far.
    QByteArray errors()
    {
        m_errors += m_program.readAllStandardError();
        return m_errors;
    }
    QProcess &program() { return m_program; }

    ~Drive()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(kTimeoutMs);
        }
    }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
    const QString m_homePath;
    QProcess m_program;
    QByteArray m_errors;
};

// The header and the rows; every row checked whole: as many cells as the header.
QList<QByteArrayList> readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    if (!all.endsWith('\n'))
        return {{"(the log does not end on a whole line)"}};
    all.chop(1);
    QList<QByteArrayList> lines;
    for (const QByteArray &line : all.split('\n')) {
        // The start comes first, as a comment that plotting tools skip.
        if (lines.isEmpty() && line.startsWith("# vortana drive log, started "))
            continue;
        lines.append(line.split(','));
    }
    return lines;
}

} // namespace

class TestDriveLog : public QObject
{
    Q_OBJECT
private slots:
    void rowsMatchTheFramesAndColumnsTheGauges();
    void killedMidDriveLeavesWholeLines();
    void aFullDiskEndsTheLogWithOneLine_data();
    void aFullDiskEndsTheLogWithOneLine();
};

void TestDriveLog::rowsMatchTheFramesAndColumnsTheGauges()
{
    Drive drive;
    drive.start({"--record", drive.file("drive.txt")});
    const QString path = drive.waitForRows(90); // two seconds of frames
    QVERIFY2(!path.isEmpty(), "no drive log with rows appeared");
    drive.program().terminate(); // the ignition is switched off
    QVERIFY(drive.program().waitForFinished(kTimeoutMs));
    QCOMPARE(drive.program().exitStatus(), QProcess::NormalExit);

    const QList<QByteArrayList> log = readLog(path);
    QVERIFY(log.size() > 90);
    // The demo unit offers nineteen registers a stream can carry; the gauges
    // they fill are the columns, each with its unit.
    const QByteArrayList header = log.first();
    QCOMPARE(header.first(), QByteArray("seconds"));
    QVERIFY(header.contains("RPM [rpm]"));
    QVERIFY(header.contains("COOLANT [C]"));
    QVERIFY(header.contains("SPEED [KPH]"));
    QCOMPARE(header.last(), QByteArray("events"));
    double previous = -1;
    for (qsizetype i = 1; i < log.size(); ++i) {
        QCOMPARE(log[i].size(), header.size());
        const double seconds = log[i].first().toDouble();
        QVERIFY(seconds >= previous);
        previous = seconds;
        for (qsizetype c = 1; c < log[i].size() - 1; ++c) {
            bool number = false;
            log[i][c].toDouble(&number);
            QVERIFY2(number, log[i][c].constData());
        }
    }

    // One row per frame the program took off the wire, in order.
    QString error;
    const auto capture = vortana::capture::ReadCaptureFile(drive.file("drive.txt"), &error);
    QVERIFY2(capture, qPrintable(error));
    QCOMPARE(capture->streams.size(), 1);
    const vortana::capture::CapturedStream &stream = capture->streams.first();
    QCOMPARE(stream.registers.size(), 19);
    QCOMPARE(stream.registers.mid(0, 2), (QList<quint8>{0x00, 0x01}));
    // The channel is emptied as the request ends: what the unit sent by then,
    // its echoes and perhaps a first frame, is on the wire but not taken.
    const qsizetype rows = log.size() - 1;
    const qsizetype skipped = stream.frames.size() - rows;
    QVERIFY2(skipped >= 0,
             qPrintable(QStringLiteral("%1 rows, %2 frames").arg(rows).arg(stream.frames.size())));
    for (qsizetype i = 0; i < skipped; ++i)
        QCOMPARE(stream.frames[i].atUs / 1000, stream.frames.first().atUs / 1000);
    const int rpm = int(header.indexOf("RPM [rpm]"));
    for (qsizetype i = 0; i < rows; ++i) {
        const QByteArray &data = stream.frames[skipped + i].data;
        const double expected = std::floor((quint8(data[0]) * 256 + quint8(data[1])) * 12.5 + 0.5);
        QCOMPARE(log[i + 1][rpm].toDouble(), expected);
    }
}

void TestDriveLog::killedMidDriveLeavesWholeLines()
{
    Drive drive;
    drive.start({});
    const QString path = drive.waitForRows(60);
    QVERIFY2(!path.isEmpty(), "no drive log with rows appeared");
    drive.program().kill(); // the power is cut
    QVERIFY(drive.program().waitForFinished(kTimeoutMs));

    const QList<QByteArrayList> log = readLog(path);
    QVERIFY(log.size() > 1);
    for (const QByteArrayList &row : log)
        QCOMPARE(row.size(), log.first().size());
}

void TestDriveLog::aFullDiskEndsTheLogWithOneLine_data()
{
    QTest::addColumn<bool>("errorLogBefore");
    // An error log with room left in its last block takes the line; a new one
    // cannot be made on a full disk, and is not left behind empty.
    QTest::newRow("an error log from before") << true;
    QTest::newRow("no error log yet") << false;
}

void TestDriveLog::aFullDiskEndsTheLogWithOneLine()
{
    QFETCH(bool, errorLogBefore);
    vortana::test::FullDisk disk("4m");
    if (!disk.mounted())
        QSKIP(disk.reason());
    Drive drive(disk.path());
    const QByteArray before = "frmMainInitializeEcu: COM 1 would not open 0 \r\n";
    if (errorLogBefore) {
        QFile log(drive.file("ErrorLog.Txt"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(before);
    }
    drive.start({});
    const QString path = drive.waitForRows(20);
    QVERIFY2(!path.isEmpty(), "no drive log with rows appeared");
    QVERIFY(disk.fill());

    QElapsedTimer waited;
    waited.start();
    while (!drive.errors().contains("stopped:") && waited.elapsed() < kTimeoutMs &&
           drive.program().state() == QProcess::Running)
        QTest::qWait(100);
    const QByteArray errors = drive.errors();
    QVERIFY2(errors.contains("vortana: drive log " + QFile::encodeName(path) + " stopped: "),
             errors.constData());
    // The display goes on, and the log holds whole lines.
    QCOMPARE(drive.program().state(), QProcess::Running);
    const QList<QByteArrayList> log = readLog(path);
    QVERIFY(log.size() > 20);
    for (const QByteArrayList &row : log)
        QCOMPARE(row.size(), log.first().size());

    QFile errorLog(drive.file("ErrorLog.Txt"));
    if (errorLogBefore) {
        QVERIFY(errorLog.open(QIODevice::ReadOnly));
        const QByteArray lines = errorLog.readAll();
        QVERIFY2(lines.startsWith(before) && lines.contains("frmMenuDriveLogdrive log ") &&
                     lines.count('\n') == 2,
                 lines.constData());
    } else {
        QVERIFY2(!errorLog.exists(), "an empty error log was left behind");
    }
    drive.program().terminate();
    QVERIFY(drive.program().waitForFinished(kTimeoutMs));
}

QTEST_MAIN(TestDriveLog)
#include "tst_drivelog.moc"
