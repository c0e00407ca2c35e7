// The real program's tools for a drive log with GPS: the speed factor, the
// report's track and the export, each run as a user runs it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr int kTimeoutMs = 60000;

// Two minutes of a drive at 20 rows a second along a straight road north, the
// gauge steady at 60, 90 and 50 km/h for 40 s each and GPS 3 % above it, with
// the coolant warning at 70 s.
QByteArray driveWithGps()
{
    QByteArray log = "# vortana drive log, started 2027-01-03 12:00:00 UTC\n"
                     "seconds,RPM [rpm],SPEED [KPH],COOLANT [C],LAT [deg],LON [deg],"
                     "GPS SPEED [KPH],GPS FIX,events\n";
    double latitude = 52.5;
    double shown = latitude;
    for (int i = 0; i < 2400; ++i) {
        const double t = i / 20.0;
        const double speed = t < 40 ? 60 : t < 80 ? 90 : 50;
        const double gps = speed * 1.03;
        latitude += gps / 3.6 / 20 / 111195.0;
        // The fix changes once a second, as a receiver's does.
        if (i % 20 == 0)
            shown = latitude;
        log += QByteArray::number(t, 'f', 3) + ",2500," + QByteArray::number(speed, 'f', 0) +
               (t >= 70 ? ",101," : ",95,") + QByteArray::number(shown, 'f', 7) + ",13.4000000," +
               QByteArray::number(gps, 'f', 1) + ",3," +
               (i == 1400 ? "COOLANT warning start" : "") + '\n';
    }
    return log;
}

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run vortana(const QStringList &arguments)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VORTANA_EXECUTABLE), arguments);
    if (!program.waitForFinished(kTimeoutMs))
        program.kill();
    return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLogTools : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_home = m_dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(m_home));
        m_log = m_dir.filePath(QStringLiteral("drive.csv"));
        QFile file(m_log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(driveWithGps());
    }
    void calibrationPrintsTheFactor();
    void calibrationWithoutGpsSaysWhy();
    void theReportDrawsTheTrack();
    void mslExportHasUnitsAndTheLogsRows();

private:
    QTemporaryDir m_dir;
    QString m_home;
    QString m_log;
};

void TestLogTools::calibrationPrintsTheFactor()
{
    const Run run = vortana({"--home", m_home, "--calibrate-speed", m_log});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    static const QRegularExpression line(QStringLiteral("^SpeedFactor=([0-9.]+)$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch factor = line.match(QString::fromLocal8Bit(run.out));
    QVERIFY2(factor.hasMatch(), run.out.constData());
    QVERIFY2(std::abs(factor.captured(1).toDouble() - 1.03) <= 0.005, run.out.constData());
    QVERIFY2(run.out.contains("[Car]"), run.out.constData());
    // Three steady stretches of 40 s, each less its first row.
    QVERIFY2(run.out.contains(" 119.9 s ") || run.out.contains(" 119.8 s "), run.out.constData());
}

void TestLogTools::calibrationWithoutGpsSaysWhy()
{
    QFile file(m_log);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("seconds,RPM [rpm],SPEED [KPH],events\n0.000,2500,60,\n1.000,2500,60,\n");
    file.close();
    const Run run = vortana({"--home", m_home, "--calibrate-speed", m_log});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("no GPS SPEED column"), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void TestLogTools::theReportDrawsTheTrack()
{
    const QString page = m_dir.filePath(QStringLiteral("drive.html"));
    const Run run = vortana({"--home", m_home, "--report", m_log, "-o", page});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString html = QString::fromUtf8(readFile(page));
    QVERIFY2(html.contains(QLatin1String("<svg id=\"track\" class=\"track\"")),
             qPrintable(html.left(2000)));
    // Three speeds, three colours; the warning marked on the track; no map fetched.
    const qsizetype track = html.indexOf(QLatin1String("id=\"track\""));
    const QString svg = html.mid(track, html.indexOf(QLatin1String("</svg>"), track) - track);
    QCOMPARE(svg.count(QLatin1String("<polyline class=\"route\"")), 3);
    QCOMPARE(svg.count(QLatin1String("<circle class=\"mark warning\"")), 1);
    QVERIFY(!html.contains(QLatin1String("http")));
    // 40 s at 61.8, 92.7 and 51.5 km/h: 2.29 km.
    QVERIFY2(html.contains(QLatin1String("2.3 km")), qPrintable(html.left(1500)));
}

void TestLogTools::mslExportHasUnitsAndTheLogsRows()
{
    const QString msl = m_dir.filePath(QStringLiteral("drive.msl"));
    const Run run = vortana({"--home", m_home, "--export", m_log, "--format", "msl", "-o", msl});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QList<QByteArray> lines = readFile(msl).split('\n');
    QCOMPARE(lines.takeLast(), QByteArray()); // it ends on a whole line
    QList<QByteArray> log = driveWithGps().split('\n');
    log.removeLast();
    log.removeFirst(); // the comment line
    QCOMPARE(lines.first(),
             QByteArray("Time\tRPM\tSPEED\tCOOLANT\tLAT\tLON\tGPS SPEED\tGPS FIX\tMarker"));
    QCOMPARE(lines[1], QByteArray("s\trpm\tKPH\tC\tdeg\tdeg\tKPH\t\t"));
    QCOMPARE(lines.size() - 2, log.size() - 1);
    for (qsizetype i = 2; i < lines.size(); ++i)
        QCOMPARE(lines[i].split('\t'), log[i - 1].split(','));

    // Never over the log itself.
    const Run over = vortana({"--home", m_home, "--export", m_log, "--format", "csv", "-o", m_log});
    QCOMPARE(over.exitCode, 2);
    QCOMPARE(readFile(m_log), driveWithGps());
}

QTEST_MAIN(TestLogTools)
#include "tst_logtools.moc"
