#include "EcuCommandLine.h"
#include "EcuOptions.h"

#include <QTest>

using namespace vortana::ecusim;

namespace {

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
};

void TestEcuOptions::registerList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("registers");

    QTest::newRow("single numbers") << "00,01,0c" << true << "00,01,0C";
    QTest::newRow("a range and blanks") << " 08-0B 14 " << true << "08,09,0A,0B,14";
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
    QCOMPARE(AllRegisters().count(), 36u);
}

void TestEcuOptions::wakeBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("packed") << "FFFFEF" << QByteArray::fromHex("FFFFEF");
    QTest::newRow("spaced, lower case") << "ff ff 00" << QByteArray::fromHex("FFFF00");
    QTest::newRow("commas") << "12,34,56" << QByteArray::fromHex("123456");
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
}

void TestEcuOptions::commandLineRejects()
{
    QFETCH(QStringList, args);
    QCommandLineParser parser;
    AddEcuOptions(parser);
    QVERIFY(parser.parse(QStringList{"ecusim"} + args));
    QString error;
    QVERIFY(!EcuOptionsFromParser(parser, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestEcuOptions)
#include "tst_options.moc"
