// HexToByte, flags, folder names, the error log and the link parameter store.
#include "AppContext.h"
#include "BitsOperation.h"
#include "Flags.h"
#include "GlobalFunctions.h"
#include "LinkParameters.h"
#include "MemorySettingsStore.h"
#include "Paths.h"
#include "SafeFile.h"
#include "SettingsStore.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vortana;
using StringMap = QMap<QString, QString>;

// Each slot with a _data partner runs once for each of its rows. A fault injector stays set until
// it is replaced, so the tests that use one clear it before their next check: a failed check
// returns at once and would leave the fault on for the tests after it.
class TestCore : public QObject
{
    Q_OBJECT

    // The toolkit fixes the config folder at its first use: one for the whole suite.
    QTemporaryDir m_config;

private slots:
    // Qt Test calls this slot before the tests, so the variable is set before the first
    // QSettingsStore is made.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

    void hexToByte_data()
    {
        // Two results are told apart: ok is false when the number does not fit a byte, while
        // invalid marks a zero that was not written as exactly "00".
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<bool>("ok");
        QTest::newRow("FF") << "FF" << 255 << false << true;
        QTest::newRow("lower case a5") << "a5" << 165 << false << true;
        QTest::newRow("00 is a valid zero") << "00" << 0 << false << true;
        QTest::newRow("empty text") << "" << 0 << true << true;
        QTest::newRow("single 0") << "0" << 0 << true << true;
        QTest::newRow("no digit first") << "G1" << 0 << true << true;
        // Reading stops at the G and keeps the 1 before it; in "G1" it stops before any digit,
        // which leaves an invalid zero.
        QTest::newRow("digits up to the first other character") << "1G" << 1 << false << true;
        // Blanks are skipped, not taken as an end, so the digits join to hexadecimal 10, which is
        // 16.
        QTest::newRow("blanks are ignored") << " 1 0" << 16 << false << true;
        // The value skips the blank, but the test for "00" looks at the text as given.
        QTest::newRow("zero with a blank is not exactly 00") << "0 0" << 0 << true << true;
        // Hexadecimal 100 is 256, the first value past a byte.
        QTest::newRow("above 255 fails") << "100" << 0 << false << false;
        // Twenty digits of four bits make 80 bits, more than a 64-bit integer holds, so the limit
        // has to be noticed while reading.
        QTest::newRow("long runs fail without overflow")
            << "FFFFFFFFFFFFFFFFFFFF" << 0 << false << false;
    }
    void hexToByte()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, invalid);
        QFETCH(bool, ok);
        const auto result = BitsOperation::HexToByte(text);
        QCOMPARE(result.ok, ok);
        // A failed conversion is judged by ok alone; the value and invalid columns of those rows
        // are not compared.
        if (ok) {
            QCOMPARE(int(result.value), value);
            QCOMPARE(result.invalid, invalid);
        }
    }

    void flags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: no flag
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("TRUE") << "TRUE" << 1;
        QTest::newRow("false") << "false" << 0;
        QTest::newRow("yes is no flag") << "yes" << -1;
        QTest::newRow("empty is no flag") << "" << -1;
        QTest::newRow("0") << "0" << 0;
        // The text "-1" is a number other than zero and so a true flag; it has nothing to do with
        // the -1 that means no flag in the expected column.
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("2.5") << "2.5" << 1;
        // Qt's own number conversion accepts nan and inf, so a successful conversion is not enough
        // to make a flag.
        QTest::newRow("nan is no number") << "nan" << -1;
        QTest::newRow("inf is no number") << "inf" << -1;
        QTest::newRow("-INF is no number") << "-INF" << -1;
    }
    void flags()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto flag = ParseFlag(text);
        QCOMPARE(flag.has_value() ? int(*flag) : -1, expected);
    }

    void singleFolderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "Night" << true;
        QTest::newRow("with blanks") << "Carbon Fibre" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("slash") << "a/b" << false;
        // Refused on every platform, although a backslash is an ordinary character in a Linux file
        // name.
        QTest::newRow("backslash") << "..\\..\\etc" << false;
        QTest::newRow("absolute") << "/etc" << false;
        QTest::newRow("drive") << "C:" << false;
    }
    void singleFolderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(IsSingleFolderName(name), accepted);
    }

    void pathsAreFoundWithoutRegardToCase()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("Skins/Night/500x300"));
        QFile f(dir.filePath("Skins/Night/500x300/buttonup.jpg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Every part differs in case from the folder on disk, so each level has to be matched by
        // itself; on a case-sensitive file system the joined path would not exist.
        const QString found =
            ResolvePath(dir.path(), {"SKINS", "night", "500X300", "ButtonUP.Jpg"});
        QCOMPARE(found, dir.filePath("Skins/Night/500x300/buttonup.jpg"));
        // Missing parts are kept as asked for.
        QCOMPARE(ResolvePath(dir.path(), {"skins", "Day"}), dir.filePath("Skins/Day"));
    }

    void errorLog_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        // In the log line the two names and the description run together without separators, and a
        // number that is not negative gets a blank in front. A prompt of blanks alone makes the
        // message be built from description and number, and buttons of 0 give style 16.
        QTest::newRow("file not found, built message")
            << "File not found" << 53 << "   " << 0
            << QByteArray("SkinsAndColorsLoadSkinsErrorFile not found 53 \r\n")
            << "The following error has occured in your program: \r\n\r\nFile not found"
               "\r\n\r\nError Number: 53"
            << 16;
        // The minus sign takes the place of the leading blank. A prompt with text is shown as it
        // is, without the number, and its own style 48 is kept.
        QTest::newRow("negative number, own prompt and style")
            << "Overflow" << -6 << "Colours could not be read" << 48
            << QByteArray("SkinsAndColorsLoadSkinsErrorOverflow-6 \r\n")
            << "Colours could not be read" << 48;
    }
    void errorLog()
    {
        QFETCH(QString, description);
        QFETCH(int, number);
        QFETCH(QString, prompt);
        QFETCH(int, buttons);
        QFETCH(QByteArray, line);
        QFETCH(QString, message);
        QFETCH(int, style);
        QTemporaryDir dir;
        test::TestServices services;
        AppContext app;
        services.wire(app);
        app.home = dir.path();
        const auto &prompter = services.prompter;

        // Logged twice with the same values, so a log that was overwritten, or that dropped
        // repeats, would show one line instead of two.
        LogError(app, "SkinsAndColors", "LoadSkinsError", description, number, prompt, buttons);
        LogError(app, "SkinsAndColors", "LoadSkinsError", description, number, prompt, buttons);

        QFile log(dir.filePath("ErrorLog.Txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), line + line); // the log only grows
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[0].text, message);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Error..."));
        QCOMPARE(prompter.shown[0].style, style);
    }

    void errorLogNotWritableStillShowsTheMessage()
    {
        test::TestServices services;
        AppContext app;
        services.wire(app);
        // The folder does not exist, so the log cannot be opened; the message must not depend on
        // it.
        app.home = QStringLiteral("/nonexistent/vortana");
        const auto &prompter = services.prompter;
        LogError(app, "M", "Op", "Broken", 1);
        QCOMPARE(prompter.shown.size(), 1);
    }

    void errorLogLinesAreWholeAndOnDiskBeforeTheBox()
    {
        QTemporaryDir dir;
        test::TestServices services;
        AppContext app;
        services.wire(app);
        app.home = dir.path();
        auto &prompter = services.prompter;
        const QString path = dir.filePath("ErrorLog.Txt");
        // Opens the file anew at each call, so it sees what is in the file at that moment. A log
        // that cannot be opened reads as empty.
        auto logText = [&] {
            QFile log(path);
            return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        };
        QByteArray seenWhileShown;
        // Reads the log while the box is up: the whole line must be there by then, not just after
        // LogError returns.
        prompter.whileShown = [&] { seenWhileShown = logText(); };

        LogError(app, "M", "Op", "First", 1);
        QCOMPARE(seenWhileShown, QByteArray("MOpFirst 1 \r\n"));

        // A disk that fills up in the middle of the line: nothing of it stays.
        FileFaults::SetInjectorForTests(
            [](FileFaults::Step step) { return step == FileFaults::Step::Append ? ENOSPC : 0; });
        LogError(app, "M", "Op", "Second, a longer line", 2);
        FileFaults::SetInjectorForTests({});
        QCOMPARE(logText(), QByteArray("MOpFirst 1 \r\n"));
        // The second message was shown too, although its line could not be logged.
        QCOMPARE(prompter.shown.size(), 2);
    }

    void theUserStoreHoldsTheTextOfItsFile()
    {
        // A name of its own keeps this file apart from the one the round-trip test writes in the
        // same config folder.
        QSettingsStore store(QStringLiteral("VortanaNissanCarPc-handmade"));
        // The commas stand without quotes, as a person would type them. Qt's ini format reads such
        // a value as a list, while the store has to give back the plain text.
        const QByteArray handMade = "[Settings]\nEngineInit=FF,FF,EF\nD2=1,5\nD3=\n";
        {
            // The block closes the file, and so writes it out, before the store is asked. The
            // store was made before the file existed and must still find its text.
            QFile f(store.fileName());
            QVERIFY(QDir().mkpath(QFileInfo(f).absolutePath()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(handMade);
        }
        QCOMPARE(store.value("Settings", "D2"), std::optional<QString>("1,5"));
        QCOMPARE(store.value("Settings", "EngineInit"), std::optional<QString>("FF,FF,EF"));
        // A key with nothing after the equals sign gives an empty text, a missing key gives no
        // value. Loading relies on the difference: the first is used as it is, the second gets the
        // default.
        QCOMPARE(store.value("Settings", "D3"), std::optional<QString>(""));
        QCOMPARE(store.value("Settings", "D4"), std::optional<QString>());
        AppState s;
        LoadLinkParameters(s.params, store);
        QCOMPARE(s.params.D2, QStringLiteral("1,5"));
        QCOMPARE(s.params.InitBytes.Byte3, QStringLiteral("EF"));

        // A save that cannot reach the disk says so and leaves the file alone.
        FileFaults::SetInjectorForTests(
            [](FileFaults::Step step) { return step == FileFaults::Step::Sync ? ENOSPC : 0; });
        // The defaults differ from the handmade text, with D2 at 100 instead of 1,5, so a save
        // that reached the file would show in the comparison below.
        const bool saved = SaveLinkParameters(DefaultLinkParameters(), store);
        FileFaults::SetInjectorForTests({});
        QVERIFY(!saved);
        QFile f(store.fileName());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), handMade);
    }

    void linkParameters_data()
    {
        QTest::addColumn<StringMap>("stored");
        QTest::addColumn<QStringList>("bytes");
        QTest::addColumn<QStringList>("delays");
        // In the order D1 to D6.
        const QStringList defaults{"100", "100", "100", "25", "25", "25"};
        QTest::newRow("empty store gives the defaults")
            << StringMap{} << QStringList{"FF", "FF", "EF"} << defaults;
        QTest::newRow("stored bytes are split by position")
            << StringMap{{"Settings/EngineInit", "00FF10"}} << QStringList{"00", "FF", "10"}
            << defaults;
        // Unlike the empty store above, the key is there, so the default bytes do not step in.
        QTest::newRow("a present empty value is used")
            << StringMap{{"Settings/EngineInit", ""}} << QStringList{"", "", ""} << defaults;
        // The third byte is the last two characters, not the fifth and sixth: FFFEF gives FF, FE
        // and EF, with the E used twice.
        QTest::newRow("five digits overlap") << StringMap{{"Settings/EngineInit", "FFFEF"}}
                                             << QStringList{"FF", "FE", "EF"} << defaults;
        // Delays are kept as text and not checked for being numbers, so "abc" comes through. Each
        // missing one gets its own default.
        QTest::newRow("stored delays are taken unchanged")
            << StringMap{{"Settings/D1", "5"}, {"Settings/D6", "abc"}}
            << QStringList{"FF", "FF", "EF"} << QStringList{"5", "100", "100", "25", "25", "abc"};
    }
    void linkParameters()
    {
        QFETCH(StringMap, stored);
        QFETCH(QStringList, bytes);
        QFETCH(QStringList, delays);
        test::MemorySettingsStore store;
        // Keys here are group and name joined by a slash, the same pair the file store is asked
        // for as two arguments.
        store.values = stored;
        AppState s;
        LoadLinkParameters(s.params, store);
        // The outer parentheses are needed: without them the macro would take the commas inside
        // the braces as its own.
        QCOMPARE((QStringList{s.params.InitBytes.Byte1, s.params.InitBytes.Byte2,
                              s.params.InitBytes.Byte3}),
                 bytes);
        QCOMPARE((QStringList{s.params.D1, s.params.D2, s.params.D3, s.params.D4, s.params.D5,
                              s.params.D6}),
                 delays);
        QCOMPARE(store.values, stored); // loading writes nothing
    }

    void linkParametersRoundTripThroughTheUserStore()
    {
        const QTemporaryDir &dir = m_config;
        {
            // This store is gone before the second one is made, so no object is shared between
            // saving and loading.
            QSettingsStore store;
            QCOMPARE(store.fileName(), dir.filePath("VortanaNissanCarPc.conf"));
            AppState s;
            // The values checked after loading differ from the defaults, 10 against EF and 60
            // against 25, so a save that was lost cannot pass as a good one.
            s.params.InitBytes = {"00", "FF", "10"};
            s.params.D1 = "10", s.params.D2 = "20", s.params.D3 = "30", s.params.D4 = "40",
            s.params.D5 = "50", s.params.D6 = "60";
            SaveLinkParameters(s.params, store);
        }
        QSettingsStore again;
        AppState loaded;
        LoadLinkParameters(loaded.params, again);
        QCOMPARE(loaded.params.InitBytes.Byte3, QStringLiteral("10"));
        QCOMPARE(loaded.params.D6, QStringLiteral("60"));
        QFile f(dir.filePath("VortanaNissanCarPc.conf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Looks at the raw text as well, because a store that wrote and read a wrong key would
        // still agree with itself. The three bytes are saved joined under one key.
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("[Settings]"));
        QVERIFY(text.contains("EngineInit=00FF10"));
    }
};

QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
