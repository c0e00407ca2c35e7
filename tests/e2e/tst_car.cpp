// The car's computed readings in the drive log of a whole drive: the screens
// against a unit on a pseudo-terminal streaming a steady course, or a standing
// start, through the QSerialPort channel.
#include "CarCourse.h"
#include "CarPage.h"
#include "DriveLog.h"
#include "DriveLogReader.h"
#include "DriveRig.h"
#include "frmEngine.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QDir>
#include <QtTest>

#include <cmath>

using namespace vortana;
using namespace vortana::screens;
using vortana::test::click;
using vortana::test::Drive;

namespace {

constexpr int kWaitMs = 30000;

// The facts of the steady drive, but the stock tyres the row gives.
void writeCar(const test::TempHome &home, const QString &tyreStock)
{
    const QList<std::pair<const char *, QString>> facts = {
        {"Enabled", "True"},          {"Tyre", "205/55R16"},
        {"TyreStock", tyreStock},     {"FinalDrive", "3.573"},
        {"FinalDriveStock", "3.573"}, {"Gears", "3.321,1.902,1.308,1.000,0.759"},
        {"InjectorCc", "370"},        {"InjectorLatencyMs", "0"},
        {"Cylinders", "6"},           {"InjectionsPerCycle", "1"},
    };
    for (const auto &[key, value] : facts)
        home.writeLocal(QStringLiteral("Car"), QLatin1String(key), value);
    home.writeLocal(QStringLiteral("Log"), QStringLiteral("Enabled"), QStringLiteral("True"));
}

// A unit offering the registers the car's readings need, among a few more:
// the default request then carries them all.
ecusim::SimulatorThread::ModelMaker unitOn(test::CarCourse::Course course)
{
    return [course] {
        ecusim::EcuOptions options;
        options.offered.reset();
        for (const int r : {0x00, 0x01, 0x08, 0x0B, 0x0C, 0x14, 0x15, 0x22, 0x23})
            options.offered.set(r);
        return ecusim::EcuModel(options, std::make_unique<test::CarCourse>(course));
    };
}

// MAIN MENU on the data menu once it is back, then EXIT: the drive ends as a driver ends
// it, and no window of the screens is left when the test ends.
void endTheDrive(Drive &d, const QPointer<frmMenu> &menu)
{
    QElapsedTimer waited;
    waited.start();
    while (menu && !menu->isVisible() && waited.elapsed() < kWaitMs)
        QTest::qWait(50);
    if (!menu)
        return;
    click(menu, 3); // MAIN MENU
    QPointer<frmMain> mainMenu = d.flow->mainMenu();
    if (!mainMenu)
        return;
    click(mainMenu, 3); // EXIT
    while ((menu || mainMenu) && waited.elapsed() < 2 * kWaitMs)
        QTest::qWait(50);
}

// Connects, opens DATA 1 and streams until the log holds what `enough` wants;
// then closes the engine data screen and reads the log back.
std::optional<drivelog::DriveRecord>
driveUntil(Drive &d, const std::function<bool(const drivelog::DriveRecord &)> &enough)
{
    click(d.flow->mainMenu(), 0);
    QPointer<frmMenu> menu = d.flow->dataMenu();
    if (!menu)
        return std::nullopt;
    click(menu, 0);
    QPointer<frmEngine> engine = menu->engineScreen();
    if (!engine || !menu->driveLog())
        return std::nullopt;
    const QString path = menu->driveLog()->path();
    QElapsedTimer waited;
    waited.start();
    std::optional<drivelog::DriveRecord> record;
    while (waited.elapsed() < kWaitMs) {
        QTest::qWait(200);
        record = drivelog::ReadDriveLogFile(path);
        if (record && enough(*record))
            break;
    }
    click(engine, 4); // CLOSE: the log is finished whole
    for (waited.restart(); engine && waited.elapsed() < kWaitMs;)
        QTest::qWait(50);
    endTheDrive(d, menu);
    return drivelog::ReadDriveLogFile(path);
}

int columnOf(const drivelog::DriveRecord &record, const QString &header)
{
    for (int c = 0; c < record.columns.size(); ++c) {
        if (record.columns[c].header == header)
            return c;
    }
    return -1;
}

QStringList headers(const drivelog::DriveRecord &record)
{
    QStringList all;
    for (const drivelog::LogColumn &column : record.columns)
        all << column.header;
    return all;
}

} // namespace

class TestCar : public QObject
{
    Q_OBJECT
private slots:
    void steadyDriveLogsTheCarsNumbers_data();
    void steadyDriveLogsTheCarsNumbers();
    void standingStartTimesZeroToHundred();
    void homeWithoutCarLogsAsBefore();
};

void TestCar::steadyDriveLogsTheCarsNumbers_data()
{
    QTest::addColumn<QString>("tyreStock");
    QTest::addColumn<double>("trueSpeed");
    QTest::addColumn<double>("within");
    QTest::newRow("stock tyres: 100") << "205/55R16" << 100.0 << 0.01;
    // 100 x 1985.2 / 1969.8; 100 would be wrong.
    QTest::newRow("smaller stock tyres: 100.78") << "205/60R15" << 100.78 << 0.005;
}

void TestCar::steadyDriveLogsTheCarsNumbers()
{
    QFETCH(QString, tyreStock);
    QFETCH(double, trueSpeed);
    QFETCH(double, within);
    // 3,000 rpm, speed register 50 (100 km/h), 5.00 ms of injection on both banks.
    Drive d(unitOn(test::CarCourse::Steady({3000, 50, 5.00})));
    QVERIFY(d.start());
    writeCar(d.home, tyreStock);
    const auto record = driveUntil(d, [](const drivelog::DriveRecord &r) {
        const int gear = columnOf(r, QStringLiteral("GEAR"));
        return gear >= 0 && r.rowCount() > 60 && r.text(r.rowCount() - 1, gear) == "4";
    });
    QVERIFY(record);
    // After the gauges' columns and before the events, in this order.
    const QStringList car{"TRUE SPEED [KPH]",  "GEAR",
                          "INJ DUTY (LH) [%]", "INJ DUTY (RH) [%]",
                          "FUEL FLOW [L/h]",   "ECONOMY [L/100km]",
                          "TRIP [km]"};
    QCOMPARE(headers(*record).mid(headers(*record).size() - car.size()), car);
    const qsizetype last = record->rowCount() - 1;
    const auto near = [&](const char *header, double expected, double share) {
        const double value = record->value(last, columnOf(*record, QLatin1String(header)));
        if (std::abs(value - expected) <= expected * share)
            return true;
        qWarning() << header << value << "not" << expected;
        return false;
    };
    QVERIFY(near("TRUE SPEED [KPH]", trueSpeed, within));
    QCOMPARE(record->text(last, columnOf(*record, QStringLiteral("GEAR"))), QStringLiteral("4"));
    QVERIFY(near("INJ DUTY (LH) [%]", 12.5, 0.01));
    QVERIFY(near("INJ DUTY (RH) [%]", 12.5, 0.01));
    QVERIFY(near("FUEL FLOW [L/h]", 16.65, 0.01));
    QVERIFY(near("ECONOMY [L/100km]", 16.65 * 100 / trueSpeed, 0.01));
}

void TestCar::standingStartTimesZeroToHundred()
{
    // The speed register stays 0 for 2 s, then rises by one (2 km/h) every 1/7.5 s.
    Drive d(unitOn([](double seconds) {
        const int steps = seconds < 2 ? 0 : 1 + int((seconds - 2) * 7.5);
        return test::CarMoment{steps > 0 ? 3000.0 : 800.0, std::min(steps, 60), 4.0};
    }));
    QVERIFY(d.start());
    writeCar(d.home, QStringLiteral("205/55R16"));
    const auto record = driveUntil(d, [](const drivelog::DriveRecord &r) {
        return r.rowCount() > 0 && r.seconds.back() > r.seconds.front() + 10;
    });
    QVERIFY(record);
    const int speed = columnOf(*record, QStringLiteral("TRUE SPEED [KPH]"));
    QVERIFY(speed >= 0);
    QFile file(
        QDir(d.home.path(QStringLiteral("Logs"))).entryInfoList({"*.csv"}).value(0).filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    const qsizetype at = log.indexOf("0-100 km/h ");
    QVERIFY2(at >= 0, "no 0-100 km/h event");
    const double seconds = log.mid(at + 11, 8).split(' ').value(0).toDouble();
    QVERIFY2(std::abs(seconds - 6.53) <= 0.1, qPrintable(QString::number(seconds)));
    qInfo("0-100 km/h in the log: %.2f s", seconds);
}

void TestCar::homeWithoutCarLogsAsBefore()
{
    Drive d(unitOn(test::CarCourse::Steady({3000, 50, 5.00})));
    QVERIFY(d.start());
    // The new home as it is, less its [Car] section: a home from before.
    QByteArray ini = d.home.read(QStringLiteral("Local.Ini"));
    const qsizetype car = ini.indexOf("[Car]");
    QVERIFY(car >= 0);
    const qsizetype next = ini.indexOf("\n[", car);
    ini.remove(car, next < 0 ? ini.size() - car : next + 1 - car);
    QVERIFY(d.home.write(QStringLiteral("Local.Ini"), ini));
    d.home.writeLocal(QStringLiteral("Log"), QStringLiteral("Enabled"), QStringLiteral("True"));
    QVERIFY(!d.home.read(QStringLiteral("Local.Ini")).contains("[Car]"));
    click(d.flow->mainMenu(), 0);
    QPointer<frmMenu> menu = d.flow->dataMenu();
    QVERIFY(menu);
    click(menu, 0);
    QPointer<frmEngine> engine = menu->engineScreen();
    QVERIFY(engine);
    QVERIFY(!engine->carPage());
    QVERIFY(!engine->control(QStringLiteral("lblButtons"), CarPage::kCarButton));
    QVERIFY(!menu->carSession());
    QVERIFY(menu->driveLog());
    const QString path = menu->driveLog()->path();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 200, kWaitMs);
    click(engine, 4);
    QTRY_VERIFY_WITH_TIMEOUT(!engine, 5000);
    endTheDrive(d, menu);
    QVERIFY(!menu);
    QCOMPARE(d.finished->count(), 1);
    const auto record = drivelog::ReadDriveLogFile(path);
    QVERIFY(record);
    QCOMPARE(headers(*record), (QStringList{"RPM [rpm]", "SPEED [KPH]", "BATT - (Volts) [V]",
                                            "COOLANT [C]", "INJ (LH) [ms]", "INJ(RH) [ms]"}));
}

QTEST_MAIN(TestCar)
#include "tst_car.moc"
