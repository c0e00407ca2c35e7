/*
 * Checks how text from the command line turns into the simulated unit's settings: register lists,
 * wake-up bytes, fault names and courses are tried through their own parse functions, then
 * together through AddEcuOptions and EcuOptionsFromParser. A slot ending in _data fills a table,
 * and the slot of the same name runs once per row and fetches the columns by name. Register sets
 * are compared as text made by setText, so a failed comparison shows the numbers themselves. Input
 * that must be refused has to give an empty optional, and for courses and whole command lines an
 * error text as well.
 */
#include "EcuCommandLine.h"
#include "EcuOptions.h"

#include <QTest>

using namespace vortana::ecusim;

namespace {

// Walks the set in ascending order, so the text does not depend on the order the registers were
// given in. Each number is padded to two digits and upper-cased: 12 becomes "0c", then "0C". An
// empty set gives an empty string.
QString setText(const RegisterSet &set)
{
    QStringList numbers;
    for (int r = 0; r < 256; ++r) {
        if (set.test(r))
            numbers << QStringLiteral("%1").arg(r, 2, 16, QLatin1Char('0')).toUpper();
    }
    return numbers.join(QLatin1Char(','));
}

} // namespace

class TestEcuOptions : public QObject
{
    Q_OBJECT

private slots:
    void registerList_data();
    void registerList();
    void defaultSetCoversEveryDecodedRegister();
    void wakeBytes_data();
    void wakeBytes();
    void everyFaultHasAFlagName();
    void commandLine_data();
    void commandLine();
    void commandLineRejects_data();
    void commandLineRejects();
    void course_data();
    void course();
    void courseRejects_data();
    void courseRejects();
    void courseOffersItsRegisters();
};

void TestEcuOptions::registerList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("registers");

    QTest::newRow("single numbers") << "00,01,0c" << true << "00,01,0C";
    QTest::newRow("a range and blanks") << " 08-0B 14 " << true << "08,09,0A,0B,14";
    // The word "none" is a valid, empty set, while an empty text is an error. Both rows expect ""
    // as registers, and only the valid flag tells them apart.
    QTest::newRow("none") << "none" << true << "";
    QTest::newRow("reversed range") << "0B-08" << false << "";
    QTest::newRow("not hex") << "0G" << false << "";
    QTest::newRow("three digits") << "100" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestEcuOptions::registerList()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, registers);
    const std::optional<RegisterSet> set = ParseRegisterList(text);
    // Compared before the set is read: a refused text has no set to print, so the registers column
    // counts only for valid rows.
    QCOMPARE(set.has_value(), valid);
    if (set)
        QCOMPARE(setText(*set), registers);
}

void TestEcuOptions::defaultSetCoversEveryDecodedRegister()
{
    // Each decoded register and the second byte of each two-byte one; never the five
    // registers the program does not ask for.
    QCOMPARE(setText(DefaultOfferedRegisters()),
             QStringLiteral("00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0F,11,12,13,14,15,16,17,"
                            "1A,1B,1C,1D,1E,1F,21,22,23"));
    // The list above has 31 numbers; with its gaps 0E, 10, 18, 19 and 20 that makes 36, which is
    // 00 to 23 in hex.
    QCOMPARE(AllRegisters().count(), 36u);
}

void TestEcuOptions::wakeBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("packed") << "FFFFEF" << QByteArray::fromHex("FFFFEF");
    QTest::newRow("spaced, lower case") << "ff ff 00" << QByteArray::fromHex("FFFF00");
    QTest::newRow("commas") << "12,34,56" << QByteArray::fromHex("123456");
    // An empty array marks a text that must be refused. It cannot be mistaken for a result, since
    // a parsed wake-up has three bytes.
    QTest::newRow("too short") << "FFFF" << QByteArray();
    QTest::newRow("not hex") << "FFFFZZ" << QByteArray();
}

void TestEcuOptions::wakeBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const auto parsed = ParseWakeBytes(text);
    QCOMPARE(parsed.has_value(), !bytes.isEmpty());
    if (parsed)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(parsed->data()), 3), bytes);
}

// Takes each name to its fault and back, so a name that parsed to another fault would come back
// changed. The fixed count of ten makes the test fail when a name is added or dropped, until it is
// adapted.
void TestEcuOptions::everyFaultHasAFlagName()
{
    const QStringList names = FaultNames();
    QCOMPARE(names.size(), 10);
    for (const QString &name : names)
        QCOMPARE(FaultName(*ParseFault(name)), name);
    QVERIFY(!ParseFault(QStringLiteral("sometimes")));
}

void TestEcuOptions::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("lateDelay");
    QTest::addColumn<QString>("registers");
    QTest::addColumn<QByteArray>("wake");

    QTest::newRow("defaults") << QStringList{} << int(Fault::None) << 1500
                              << setText(DefaultOfferedRegisters())
                              << QByteArray::fromHex("FFFFEF");
    QTest::newRow("late unit with its delay")
        << QStringList{"--fault", "late", "--late-delay", "2500"} << int(Fault::Late) << 2500
        << setText(DefaultOfferedRegisters()) << QByteArray::fromHex("FFFFEF");
    // The delay stays at 1500 here although another fault is chosen: options that are not given
    // keep their defaults.
    QTest::newRow("few registers and other wake-up")
        << QStringList{"--registers", "00-01,0C", "--wake", "FFFF00", "--fault", "hang-up"}
        << int(Fault::HangUp) << 1500 << "00,01,0C" << QByteArray::fromHex("FFFF00");
}

void TestEcuOptions::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, fault);
    QFETCH(int, lateDelay);
    QFETCH(QString, registers);
    QFETCH(QByteArray, wake);

    QCommandLineParser parser;
    AddEcuOptions(parser);
    // parse() skips the first entry as the program's name, so "ecusim" must lead the list or the
    // first real option would be lost. Unlike process(), it reports an error by its result and
    // does not end the test program.
    QVERIFY(parser.parse(QStringList{"ecusim"} + args));
    QString error;
    const std::optional<EcuOptions> options = EcuOptionsFromParser(parser, &error);
    QVERIFY2(options, qPrintable(error));
    QCOMPARE(int(options->fault), fault);
    QCOMPARE(options->lateDelayMs, lateDelay);
    QCOMPARE(setText(options->offered), registers);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(options->wakeBytes.data()), 3), wake);
}

void TestEcuOptions::commandLineRejects_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown fault") << QStringList{"--fault", "sometimes"};
    QTest::newRow("bad register list") << QStringList{"--registers", "zz"};
    QTest::newRow("negative delay") << QStringList{"--late-delay", "-5"};
    QTest::newRow("zero frames before hang-up") << QStringList{"--hang-up-after", "0"};
    QTest::newRow("short wake-up") << QStringList{"--wake", "FF"};
    QTest::newRow("ambient above the engine model's air") << QStringList{"--ambient", "105"};
    // "nan" converts to a floating-point number without an error and compares false with every
    // limit, so a plain "too high or too low" test would let it through.
    QTest::newRow("ambient not a number") << QStringList{"--ambient", "nan"};
    QTest::newRow("a bad course") << QStringList{"--course", "08:ramp:48"};
}

void TestEcuOptions::commandLineRejects()
{
    QFETCH(QStringList, args);
    QCommandLineParser parser;
    AddEcuOptions(parser);
    // This must succeed in each row: the options are known and have values, so the refusal has to
    // come from EcuOptionsFromParser judging the value.
    QVERIFY(parser.parse(QStringList{"ecusim"} + args));
    QString error;
    QVERIFY(!EcuOptionsFromParser(parser, &error));
    QVERIFY(!error.isEmpty());
}

void TestEcuOptions::course_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reg");
    QTest::addColumn<QList<int>>("atMs");   // times since the unit started
    QTest::addColumn<QList<int>>("values"); // the register's byte then

    QTest::newRow("coolant held at 115 C, for ever")
        << "08:hold:165" << 0x08 << QList<int>{0, 60'000, 3'600'000} << QList<int>{165, 165, 165};
    // Halfway through, 48 + (160 - 48) / 2 = 104. One millisecond before the end the exact value
    // is about 159.998, and the expected 160 shows that values are rounded, not cut off.
    QTest::newRow("a ramp, then its end value holds")
        << "08:ramp:48-160:60s" << 0x08 << QList<int>{0, 30'000, 59'999, 60'000, 90'000}
        << QList<int>{48, 104, 160, 160, 160};
    QTest::newRow("a ramp down in fractions of a second")
        << "0C:ramp:200-100:0.5s" << 0x0C << QList<int>{0, 250, 500} << QList<int>{200, 150, 100};
    QTest::newRow("a step after ten seconds")
        << "08:step:135-165:10s" << 0x08 << QList<int>{0, 9'999, 10'000}
        << QList<int>{135, 135, 165};
    // Each leg starts where the one before ended: the ramp runs from 5 s to 9 s and is at 130 + 40
    // / 2 = 150 after 7 s. At exactly 9 s the next leg already applies, giving 150 and not the
    // ramp's 170.
    QTest::newRow("legs one after another")
        << "08:hold:130:5s,ramp:130-170:4s,hold:150" << 0x08
        << QList<int>{4'999, 5'000, 7'000, 9'000, 100'000} << QList<int>{130, 130, 150, 150, 150};
    QTest::newRow("upper-case hex and blanks")
        << " 0c:HOLD:180 " << 0x0C << QList<int>{0} << QList<int>{180};
    // The first register of a pair carries the high byte: 560 = 2 * 256 + 48, so 00 reads 2 and 01
    // reads 48, which is hex 30.
    QTest::newRow("a pair, high byte: 560 is 02 30")
        << "00+01:step:60-560:2s" << 0x00 << QList<int>{0, 2'000} << QList<int>{0, 2};
    QTest::newRow("a pair, low byte")
        << "00+01:step:60-560:2s" << 0x01 << QList<int>{0, 2'000} << QList<int>{60, 0x30};
}

void TestEcuOptions::course()
{
    QFETCH(QString, text);
    QFETCH(int, reg);
    QFETCH(QList<int>, atMs);
    QFETCH(QList<int>, values);
    QString why;
    const std::optional<Course> course = ParseCourse(text, &why);
    QVERIFY2(course, qPrintable(why));
    for (qsizetype i = 0; i < atMs.size(); ++i) {
        const std::optional<quint8> byte = course->byteAt(reg, atMs[i]);
        QVERIFY(byte);
        QCOMPARE(int(*byte), values[i]);
    }
    // Other registers keep the engine's readings.
    QVERIFY(!course->byteAt(0x0D, 0));
}

void TestEcuOptions::courseRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no register") << "hold:165";
    QTest::newRow("register not hex") << "0x:hold:165";
    QTest::newRow("a pair of one register") << "08+08:hold:165";
    QTest::newRow("unknown shape") << "08:wobble:1-2:3s";
    QTest::newRow("a byte above 255") << "08:hold:256";
    QTest::newRow("a pair above 65535") << "00+01:hold:65536";
    QTest::newRow("negative value") << "08:hold:-1";
    QTest::newRow("ramp without a length") << "08:ramp:48-160";
    QTest::newRow("ramp with one value") << "08:ramp:48:60s";
    QTest::newRow("length without seconds") << "08:ramp:48-160:60";
    QTest::newRow("zero length") << "08:ramp:48-160:0s";
    QTest::newRow("length not finite") << "08:ramp:48-160:infs";
    // A hold without a length never ends, so a leg after it could not be reached. As the last leg
    // it is allowed.
    QTest::newRow("an endless leg before another") << "08:hold:130,hold:150";
    QTest::newRow("empty leg") << "08:hold:130:5s,";
}

void TestEcuOptions::courseRejects()
{
    QFETCH(QString, text);
    QString why;
    QVERIFY(!ParseCourse(text, &why));
    // The message has to quote the course, so that a user who gave several can tell which one was
    // refused.
    QVERIFY2(why.contains(text.trimmed()), qPrintable(why));
}

void TestEcuOptions::courseOffersItsRegisters()
{
    QCommandLineParser parser;
    AddEcuOptions(parser);
    // The list names only 0C, yet the courses' registers must be offered too, both halves of the
    // pair included. The option may be repeated, and each use adds a course.
    QVERIFY(parser.parse(
        {"ecusim", "--registers", "0C", "--course", "08:hold:165", "--course", "00+01:hold:60"}));
    QString error;
    const std::optional<EcuOptions> options = EcuOptionsFromParser(parser, &error);
    QVERIFY2(options, qPrintable(error));
    QCOMPARE(setText(options->offered), QStringLiteral("00,01,08,0C"));
    QCOMPARE(options->courses.size(), 2);
}

QTEST_GUILESS_MAIN(TestEcuOptions)
#include "tst_options.moc"
