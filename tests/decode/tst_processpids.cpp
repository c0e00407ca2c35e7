/*
 * Feeds register bytes to the decoders and checks the text and bar value that land on a set of
 * twenty gauges. A reading travels from the hex and decimal texts, or from raw bytes, through
 * scaling and unit choice to a formatted text, and the bar value is then taken from that text read
 * back, not from the unrounded result. Besides a table of boundary cases, the tests compare the
 * byte and text routes over every possible input, and cover yielding, missing gauges and the
 * regional decimal sign.
 */
#include "AppContext.h"
#include "EngineGaugeStates.h"
#include "EngineGauges.h"
#include "NumberFormat.h"
#include "ProcessPids.h"
#include "Rounding.h"

#include <QLocale>
#include <QTest>

#include <memory>

using namespace vortana;

namespace {
constexpr qint32 kUntouched = -7777; // a Value no decoder writes

// Twenty gauges at "N/A" with a Value no reading produces.
struct Screen : decode::EngineGaugeStates
{
    // This member hides the base function of the same name, so the call has to be qualified. The
    // base is already constructed when the initializer runs.
    decode::EngineGauges &gauges = decode::EngineGaugeStates::gauges();
    Screen()
    {
        // Gauge numbers start at 1, so the loop includes kCount. Only the Value is preset; the
        // Text keeps its initial "N/A", which decodes() expects on untouched gauges.
        for (int number = 1; number <= decode::EngineGauges::kCount; ++number)
            at(number).setValue(kUntouched);
    }
};

QString decimalOf(const QString &hex)
{
    // An empty text must stay empty, because toInt would turn it into 0 and a missing byte would
    // look like a real zero. "A0" gives "160", and lower case works too.
    return hex.isEmpty() ? QString() : QString::number(hex.toInt(nullptr, 16));
}

void setRegister(AppState &state, const QString &high, const QString &low)
{
    // The hex and decimal texts must describe the same byte, since a decoder is handed both.
    state.decoding.RegisterHex.High = high;
    state.decoding.RegisterHex.Low = low;
    state.decoding.RegisterDec.High = decimalOf(high);
    state.decoding.RegisterDec.Low = decimalOf(low);
}
} // namespace

class TestProcessPids : public QObject
{
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void numberFormats_data();
    void numberFormats();
    void bytesShowWhatTheirTextReads_data();
    void bytesShowWhatTheirTextReads();
    void everyCallYieldsOnce();
    void emptyOrDestroyedGaugeWritesNowhere();
    void textIgnoresRegionalDecimalSign();
};

void TestProcessPids::decodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("units"); // temperature + speed, e.g. "C/KPH"
    // With 0 here the text and value columns are not compared, because the loop in decodes()
    // starts at gauge 1.
    QTest::addColumn<int>("gauge");     // 0: no gauge may change
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    const QString metric = QStringLiteral("C/KPH");
    const QString english = QStringLiteral("F/MPH");
    auto row = [&](const char *name, int code, const char *high, const char *low,
                   const QString &units, int gauge, const char *text, int value) {
        QTest::newRow(name) << code << QString::fromLatin1(high) << QString::fromLatin1(low)
                            << units << gauge << QString::fromLatin1(text) << value;
    };

    // The two bytes form one number, high byte first, worth 12.5 rpm a step: 0x0280 is 640 and
    // gives 8000, while 1 gives 12.5 and shows 13.
    row("rpm raw 0 empty bar", 0x00, "00", "00", metric, 1, "0", 0);
    row("rpm raw 640 full bar", 0x00, "02", "80", metric, 1, "8000", 8000);
    row("rpm raw 65535 unchecked", 0x00, "FF", "FF", metric, 1, "819188", 819188);
    row("rpm raw 1 rounds half up", 0x00, "00", "01", metric, 1, "13", 13);
    row("rpm raw 3 rounds half up", 0x00, "00", "03", metric, 1, "38", 38);
    row("rpm lower case hex", 0x00, "0f", "a0", metric, 1, "50000", 50000);
    // The high byte decides whether there is a reading at all. A missing low byte only counts as
    // 0, so "01" alone is 256 steps, or 3200 rpm.
    row("rpm empty high changes nothing", 0x00, "", "A0", metric, 1, "N/A", kUntouched);
    row("rpm empty low counts as zero", 0x00, "01", "", metric, 1, "3200", 3200);
    // A step is 0.005, and the bar counts hundredths: 1020 steps give "5.10" and 510. Past the end
    // of the bar the text still follows the reading, but the Value keeps what it had, hence
    // kUntouched.
    row("maf raw 1020 full bar", 0x04, "03", "FC", metric, 2, "5.10", 510);
    row("maf raw 1022 leaves bar", 0x04, "03", "FE", metric, 2, "5.11", kUntouched);
    // Three steps are 0.015, shown as "0.02". The bar gets 2 because it follows the rounded text.
    row("maf raw 3 half away from zero", 0x04, "00", "03", metric, 2, "0.02", 2);
    row("maf raw 9 half away from zero", 0x04, "00", "09", metric, 2, "0.05", 5);
    row("maf rh raw 1020", 0x06, "03", "FC", metric, 3, "5.10", 510);
    row("register 02 shows nothing", 0x02, "12", "34", metric, 0, "", 0);
    row("o2 byte 0", 0x09, "00", "", metric, 6, "0.000", 0);
    // The text has three decimals but the bar still counts hundredths, so "2.550" becomes 255.
    row("o2 byte 255 full bar", 0x09, "FF", "", metric, 6, "2.550", 255);
    row("o2 rh byte 100", 0x0A, "64", "", metric, 7, "1.000", 100);
    // The battery bar has a lower end as well. At 0.08 V a step, 0x4B is 75 steps or 6.00 V and is
    // accepted, while 74 steps or 5.92 V is not.
    row("battery 5.92 V leaves bar", 0x0C, "4A", "", metric, 9, "5.92", kUntouched);
    row("battery 6.00 V sets the empty bar", 0x0C, "4B", "", metric, 9, "6.00", 600);
    row("battery 18.00 V full bar", 0x0C, "E1", "", metric, 9, "18.00", 1800);
    row("battery 18.08 V leaves bar", 0x0C, "E2", "", metric, 9, "18.08", kUntouched);
    row("throttle byte 255", 0x0D, "FF", "", metric, 4, "5.10", 510);
    row("exhaust byte 128", 0x12, "80", "", metric, 11, "2.56", 256);
    row("injection 130.00 full bar", 0x14, "32", "C8", metric, 14, "130.00", 130);
    row("injection 131.00 leaves bar", 0x14, "33", "2C", metric, 14, "131.00", kUntouched);
    // Injection bars take whole numbers, with halves going to the even neighbour: 0x00FA is 250
    // steps of 0.01, so "2.50" gives 2, while "3.50" gives 4. Text rounding differs, as it takes
    // halves away from zero.
    row("injection 2.50 value to even 2", 0x14, "00", "FA", metric, 14, "2.50", 2);
    row("injection 3.50 value to even 4", 0x14, "01", "5E", metric, 14, "3.50", 4);
    row("injection rh 2.55 value 3", 0x22, "00", "FF", metric, 15, "2.55", 3);
    // The reading is half the byte: 3 gives 1.5 and shows 2, and 255 gives 127.5 and shows 128,
    // beyond the bar's end at 100.
    row("idle byte 3 shows 2", 0x17, "03", "", metric, 8, "2", 2);
    row("idle byte 200 full bar", 0x17, "C8", "", metric, 8, "100", 100);
    row("idle byte 255 leaves bar", 0x17, "FF", "", metric, 8, "128", kUntouched);
    // Celsius is the byte less 50. Fahrenheit is converted from that, so byte 51 is 1 C, or 33.8
    // F, and shows 34.
    row("coolant C byte 0", 0x08, "00", "", metric, 12, "-50", -50);
    row("coolant C byte 140", 0x08, "8C", "", metric, 12, "90", 90);
    row("coolant C byte 255", 0x08, "FF", "", metric, 12, "205", 205);
    row("coolant F byte 0", 0x08, "00", "", english, 12, "-58", -58);
    row("coolant F byte 50", 0x08, "32", "", english, 12, "32", 32);
    row("coolant F byte 51 rounds 33.8", 0x08, "33", "", english, 12, "34", 34);
    row("coolant F byte 226", 0x08, "E2", "", english, 12, "349", 349);
    row("coolant F byte 227 leaves bar", 0x08, "E3", "", english, 12, "351", kUntouched);
    // An unknown unit stops the reading before the text is written, unlike a reading off the bar,
    // which still updates the text.
    row("coolant unknown unit untouched", 0x08, "8C", "", QStringLiteral("X/KPH"), 12, "N/A",
        kUntouched);
    row("fuel C byte 200", 0x0F, "C8", "", metric, 10, "150", 150);
    row("fuel C byte 201 leaves bar", 0x0F, "C9", "", metric, 10, "151", kUntouched);
    // The bar limits apply to the number in the chosen unit. Byte 115 is 65 C and shows 149 F,
    // which fits; byte 116 is 66 C, shows 151 F and does not.
    row("fuel F byte 115", 0x0F, "73", "", english, 10, "149", 149);
    row("fuel F byte 116 leaves bar", 0x0F, "74", "", english, 10, "151", kUntouched);
    row("intake F byte 154", 0x11, "9A", "", english, 13, "219", 219);
    row("intake F byte 155 leaves bar", 0x11, "9B", "", english, 13, "221", kUntouched);
    // KPH is twice the byte, so 110 shows 220, the highest speed here that still moves the bar.
    row("speed KPH byte 110", 0x0B, "6E", "", metric, 5, "220", 220);
    row("speed KPH byte 111 leaves bar", 0x0B, "6F", "", metric, 5, "222", kUntouched);
    row("speed MPH byte 50", 0x0B, "32", "", english, 5, "62", 62);
    row("speed MPH byte 177", 0x0B, "B1", "", english, 5, "220", 220);
    row("speed MPH byte 178 leaves bar", 0x0B, "B2", "", english, 5, "221", kUntouched);
    row("speed MPH byte 250 half up", 0x0B, "FA", "", english, 5, "311", kUntouched);
    row("speed unknown unit untouched", 0x0B, "32", "", QStringLiteral("C/"), 5, "N/A", kUntouched);
    // Timing counts down from 110 as the byte rises: byte 110 gives 0 and byte 230 gives -120, the
    // lowest value the bar accepts.
    row("timing byte 0", 0x16, "00", "", metric, 16, "110", 110);
    row("timing byte 110", 0x16, "6E", "", metric, 16, "0", 0);
    row("timing byte 230 empty bar", 0x16, "E6", "", metric, 16, "-120", -120);
    row("timing byte 231 leaves bar", 0x16, "E7", "", metric, 16, "-121", kUntouched);
    row("air fuel byte 0", 0x1A, "00", "", metric, 17, "0", 0);
    row("air fuel byte 128 half bar", 0x1B, "80", "", metric, 18, "128", 128);
    row("air fuel self lh byte 7", 0x1C, "07", "", metric, 19, "7", 7);
    row("air fuel self rh byte 255", 0x1D, "FF", "", metric, 20, "255", 255);
    row("one-byte register without byte", 0x1A, "", "", metric, 17, "N/A", kUntouched);
    row("register 13 shows nothing", 0x13, "40", "", metric, 0, "", 0);
    row("register 1E shows nothing", 0x1E, "40", "", metric, 0, "", 0);
    row("register 1F shows nothing", 0x1F, "40", "", metric, 0, "", 0);
    row("register 21 shows nothing", 0x21, "40", "", metric, 0, "", 0);
    row("register 0E has no operation", 0x0E, "40", "", metric, 0, "", 0);
}

void TestProcessPids::decodes()
{
    QFETCH(int, code);
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(QString, units);
    QFETCH(int, gauge);
    QFETCH(QString, text);
    QFETCH(int, value);

    AppContext ctx;
    // The part before the slash is the temperature unit and the part after it the speed unit. "C/"
    // therefore leaves the speed unit empty, which the decoder must treat as unknown.
    ctx.state.choices.TemperatureUnit = units.section(QLatin1Char('/'), 0, 0);
    ctx.state.choices.SpeedUnit = units.section(QLatin1Char('/'), 1, 1);
    setRegister(ctx.state, high, low);
    Screen screen;

    ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, screen.gauges,
                                static_cast<quint8>(code), ctx.yieldEvents);

    // All gauges are checked, not just the expected one, so a decoder that also writes to a
    // neighbour fails.
    for (int g = 1; g <= decode::EngineGauges::kCount; ++g) {
        if (g == gauge) {
            QCOMPARE(screen.at(g).Text(), text);
            QCOMPARE(screen.at(g).Value(), value);
        } else {
            QCOMPARE(screen.at(g).Text(), QStringLiteral("N/A"));
            QCOMPARE(screen.at(g).Value(), kUntouched);
        }
    }
}

void TestProcessPids::numberFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("readBack");
    QTest::addColumn<int>("rounded"); // the read-back number, halves to even

    QTest::newRow("leading zero") << 0.05 << 2 << "0.05" << 0.05 << 0;
    // Formatting rounds halves away from zero on both sides, so -0.5 becomes "-1" and 2.5 becomes
    // "3".
    QTest::newRow("negative half away") << -0.5 << 0 << "-1" << -1.0 << -1;
    QTest::newRow("positive half away") << 2.5 << 0 << "3" << 3.0 << 3;
    // A negative number that rounds to zero must lose its sign, or the gauge would show "-0.00".
    QTest::newRow("tiny negative has no sign") << -0.004 << 2 << "0.00" << 0.0 << 0;
    // The product stands for 0.015, which a double cannot hold exactly. The text must still round
    // up as the decimal half would.
    QTest::newRow("binary below half") << 3 * 5 * 0.001 << 2 << "0.02" << 0.02 << 0;
    QTest::newRow("three decimals") << 255 * 10 * 0.001 << 3 << "2.550" << 2.55 << 3;
    // With two decimals 2.5 survives formatting, so the last column shows the half-to-even step
    // alone: 2 here, against 3 in the row that formats without decimals.
    QTest::newRow("half to even down") << 2.5 << 2 << "2.50" << 2.5 << 2;
    QTest::newRow("half to even up") << 3.5 << 2 << "3.50" << 3.5 << 4;
}

void TestProcessPids::numberFormats()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(double, readBack);
    QFETCH(int, rounded);

    const QString shown = ProcessPids::FormatNumber(value, decimals);
    QCOMPARE(shown, text);
    QCOMPARE(ProcessPids::ReadBackNumber(shown), readBack);
    // RoundFixed must agree with formatting and reading back, so the number can be had without
    // going through text. QCOMPARE allows doubles a tiny relative difference, but none against
    // 0.0.
    QCOMPARE(ProcessPids::RoundFixed(value, decimals).value(), readBack);
    QCOMPARE(RoundHalfEven(ProcessPids::ReadBackNumber(shown)), rounded);
    // Trailing characters and the empty text, as the read-back meets them.
    QCOMPARE(ProcessPids::ReadBackNumber(shown + QStringLiteral(" V")), readBack);
    QCOMPARE(ProcessPids::ReadBackNumber(QString()), 0.0);
}

void TestProcessPids::bytesShowWhatTheirTextReads_data()
{
    QTest::addColumn<QString>("units");
    QTest::newRow("metric") << QStringLiteral("C/KPH");
    QTest::newRow("english") << QStringLiteral("F/MPH");
}

// Every byte (pair) of every shown register: the frame's bytes give the text
// its hex and decimal texts give, and the bar, level and session take the
// number that text reads back as.
void TestProcessPids::bytesShowWhatTheirTextReads()
{
    QFETCH(QString, units);
    AppContext ctx;
    ctx.state.choices.TemperatureUnit = units.section(QLatin1Char('/'), 0, 0);
    ctx.state.choices.SpeedUnit = units.section(QLatin1Char('/'), 1, 1);
    // The three screens live through the whole loop and receive the same readings in the same
    // order. When a reading leaves the bar, the Value kept from an earlier step must therefore
    // match as well.
    Screen fromBytes;
    Screen fromText;
    Screen readBack;
    auto hex = [](int byte) { return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')); };

    for (const ProcessPids::DecoderRow &row : ProcessPids::kDecoderRows) {
        // A row with gauge 0 is shown nowhere, so there is no state to compare.
        if (row.gauge == 0)
            continue;
        const int pairs = row.bytes == 2 ? 65536 : 256;
        for (int n = 0; n < pairs; ++n) {
            // For a two-byte row n is split as the register holds it: 640 becomes high 2 and low
            // 128. A one-byte row uses n as the high byte, with low 0 on the byte route and an
            // empty text on the other.
            const int high = row.bytes == 2 ? n >> 8 : n;
            const int low = row.bytes == 2 ? n & 0xFF : 0;
            ProcessPids::DecodeBytes(row, quint8(high), quint8(low), ctx.state.choices,
                                     fromBytes.gauges);
            setRegister(ctx.state, hex(high), row.bytes == 2 ? hex(low) : QString());
            ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, fromText.gauges,
                                        row.code, {});
            const GaugeState &shown = fromBytes.at(row.gauge);
            // The third route starts from the finished text, so it shows what the bar, level and
            // session become when only the displayed number is known.
            ProcessPids::ShowReading(row, readBack.gauges, shown.Text());
            // The loop has no data tag for each value, so a failure message must carry the
            // register code in hex, the input number and the text shown.
            const QByteArray where = QByteArray::number(row.code, 16) + ' ' +
                                     QByteArray::number(n) + ' ' + shown.Text().toLatin1();
            QVERIFY2(shown.Text() == fromText.at(row.gauge).Text(), where);
            QVERIFY2(shown.Value() == readBack.at(row.gauge).Value(), where);
            QVERIFY2(shown.Value() == fromText.at(row.gauge).Value(), where);
            QVERIFY2(shown.Reading() == readBack.at(row.gauge).Reading(), where);
            QVERIFY2(shown.level() == readBack.at(row.gauge).level(), where);
        }
        // The sum grows over all readings of the register, so one comparison after the loop covers
        // the session bookkeeping of every step.
        QCOMPARE(fromBytes.at(row.gauge).session().sum, readBack.at(row.gauge).session().sum);
    }
}

void TestProcessPids::everyCallYieldsOnce()
{
    AppContext ctx;
    int yields = 0;
    // The counter is captured by reference, so it must outlive the calls below.
    ctx.yieldEvents = [&] { ++yields; };
    Screen screen;

    setRegister(ctx.state, QStringLiteral("10"), QString());
    ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, screen.gauges, 0x0C,
                                ctx.yieldEvents); // decoded
    setRegister(ctx.state, QString(), QString());
    ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, screen.gauges, 0x00,
                                ctx.yieldEvents); // guard skips
    ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, screen.gauges, 0x13,
                                ctx.yieldEvents); // shown nowhere
    ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, screen.gauges, 0x08,
                                ctx.yieldEvents); // no unit chosen
    // Calls that write nothing must yield too, so that a caller gets its pause whatever the
    // register holds.
    QCOMPARE(yields, 4);
}

void TestProcessPids::emptyOrDestroyedGaugeWritesNowhere()
{
    AppContext ctx;
    Screen screen;
    // Only the entry in the gauge set is cleared. The battery state itself lives on, which is why
    // at(9) can still be read at the end, while at(1) is not touched after destroy(1).
    screen.gauges.set(9, nullptr); // the screen let go of the battery gauge
    screen.destroy(1);             // and destroyed the rpm gauge
    QVERIFY(screen.gauges.gauge(1) == nullptr);

    // On a connected gauge 4B would show "6.00" and set 600, so an unchanged state proves that
    // nothing was written.
    setRegister(ctx.state, QStringLiteral("4B"), QString());
    ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, screen.gauges, 0x0C,
                                ctx.yieldEvents);
    // For the destroyed gauge there is no state left to inspect; the test is that a full reading
    // of 8000 rpm passes through without reaching it.
    setRegister(ctx.state, QStringLiteral("02"), QStringLiteral("80"));
    ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, screen.gauges, 0x00,
                                ctx.yieldEvents);
    QCOMPARE(screen.at(9).Text(), QStringLiteral("N/A"));
    QCOMPARE(screen.at(9).Value(), kUntouched);
}

void TestProcessPids::textIgnoresRegionalDecimalSign()
{
    // A default-constructed QLocale is a copy of the current default, kept here so it can be put
    // back.
    const QLocale previous;
    // German writes a decimal comma, so a formatter using the default locale would give "18,00"
    // and the text check would fail.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    AppContext ctx;
    Screen screen;
    setRegister(ctx.state, QStringLiteral("E1"), QString());
    ProcessPids::DecodeRegister(ctx.state.decoding, ctx.state.choices, screen.gauges, 0x0C,
                                ctx.yieldEvents);
    // The default locale is shared by the whole process. It is restored before the comparisons
    // because a failing QCOMPARE returns at once and would leave later tests in German.
    QLocale::setDefault(previous);
    QCOMPARE(screen.at(9).Text(), QStringLiteral("18.00"));
    QCOMPARE(screen.at(9).Value(), 1800);
}

QTEST_GUILESS_MAIN(TestProcessPids)
#include "tst_processpids.moc"
