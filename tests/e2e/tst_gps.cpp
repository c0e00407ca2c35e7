// The real program's drive log with positions from a real gpsd that gpsfake
// feeds a course: the course's positions and speeds in the log's GPS columns,
// and a drive that goes on when gpsd stops.
#include "GpsdRig.h"
#include "HomeWriter.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using vortana::test::CoursePoint;
using vortana::test::GpsdRig;

namespace {

constexpr int kTimeoutMs = 60000;
constexpr double kKphPerKnot = 1.852;

QList<CoursePoint> course()
{
    QList<CoursePoint> out;
    for (int i = 0; i < 16; ++i)
        out.append({-33.85 - i * 0.000137, 151.21 + i * 0.000211, 30.0 + 2 * i});
    return out;
}

// The program in a home of its own with [GPS] on at the rig's port: the demo
// unit, connected at once, logged.
class Drive
{
public:
    bool start(quint16 gpsPort)
    {
        using vortana::assets::HomePart;
        const QString ini = QDir(m_home.path()).filePath(QStringLiteral("Local.Ini"));
        const QString section = QStringLiteral("GPS");
        const QList<vortana::IniEntry> gps{
            {section, QStringLiteral("Enabled"), QStringLiteral("True")},
            {section, QStringLiteral("Port"), QString::number(gpsPort)}};
        if (!vortana::assets::WriteHome(m_home.path(), HomePart::Skins | HomePart::LocalIni) ||
            !vortana::WriteIniValues(gps, ini))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("VORTANA_HOME"));
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(QStringLiteral(VORTANA_EXECUTABLE),
                        {"--home", m_home.path(), "--demo", "--auto-connect", "--log"});
        return m_program.waitForStarted(kTimeoutMs);
    }

    // The log's header and rows so far, each row split into its cells.
    QList<QByteArrayList> rows()
    {
        const QDir logs(QDir(m_home.path()).filePath(QStringLiteral("Logs")));
        const QStringList names = logs.entryList({"*.csv"}, QDir::Files);
        if (names.isEmpty())
            return {};
        QFile file(logs.filePath(names.first()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArrayList> lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty() && !line.startsWith('#'))
                lines.append(line.split(','));
        }
        return lines;
    }

    // The rows once done says they are enough, or what there was at the time-out.
    template <typename Done> QList<QByteArrayList> waitForRows(Done done)
    {
        QElapsedTimer waited;
        waited.start();
        QList<QByteArrayList> log;
        while (waited.elapsed() < kTimeoutMs && m_program.state() == QProcess::Running) {
            log = rows();
            if (log.size() > 1 && done(log))
                break;
            QTest::qWait(100);
        }
        return log;
    }

    QProcess &program() { return m_program; }

    ~Drive()
    {
        m_program.terminate();
        if (!m_program.waitForFinished(kTimeoutMs))
            m_program.kill();
    }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
    QProcess m_program;
};

// The cells of the GPS columns, found by their headers.
struct GpsCells
{
    int lat = -1, lon = -1, speed = -1, fix = -1;

    explicit GpsCells(const QByteArrayList &header)
        : lat(int(header.indexOf("LAT [deg]"))), lon(int(header.indexOf("LON [deg]"))),
          speed(int(header.indexOf("GPS SPEED [KPH]"))), fix(int(header.indexOf("GPS FIX")))
    {}
    static bool empty(const QByteArrayList &row, int cell) { return row.value(cell).isEmpty(); }
};

// Rows of the log per second of its own clock, from row `from` to row `to`.
double rowsPerSecond(const QList<QByteArrayList> &log, qsizetype from, qsizetype to)
{
    const double seconds = log[to].first().toDouble() - log[from].first().toDouble();
    return seconds > 0 ? double(to - from) / seconds : 0.0;
}

} // namespace

class TestGps : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (const QString why = GpsdRig::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void theLogHoldsTheCoursePositionsAndSpeeds();
    void gpsdStoppedMidDriveEmptiesTheColumnsAndTheDriveGoesOn();
};

void TestGps::theLogHoldsTheCoursePositionsAndSpeeds()
{
    const QList<CoursePoint> points = course();
    GpsdRig rig;
    QVERIFY2(rig.start(points, 0.2), qPrintable(rig.error()));
    Drive drive;
    QVERIFY(drive.start(rig.port()));

    // Each row with a position holds one of the course's points, with its
    // speed; the drive runs until every point has been logged.
    QSet<int> seen;
    QString wrong;
    const QList<QByteArrayList> log = drive.waitForRows([&](const QList<QByteArrayList> &log) {
        const GpsCells cells(log.first());
        seen.clear();
        for (qsizetype r = 1; r + 1 < log.size() && wrong.isEmpty(); ++r) {
            const QByteArrayList &row = log[r];
            if (GpsCells::empty(row, cells.lat))
                continue;
            const double lat = row.value(cells.lat).toDouble();
            const double lon = row.value(cells.lon).toDouble();
            int point = -1;
            for (int i = 0; i < points.size(); ++i) {
                if (std::abs(lat - points[i].latitude) < 1e-5 &&
                    std::abs(lon - points[i].longitude) < 1e-5)
                    point = i;
            }
            const QByteArray fix = row.value(cells.fix);
            if (point < 0 || (fix != "2" && fix != "3") ||
                std::abs(row.value(cells.speed).toDouble() - points[point].knots * kKphPerKnot) >
                    0.051)
                wrong = QString::fromLatin1(row.join(','));
            seen.insert(point);
        }
        return !wrong.isEmpty() || seen.size() == points.size();
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("a row off the course: ") + wrong));
    QVERIFY2(seen.size() == points.size(),
             qPrintable(QStringLiteral("%1 of %2 points logged in %3 rows")
                            .arg(seen.size())
                            .arg(points.size())
                            .arg(log.size() - 1)));

    // After the gauges' columns, before the events.
    const QByteArrayList &header = log.first();
    QCOMPARE(header.mid(header.size() - 5),
             (QByteArrayList{"LAT [deg]", "LON [deg]", "GPS SPEED [KPH]", "GPS FIX", "events"}));
    QVERIFY(header.indexOf("RPM [rpm]") < header.indexOf("LAT [deg]"));
}

void TestGps::gpsdStoppedMidDriveEmptiesTheColumnsAndTheDriveGoesOn()
{
    GpsdRig rig;
    QVERIFY2(rig.start(course(), 0.2), qPrintable(rig.error()));
    Drive drive;
    QVERIFY(drive.start(rig.port()));
    QList<QByteArrayList> log = drive.waitForRows([](const QList<QByteArrayList> &log) {
        const GpsCells cells(log.first());
        // Three seconds of rows with positions.
        qsizetype fixed = 0;
        for (qsizetype r = 1; r < log.size(); ++r)
            fixed += GpsCells::empty(log[r], cells.lat) ? 0 : 1;
        return fixed > 130;
    });
    QVERIFY2(log.size() > 131, "no rows with positions");
    rig.stop();
    const qsizetype stoppedAt = log.size() - 1;

    // Five seconds more of the drive's own clock.
    const double stopSeconds = log.last().first().toDouble();
    log = drive.waitForRows([&](const QList<QByteArrayList> &log) {
        return log.size() > 2 && log[log.size() - 2].first().toDouble() > stopSeconds + 5;
    });
    QCOMPARE(drive.program().state(), QProcess::Running);
    log.removeLast(); // perhaps half a line
    QVERIFY(log.last().first().toDouble() > stopSeconds + 5);

    // Once a row is empty, every later one is: no position outlives gpsd.
    const GpsCells cells(log.first());
    qsizetype firstEmpty = -1;
    for (qsizetype r = stoppedAt; r < log.size(); ++r) {
        const bool empty =
            GpsCells::empty(log[r], cells.lat) && GpsCells::empty(log[r], cells.lon) &&
            GpsCells::empty(log[r], cells.speed) && GpsCells::empty(log[r], cells.fix);
        if (empty && firstEmpty < 0)
            firstEmpty = r;
        QVERIFY2(empty || firstEmpty < 0,
                 qPrintable(QStringLiteral("row %1 after the first empty one: %2")
                                .arg(r)
                                .arg(QString::fromLatin1(log[r].join(',')))));
    }
    QVERIFY2(firstEmpty > 0, "the columns never emptied");
    // The frames kept coming as before: a display that waited for gpsd would log
    // a row a second or fewer, against some 45.
    const double before = rowsPerSecond(log, 1, stoppedAt);
    const double after = rowsPerSecond(log, firstEmpty, log.size() - 1);
    QVERIFY2(
        after > 0.5 * before,
        qPrintable(QStringLiteral("%1 rows a second before, %2 after").arg(before).arg(after)));
}

QTEST_MAIN(TestGps)
#include "tst_gps.moc"
