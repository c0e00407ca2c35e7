// The speed gauge measured against GPS over the steady stretches of a drive.
#include "SpeedCalibration.h"

#include <QtTest>

#include <functional>

using namespace vortana::drivelog;

namespace {

// A drive of 20 rows a second: the gauge's speed at each second, GPS's from it.
DriveRecord drive(double seconds, const std::function<double(double t)> &gauge, double gpsShare,
                  const QByteArray &unit = "KPH", bool gpsColumn = true)
{
    DriveLogParser parser;
    parser.addLine("seconds,RPM [rpm],SPEED [" + unit + "]" +
                   (gpsColumn ? ",GPS SPEED [" + unit + "],GPS FIX" : QByteArray()) + ",events");
    for (int i = 0; i <= int(seconds * 20); ++i) {
        const double t = i / 20.0;
        const double v = gauge(t);
        QByteArray line = QByteArray::number(t, 'f', 3) + ",2000," + QByteArray::number(v, 'f', 0);
        if (gpsColumn)
            line += ',' + QByteArray::number(v * gpsShare, 'f', 1) + ",3";
        parser.addLine(line + ',');
    }
    return parser.take();
}

// 80 km/h for 10 s, then a climb to 120, 12 s at 120, down to 20 and 8 s there.
double mixed(double t)
{
    if (t < 10)
        return 80;
    if (t < 20)
        return 80 + (t - 10) * 4;
    if (t < 32)
        return 120;
    if (t < 40)
        return 20;
    return 20;
}

} // namespace

class TestCalibration : public QObject
{
    Q_OBJECT
private slots:
    void theMedianOfTheSteadyStretches_data();
    void theMedianOfTheSteadyStretches();
    void tooLittleSaysWhy_data();
    void tooLittleSaysWhy();
};

void TestCalibration::theMedianOfTheSteadyStretches_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<double>("seconds"); // of steady driving used
    QTest::newRow("GPS 3 % above") << 1.03 << QByteArray("KPH") << 22.0;
    QTest::newRow("GPS 4 % below") << 0.96 << QByteArray("KPH") << 22.0;
    // 20 mph is above the 30 km/h as well.
    QTest::newRow("in mph") << 1.03 << QByteArray("MPH") << 30.0;
}

void TestCalibration::theMedianOfTheSteadyStretches()
{
    QFETCH(double, share);
    QFETCH(QByteArray, unit);
    QFETCH(double, seconds);
    QString why;
    const auto calibration = CalibrateSpeed(drive(40, mixed, share, unit), &why);
    QVERIFY2(calibration, qPrintable(why));
    QVERIFY2(std::abs(calibration->factor - share) < 0.002,
             qPrintable(QString::number(calibration->factor)));
    // The climb is never steady: the stretches are the two steady speeds.
    QVERIFY2(std::abs(calibration->seconds - seconds) < 1.5,
             qPrintable(QString::number(calibration->seconds)));
}

void TestCalibration::tooLittleSaysWhy_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("speed"); // steady, km/h; 0: a climb of 3 % a second from 60
    QTest::addColumn<bool>("gpsColumn");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no GPS column") << 30.0 << 80.0 << false << "no GPS SPEED column";
    QTest::newRow("steady for 4 s only") << 4.0 << 80.0 << true << "no steady stretch";
    QTest::newRow("below 30 km/h") << 30.0 << 28.0 << true << "no steady stretch";
    QTest::newRow("always climbing") << 20.0 << 0.0 << true << "no steady stretch";
}

void TestCalibration::tooLittleSaysWhy()
{
    QFETCH(double, seconds);
    QFETCH(double, speed);
    QFETCH(bool, gpsColumn);
    QFETCH(QString, reason);
    const auto gauge = [speed](double t) { return speed > 0 ? speed : 60 * std::pow(1.03, t); };
    QString why;
    QVERIFY(!CalibrateSpeed(drive(seconds, gauge, 1.03, "KPH", gpsColumn), &why));
    QVERIFY2(why.contains(reason), qPrintable(why));
}

QTEST_MAIN(TestCalibration)
#include "tst_calibration.moc"
