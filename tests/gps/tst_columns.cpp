// The GPS columns' cells and the [GPS] settings they are switched on by.
#include "GpsColumns.h"
#include "GpsSettings.h"
#include "HomeWriter.h"
#include "IniFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace vortana::gps;

// The cell tests work on values alone and the settings tests on files in a temporary folder, so
// neither needs a gpsd.
class TestColumns : public QObject
{
    Q_OBJECT
private slots:
    void cellsOfAReading_data();
    void cellsOfAReading();
    void settings_data();
    void settings();
    void aNewHomeCarriesTheKeysSwitchedOff();
};

void TestColumns::cellsOfAReading_data()
{
    QTest::addColumn<bool>("hasFix");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("unit");
    // The cells joined with a comma before each, so four commas and nothing else are four empty
    // cells.
    QTest::addColumn<QByteArray>("cells");
    // 10 m/s is 36 km/h; the speed gauge turns 36 km/h into 22.356 mph.
    QTest::newRow("no fix") << false << 10.0 << "KPH" << QByteArray(",,,,");
    // Coordinates are rounded to seven decimals, so 151.21529666 ends in 2967, and the speed to
    // one. The last cell is the fix's mode.
    QTest::newRow("kph") << true << 10.0 << "KPH" << QByteArray(",-33.8567844,151.2152967,36.0,3");
    QTest::newRow("mph") << true << 10.0 << "MPH" << QByteArray(",-33.8567844,151.2152967,22.4,3");
    // A speed that is not a number empties its own cell only; position and mode stay.
    QTest::newRow("no speed") << true << std::nan("") << "KPH"
                              << QByteArray(",-33.8567844,151.2152967,,3");
}

void TestColumns::cellsOfAReading()
{
    QFETCH(bool, hasFix);
    QFETCH(double, speed);
    QFETCH(QString, unit);
    QFETCH(QByteArray, cells);
    GpsReadings readings(unit);
    // A fix before shows that the cells empty again without one.
    readings.show(GpsFix{1, 2, 3, 2, 0});
    // Stays empty in the row without a fix, where the speed column is not used.
    std::optional<GpsFix> fix;
    if (hasFix)
        fix = GpsFix{-33.85678444, 151.21529666, speed, 3, 0};
    readings.show(fix);
    QByteArray line;
    for (int c = 0; c < GpsReadings::kCount; ++c)
        line += ',' + readings.state(c).Text().toLatin1();
    QCOMPARE(line, cells);
    QCOMPARE(readings.headers().size(), GpsReadings::kCount);
    // The speed is the third column, and its heading must name the same unit that its cell is
    // converted to.
    QCOMPARE(readings.headers().at(2), QStringLiteral("GPS SPEED [%1]").arg(unit));
}

void TestColumns::settings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // Without a [GPS] section the defaults hold: off, localhost, and gpsd's usual port 2947.
    QTest::newRow("an older home")
        << QByteArray("[Log]\r\nEnabled=True\r\n") << false << "localhost" << 2947;
    QTest::newRow("on, elsewhere")
        << QByteArray("[GPS]\r\nEnabled=True\r\nHost=car.local\r\nPort=3000\r\n") << true
        << "car.local" << 3000;
    // 70000 does not fit the 16 bits of a port and would wrap round to 4464. It must give the
    // default port instead, without switching GPS off.
    QTest::newRow("a port out of range")
        << QByteArray("[GPS]\r\nEnabled=True\r\nPort=70000\r\n") << true << "localhost" << 2947;
    // A Host key with nothing after it counts as no host given.
    QTest::newRow("off") << QByteArray("[GPS]\r\nEnabled=False\r\nHost=\r\n") << false
                         << "localhost" << 2947;
}

void TestColumns::settings()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, enabled);
    QFETCH(QString, host);
    QFETCH(int, port);
    QTemporaryDir home;
    QFile file(home.filePath(QStringLiteral("Local.Ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    // Closing writes out what is still buffered; the settings are read next through the file's
    // name, not through this object.
    file.close();
    const GpsSettings settings = ReadGpsSettings(file.fileName());
    QCOMPARE(settings.enabled, enabled);
    QCOMPARE(settings.host, host);
    QCOMPARE(int(settings.port), port);
}

void TestColumns::aNewHomeCarriesTheKeysSwitchedOff()
{
    QTemporaryDir home;
    QVERIFY(vortana::assets::WriteHome(home.path(), vortana::assets::HomePart::LocalIni));
    const QString ini = home.filePath(QStringLiteral("Local.Ini"));
    const QString section = QLatin1String(kGpsSection);
    // The keys are looked up in the file itself, because ReadGpsSettings gives the same values
    // when they are missing and so could not show that they were written.
    QCOMPARE(vortana::FindIniValue(section, QStringLiteral("Enabled"), ini),
             QStringLiteral("False"));
    QCOMPARE(vortana::FindIniValue(section, QStringLiteral("Host"), ini),
             QStringLiteral("localhost"));
    QCOMPARE(vortana::FindIniValue(section, QStringLiteral("Port"), ini), QStringLiteral("2947"));
    QVERIFY(!ReadGpsSettings(ini).enabled);
}

QTEST_MAIN(TestColumns)
#include "tst_columns.moc"
