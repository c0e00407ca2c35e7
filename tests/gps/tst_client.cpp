// The gpsd client against a real gpsd: the positions of a course, a receiver
// without a fix, gpsd going away and coming back.
#include "GpsClient.h"
#include "GpsdRig.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace vortana::gps;
using vortana::test::CoursePoint;
using vortana::test::GpsdRig;

namespace {

constexpr int kWaitMs = 20'000; // only ends a run that would otherwise hang
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

// A drive north-east at rising speed, a point a second.
QList<CoursePoint> course(int points, bool valid = true)
{
    QList<CoursePoint> out;
    // Point 0 is 52.5, 13.4 at 20 knots; point 11 is 52.501353, 13.402574 at 31 knots. No two
    // points share a position or a speed, so a fix can be matched to exactly one of them. The flag
    // goes to every point alike: a course has a fix all the way or nowhere.
    for (int i = 0; i < points; ++i)
        out.append({52.5 + i * 0.000123, 13.4 + i * 0.000234, 20.0 + i, valid});
    return out;
}

// The port is an argument because each test learns it only at run time, from its rig or from
// FreePort().
GpsSettings at(quint16 port)
{
    GpsSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("localhost");
    settings.port = port;
    return settings;
}

// Polls every 10 ms and gives up after kWaitMs. The predicate is asked at least once, and before
// the deadline is looked at. Sleeping runs no event loop, so a predicate must not depend on events
// delivered to this thread.
template <typename Predicate> bool waitFor(Predicate done)
{
    QDeadlineTimer deadline(kWaitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

// QtTest runs the private slots, and a slot ending in _data fills the table of rows for its
// namesake. The class keeps no state: a test makes the rig and the client it needs, and they end
// with it.
class TestClient : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test and each of its rows, and a skip here skips the test that
    // would follow. A machine that lacks what the rig needs therefore reports skipped tests, with
    // the reason, and not failures.
    void init()
    {
        if (const QString why = GpsdRig::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void positionsArriveWithTheirSpeedsAndTimes();
    void noGpsdAndNoFixAreToldApart_data();
    void noGpsdAndNoFixAreToldApart();
    void reconnectsWhenGpsdComesBack();
    void anOldFixCountsAsNone();
    void theDoctorsCheck_data();
    void theDoctorsCheck();
};

void TestClient::positionsArriveWithTheirSpeedsAndTimes()
{
    const QList<CoursePoint> points = course(12);
    GpsdRig rig;
    QVERIFY2(rig.start(points, 0.2), qPrintable(rig.error()));
    GpsClient client(at(rig.port()), std::chrono::milliseconds(100));

    // Every fix seen is one of the course's points, at its time, until each
    // point has been seen (the course comes round again).
    QSet<int> seen;
    // The time of point 0. Points are a second apart, so a fix at 12:00:07 belongs to point 7.
    const qint64 startMs = QDateTime(QDate(2027, 1, 3), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    bool answered = false;
    QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        const GpsReading reading = client.latest();
        // Once true it stays true, so that the end can tell a gpsd that never answered from one
        // whose points came through only in part.
        answered = answered || reading.status != GpsStatus::NoGpsd;
        if (seen.size() == points.size())
            break;
        if (reading.fix) {
            const GpsFix &fix = *reading.fix;
            QCOMPARE(reading.status, GpsStatus::Fix);
            // The division cuts towards zero: a time 400 ms after point 3 still gives 3, and one
            // 400 ms before the start gives 0. Only the exact comparison in the next check rejects
            // such times. That check also returns from the test when the index is out of range,
            // before it is used on the list.
            const int i = int((fix.timeMs - startMs) / 1000);
            QVERIFY2(i >= 0 && i < points.size() && fix.timeMs == startMs + i * 1000,
                     qPrintable(QString::number(fix.timeMs)));
            // The allowance of 0.00001 degrees is about a metre of latitude, while neighbouring
            // points are 0.000123 degrees apart, so a position taken from the wrong point fails.
            QVERIFY2(std::abs(fix.latitude - points[i].latitude) < 1e-5 &&
                         std::abs(fix.longitude - points[i].longitude) < 1e-5,
                     qPrintable(QStringLiteral("%1,%2 at point %3")
                                    .arg(fix.latitude, 0, 'f', 7)
                                    .arg(fix.longitude, 0, 'f', 7)
                                    .arg(i)));
            // Neighbouring points differ by one knot, about 0.51 m/s, far more than the 0.01
            // allowed for rounding on the way.
            QVERIFY2(std::abs(fix.speed - points[i].knots * kMetresPerSecondPerKnot) < 0.01,
                     qPrintable(QString::number(fix.speed)));
            // RMC alone gives a flat fix, GGA its height.
            QVERIFY(fix.mode == 2 || fix.mode == 3);
            seen.insert(i);
        }
        QThread::msleep(10);
    }
    QVERIFY2(answered, "gpsd never answered");
    QVERIFY2(
        seen.size() == points.size(),
        qPrintable(QStringLiteral("%1 of %2 points seen").arg(seen.size()).arg(points.size())));
}

void TestClient::noGpsdAndNoFixAreToldApart_data()
{
    QTest::addColumn<bool>("serve");
    QTest::addColumn<GpsStatus>("expected");
    QTest::newRow("nothing listens") << false << GpsStatus::NoGpsd;
    QTest::newRow("a receiver without a fix") << true << GpsStatus::NoFix;
}

void TestClient::noGpsdAndNoFixAreToldApart()
{
    QFETCH(bool, serve);
    QFETCH(GpsStatus, expected);
    GpsdRig rig;
    if (serve)
        QVERIFY2(rig.start(course(10, false), 0.1), qPrintable(rig.error()));
    GpsClient client(at(serve ? rig.port() : GpsdRig::FreePort()), std::chrono::milliseconds(100));
    // Waits until the client's text is no longer "not connected", so that the readings below are
    // not taken before its first attempt has come to something.
    QVERIFY(waitFor([&] { return !client.problem().startsWith(QLatin1String("not connected")); }));
    // Looked at for a second of the course: never a fix, and always the same answer.
    for (int i = 0; i < 100; ++i) {
        const GpsReading reading = client.latest();
        QVERIFY2(reading.status == expected,
                 qPrintable(StatusName(reading.status) + u' ' + client.problem()));
        QVERIFY(!reading.fix);
        QThread::msleep(10);
    }
    // A missing fix is no problem in the client's eyes: its text is empty while gpsd answers, and
    // says something only in the row where nothing listens.
    QCOMPARE(client.problem().isEmpty(), serve);
}

void TestClient::reconnectsWhenGpsdComesBack()
{
    // The port is chosen before anything listens on it. One client lives through the whole test,
    // so each fix below means that it has connected again by itself.
    const quint16 port = GpsdRig::FreePort();
    GpsClient client(at(port), std::chrono::milliseconds(100));
    QVERIFY(waitFor([&] { return !client.problem().startsWith(QLatin1String("not connected")); }));
    QCOMPARE(client.latest().status, GpsStatus::NoGpsd);

    GpsdRig rig;
    // The first round connects after attempts that found nothing, the second after a connection
    // that was lost.
    for (int round = 0; round < 2; ++round) {
        QVERIFY2(rig.start(course(10), 0.05, port), qPrintable(rig.error()));
        // The client had no fix when this round began, so the one waited for comes from the gpsd
        // just started.
        QCOMPARE(client.waitForFix(std::chrono::milliseconds(kWaitMs)).status, GpsStatus::Fix);
        rig.stop();
        // The loss need not show at once after stop(), so it is waited for; after that the last
        // fix must be gone as well.
        QVERIFY(waitFor([&] { return client.latest().status == GpsStatus::NoGpsd; }));
        QVERIFY(!client.latest().fix);
    }
}

void TestClient::anOldFixCountsAsNone()
{
    GpsdRig rig;
    // A sentence every two seconds; a fix is old after half a second.
    QVERIFY2(rig.start(course(10), 2.0), qPrintable(rig.error()));
    GpsClient client(at(rig.port()), std::chrono::milliseconds(100),
                     std::chrono::milliseconds(500));
    QCOMPARE(client.waitForFix(std::chrono::milliseconds(kWaitMs)).status, GpsStatus::Fix);
    // With two seconds between sentences and an age limit of 500 ms, about 1.5 seconds without a
    // fix follow each one. That is long enough for the 10 ms polling to meet and for the next line
    // to read again. The status is NoFix, not NoGpsd, as gpsd is still there.
    QVERIFY(waitFor([&] { return client.latest().status == GpsStatus::NoFix; }));
    QVERIFY(!client.latest().fix);
}

void TestClient::theDoctorsCheck_data()
{
    QTest::addColumn<int>("serve"); // 0 nothing, 1 a course without a fix, 2 with
    QTest::addColumn<GpsStatus>("status");
    QTest::addColumn<QString>("says");
    // The text is cut at the colon because the port after it differs from run to run.
    QTest::newRow("nothing listens") << 0 << GpsStatus::NoGpsd << "no gpsd at localhost:";
    QTest::newRow("no fix") << 1 << GpsStatus::NoFix << "answers but has no fix";
    // The ten latitudes run from 52.5 to 52.501107, so this beginning fits whichever point the
    // check happens to catch.
    QTest::newRow("a fix") << 2 << GpsStatus::Fix << "fix at 52.5";
}

void TestClient::theDoctorsCheck()
{
    QFETCH(int, serve);
    QFETCH(GpsStatus, status);
    QFETCH(QString, says);
    GpsdRig rig;
    if (serve > 0)
        QVERIFY2(rig.start(course(10, serve == 2), 0.1), qPrintable(rig.error()));
    const GpsCheck check =
        CheckGps(at(serve > 0 ? rig.port() : GpsdRig::FreePort()), std::chrono::seconds(3));
    QCOMPARE(check.status, status);
    QVERIFY2(check.text.contains(says), qPrintable(check.text));
}

QTEST_MAIN(TestClient)
#include "tst_client.moc"
