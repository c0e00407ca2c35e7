/*
 * Runs StartUp on temporary home folders and checks the skin settings it leaves in the AppContext,
 * the messages it shows and the two callbacks it runs. The context has to be given its home folder
 * before StartUp is called, and the tests that look at messages wire in test services whose
 * prompter records them. The table-driven test covers the contents of Local.Ini; the others cover
 * a named pipe in its place and a callback that throws.
 */
#include "AppContext.h"
#include "StartUp.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vortana;

namespace {
// %1 takes the scheme just as Local.Ini spells it, so an empty scheme shows as a pair of quotes
// with nothing between them.
const QString kSkinFolderMessage =
    QStringLiteral("Unable to use the Skin \"%1\". The skin folder doesn't exist. You can go to "
                   "the \"Colors Screen\" and specify another \"Color Scheme\" and \"Skin Scheme\" "
                   "from there.");
}

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    // Rows that end with skins off also expect an empty scheme, even where the file names one.
    // Only a missing file or an unusable scheme brings a message; skins that are simply not turned
    // on bring none.
    void settings_data()
    {
        QTest::addColumn<QByteArray>("localIni"); // "-" : no file at all
        QTest::addColumn<bool>("useSkins");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("message"); // expected text, empty for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("style");

        QTest::newRow("no Local.Ini") << QByteArray("-") << false << ""
                                      << "500x300"
                                      << "Could Not Load Skins or File Not Found"
                                      << "ERROR" << 16;
        QTest::newRow("no Skins section")
            << QByteArray("[frmMain]\r\nCom Port=2\r\n") << false << ""
            << "500x300"
            << ""
            << "" << 0;
        QTest::newRow("TRUE turns skins on")
            << QByteArray("[Skins]\r\nUseSkins=TRUE\r\nSkinScheme=Night\r\n") << true << "Night"
            << "500x300"
            << ""
            << "" << 0;
        QTest::newRow("a number turns skins on")
            << QByteArray("[Skins]\r\nUseSkins=-1\r\nSkinScheme=Night\r\n") << true << "Night"
            << "500x300"
            << ""
            << "" << 0;
        QTest::newRow("nan is no number and leaves skins off")
            << QByteArray("[Skins]\r\nUseSkins=nan\r\nSkinScheme=Night\r\n") << false << ""
            << "500x300"
            << ""
            << "" << 0;
        QTest::newRow("yes leaves skins off without a message")
            << QByteArray("[Skins]\r\nUseSkins=yes\r\nSkinScheme=Night\r\n") << false << ""
            << "500x300"
            << ""
            << "" << 0;
        QTest::newRow("empty scheme")
            << QByteArray("[Skins]\r\nUseSkins=True\r\nSkinScheme=\r\n") << false << ""
            << "500x300" << kSkinFolderMessage.arg("") << "Skin Folder..." << 64;
        QTest::newRow("missing scheme folder")
            << QByteArray("[Skins]\r\nUseSkins=True\r\nSkinScheme=Chrome\r\n") << false << ""
            << "500x300" << kSkinFolderMessage.arg("Chrome") << "Skin Folder..." << 64;
        // Taken from the Skins folder, this path leads back to the Night folder that does exist. A
        // plain test for existence would accept it, so the name itself has to be refused.
        QTest::newRow("scheme outside the skin tree")
            << QByteArray("[Skins]\r\nUseSkins=True\r\nSkinScheme=../Skins/Night\r\n") << false
            << ""
            << "500x300" << kSkinFolderMessage.arg("../Skins/Night") << "Skin Folder..." << 64;
        // The folder on disk is Night, so it must be found without regard to letter case, while
        // the state keeps the spelling of the file.
        QTest::newRow("scheme folder in another letter case")
            << QByteArray("[Skins]\r\nUseSkins=True\r\nSkinScheme=NIGHT\r\n") << true << "NIGHT"
            << "500x300"
            << ""
            << "" << 0;
        // No folder for 1024x600 exists in this home; the text is passed on without being checked
        // against one.
        QTest::newRow("any resolution is taken unchanged")
            << QByteArray("[skins]\r\nform resolution=1024x600\r\n") << false << ""
            << "1024x600"
            << ""
            << "" << 0;
    }
    void settings()
    {
        QFETCH(QByteArray, localIni);
        QFETCH(bool, useSkins);
        QFETCH(QString, scheme);
        QFETCH(QString, resolution);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, style);

        QTemporaryDir home;
        // Night at 500x300 is the only skin in this home, so any other scheme counts as missing.
        QVERIFY(QDir(home.path()).mkpath("Skins/Night/500x300"));
        const QString iniPath = home.filePath("Local.Ini");
        if (localIni != "-") {
            QFile f(iniPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(localIni);
        }
        test::TestServices services;
        AppContext app;
        // Wiring comes before StartUp, so that its messages land in the prompter read below.
        services.wire(app);
        app.home = home.path();
        const auto &prompter = services.prompter;
        QStringList calls;
        // Both callbacks write to one list, so the comparison below checks their order as well:
        // colours first, then the menu.
        StartUp(app,
                {[&](AppContext &) { calls << "colors"; }, [&](AppContext &) { calls << "menu"; }});

        const AppState &s = app.state;
        // The path is set only when the file was found; without one it stays empty.
        QCOMPARE(s.skin.LocalIniPath, localIni == "-" ? QString() : iniPath);
        QCOMPARE(s.skin.UseSkins, useSkins);
        QCOMPARE(s.skin.SkinScheme, scheme);
        // The previous scheme starts equal to the current one, also when both are empty.
        QCOMPARE(s.skin.PreviousSkinScheme, scheme);
        QCOMPARE(s.skin.FormResolution, resolution);
        QCOMPARE(calls, (QStringList{"colors", "menu"}));
        if (message.isEmpty()) {
            QCOMPARE(prompter.shown.size(), 0);
        } else {
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown[0].text, message);
            QCOMPARE(prompter.shown[0].title, title);
            QCOMPARE(prompter.shown[0].style, style);
        }
        // Start-up never writes Local.Ini, nor creates it.
        QCOMPARE(QFileInfo::exists(iniPath), localIni != "-");
        if (localIni != "-") {
            QFile f(iniPath);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The raw bytes are compared, so even a rewrite with the same values but other blanks
            // or breaks would be noticed.
            QCOMPARE(f.readAll(), localIni);
        }
    }

    void aNamedPipeIsAMissingFile()
    {
        QTemporaryDir home;
        const QString iniPath = home.filePath("Local.Ini");
        // The pipe exists under the right name, but opening it to read would wait for a writer, so
        // it must be handled like a missing file: same message, same default resolution.
        QCOMPARE(::mkfifo(QFile::encodeName(iniPath).constData(), 0644), 0);
        test::TestServices services;
        AppContext app;
        services.wire(app);
        app.home = home.path();
        const auto &prompter = services.prompter;
        bool shown = false;
        // The colours callback is left empty here, and start-up must still reach the menu.
        StartUp(app, {{}, [&](AppContext &) { shown = true; }});
        QVERIFY(shown);
        QCOMPARE(app.state.skin.LocalIniPath, QString());
        QCOMPARE(app.state.skin.FormResolution, QStringLiteral("500x300"));
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].text, QStringLiteral("Could Not Load Skins or File Not Found"));
    }

    void aFailingStepDoesNotStopTheNextOne()
    {
        QTemporaryDir home;
        AppContext app;
        app.home = home.path();
        bool shown = false;
        // The exception has to be caught inside StartUp; if it got out, the menu callback would
        // never run and the user would see no window.
        StartUp(app, {[](AppContext &) { throw std::runtime_error("colours broken"); },
                      [&](AppContext &) { shown = true; }});
        QVERIFY(shown);
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
