/*
 * Checks the gauge descriptions twice: against a table of expected roles, units and captions, and
 * against what the decoders really write. For the second check, sample bytes run through the
 * decoders in both unit systems, and the metric text, converted by the description, must give the
 * English text. A conversion changed on one side alone therefore fails here.
 */
#include "AppState.h"
#include "EngineGaugeStates.h"
#include "GaugeDescription.h"
#include "NumberFormat.h"
#include "ProcessPids.h"
#include "StoredChoices.h"

#include <QTest>

using namespace vortana;

namespace {
UserChoices unitsOf(bool english)
{
    UserChoices units;
    SetUnits(units, english);
    return units;
}

// The text the decoders write on a gauge for one byte (both bytes for a
// two-byte register) in the chosen units.
QString decoded(int gauge, int byte, bool english)
{
    // The row is dereferenced below without a null check, so callers must pass a gauge that has a
    // decoder.
    const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(gauge);
    RegisterUnderDecoding record;
    // Padding keeps two digits for small bytes: 0 becomes "00" and 61 becomes "3D".
    const QString hex = QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    record.RegisterHex = {hex, hex};
    record.RegisterDec = {QString::number(byte), QString::number(byte)};
    decode::EngineGaugeStates states;
    ProcessPids::DecodeRegister(record, unitsOf(english), states.gauges(), row->code, {});
    return states.at(gauge).Text();
}
} // namespace

class TestGaugeDescription : public QObject
{
    Q_OBJECT
private slots:
    void describes_data();
    void describes();
    void turnsAsTheDecodersDo();
    void otherNumbersHaveNone();
};

void TestGaugeDescription::describes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("metricCaption");
    QTest::addColumn<QString>("englishCaption");

    const int reading = int(decode::GaugeRole::Reading);
    QTest::newRow("engine speed") << 1 << int(decode::GaugeRole::EngineSpeed) << "rpm"
                                  << "rpm" << QString() << QString();
    QTest::newRow("speed") << 5 << int(decode::GaugeRole::Speed) << "KPH"
                           << "MPH"
                           << " - KPH"
                           << " - MPH";
    // Temperature captions carry the unit in braces while the speed caption carries it bare, so a
    // caption is not simply " - " followed by unit().
    QTest::newRow("fuel temperature") << 10 << int(decode::GaugeRole::Temperature) << "C"
                                      << "F"
                                      << " - {C}"
                                      << " - {F}";
    QTest::newRow("coolant") << 12 << int(decode::GaugeRole::Temperature) << "C"
                             << "F"
                             << " - {C}"
                             << " - {F}";
    QTest::newRow("intake") << 13 << int(decode::GaugeRole::Temperature) << "C"
                            << "F"
                            << " - {C}"
                            << " - {F}";
    QTest::newRow("battery") << 9 << reading << "V"
                             << "V" << QString() << QString();
    QTest::newRow("timing") << 16 << reading << "deg"
                            << "deg" << QString() << QString();
    QTest::newRow("trim") << 20 << reading << "%"
                          << "%" << QString() << QString();
}

void TestGaugeDescription::describes()
{
    QFETCH(int, number);
    QFETCH(int, role);
    QFETCH(QString, metric);
    QFETCH(QString, english);
    QFETCH(QString, metricCaption);
    QFETCH(QString, englishCaption);

    const decode::GaugeDescription *gauge = decode::DescribeGauge(number);
    // QVERIFY leaves the function on failure, so a null description never reaches the lines below.
    QVERIFY(gauge);
    QCOMPARE(gauge->number, number);
    QCOMPARE(int(gauge->role), role);
    QCOMPARE(gauge->unit(false), metric);
    QCOMPARE(gauge->unit(true), english);
    QCOMPARE(gauge->unit(unitsOf(false)), metric);
    QCOMPARE(gauge->unit(unitsOf(true)), english);
    QCOMPARE(gauge->captionUnit(unitsOf(false)), metricCaption);
    QCOMPARE(gauge->captionUnit(unitsOf(true)), englishCaption);
    // Choices in a unit no decoder knows name none on the caption.
    UserChoices odd;
    QCOMPARE(gauge->captionUnit(odd), QString());
}

// Every gauge that the decoders show: its English number is its metric
// number turned as the description says, and only the speed and the
// temperatures differ between the units.
void TestGaugeDescription::turnsAsTheDecodersDo()
{
    int turning = 0;
    for (const decode::GaugeDescription &gauge : decode::GaugeDescriptions()) {
        const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(gauge.number);
        // Without a decoder there is no text to compare, and decoded() would follow a null row.
        if (!row)
            continue;
        for (const int byte : {0, 61, 118, 200}) {
            const QString metric = decoded(gauge.number, byte, false);
            const QString english = decoded(gauge.number, byte, true);
            if (!gauge.turnsForEnglish()) {
                QCOMPARE(english, metric);
                continue;
            }
            // The conversion starts from the displayed metric number, not from the byte. Coolant
            // byte 61 shows 11 in C, which is 51.8 in F, and both sides must read "52".
            const double value = ProcessPids::ReadBackNumber(metric);
            QCOMPARE(english, ProcessPids::FormatNumber(gauge.toEnglish(value), row->decimals));
        }
        turning += gauge.turnsForEnglish();
    }
    // The four are the speed (5) and the temperatures (10, 12, 13). The count also catches a loop
    // that skipped those gauges and so compared nothing.
    QCOMPARE(turning, 4);
    QCOMPARE(decode::SpeedGauge(), 5);
    QCOMPARE(decode::EngineSpeedGauge(), 1);
}

void TestGaugeDescription::otherNumbersHaveNone()
{
    // 0 and 21 lie just outside the gauge numbers, which run from 1 to 20.
    QVERIFY(!decode::DescribeGauge(0));
    QVERIFY(!decode::DescribeGauge(21));
    QVERIFY(!decode::IsTemperatureGauge(5));
    QVERIFY(decode::IsTemperatureGauge(12));
}

// The guiless main starts no GUI application, so no display is needed. The moc include follows
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestGaugeDescription)
#include "tst_gaugedescription.moc"
