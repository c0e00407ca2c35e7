/*
 * Drives the main menu through mouse clicks on real widgets and checks what follows in the
 * application state, on a fake serial link, in the ini file and in the recorded messages. Each
 * test builds its own ScreenRig, puts stored settings in place and then opens the screen, because
 * Load already reads the settings and opens the port. Most tests own the screen directly through
 * openMainMenu, while two go through ScreenFlow to check which screen follows and when the program
 * ends. Saves are observed or made to fail through a shared injector in FileFaults, which must be
 * removed again before the next test.
 */
#include "FullDisk.h"
#include "SafeFile.h"
#include "ScreenFlow.h"
#include "ScreenRig.h"
#include "frmAbout.h"
#include "frmMain.h"

#include "BarGauge.h"
#include "ImageBox.h"
#include "SkinLabel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using namespace vortana;
using namespace vortana::screens;
using namespace vortana::test;
using screens::frmMain;

namespace {

// The tests expect one such byte on the link per opening of a port, so the length of the recorded
// bytes doubles as a count of openings.
constexpr quint8 kStop = 0x30;
// Stands for a key that is not written at all, which differs from a key written with an empty
// value as in the "empty port" row.
const QString kAbsent = QStringLiteral("<absent>");

// The main menu as the flow would show it, owned by the test.
std::unique_ptr<frmMain> openMainMenu(ScreenRig &rig)
{
    // The screen is given rig.app by the caller, so the tests declare the rig before the screen
    // and the screen is destroyed first.
    auto screen = std::make_unique<frmMain>(rig.app, rig.services(), frmMain::Hooks{});
    // The unique_ptr owns the screen. If Qt deleted it on close, the pointer would dangle, and
    // tests that look at the screen after closing it would read freed memory.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->Load();
    screen->show();
    return screen;
}

// An unreadable file and an empty one both give an empty array. The callers compare with non-empty
// content, so either case fails their check.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compared byte for byte after a save, so line endings, blank lines and key order all count. "Com
// Port=1" and "TypeUnits=1" occur once each, which lets a test build the expected file with a
// plain replace.
const QByteArray kLocalIni = "[Skins]\r\nUseSkins=False\r\nSkinScheme=Night\r\n"
                             "Form Resolution=500x300\r\n\r\n[frmMain]\r\nCom Port=1\r\n"
                             "TypeUnits=1\r\n\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\n";

// Counts the steps of every save, failing the one asked for.
struct SaveSteps
{
    // Steps in the order they happened, including the one that was made to fail.
    QList<FileFaults::Step> seen;
    // The installed lambda keeps this object's address, so the object must not be copied or moved
    // while it is alive, and two of them must not overlap.
    explicit SaveSteps(std::optional<FileFaults::Step> failing = std::nullopt)
    {
        FileFaults::SetInjectorForTests([this, failing](FileFaults::Step step) {
            seen.append(step);
            // An empty optional equals no step, so by default the answer is always 0 and the
            // object merely records. With Sync given, that step gets ENOSPC and the others still
            // get 0.
            return failing == step ? ENOSPC : 0;
        });
    }
    // Without this the injector would go on writing to a destroyed object during later saves.
    ~SaveSteps() { FileFaults::SetInjectorForTests({}); }
};

// Tells whether a box shows the mark by comparing pixels with the picture in imgSkins(8). Two null
// images also compare equal, so the checks that other boxes are unmarked matter as much as those
// for the marked one.
bool markedOn(const ui::Screen &screen, ui::ImageBox *mark)
{
    return mark->picture().toImage() == screen.imgSkins(8)->picture().toImage();
}

} // namespace

// Qt Test runs the private slots in turn, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no fields, so nothing carries over between tests through
// it.
class TestMainScreen : public QObject
{
    Q_OBJECT

private slots:
    void loadRestoresTheStoredChoices_data();
    void loadRestoresTheStoredChoices();
    void noLocalIniGivesPortOneAndMetricAndWritesNothing();
    void choicesOutliveALoadWithoutACompleteLayoutPass();
    void portChoiceMovesTheChannel();
    void exitIsRefusedWhileConnecting();
    void connectSaysWhyThePortWillNotOpen_data();
    void connectSaysWhyThePortWillNotOpen();
    void closingStoresTheChoices();
    void exitStoresPortAndUnitsInOneReplacement();
    void exitSaveThatFailsIsSaid_data();
    void exitSaveThatFailsIsSaid();
    void exitEndsTheProgramOnlyFromTheMainMenu();
    void oneVersionInTheTitleAndTheAboutDialog();
    void placeholdersShowTheMessageDialog();
    void skinsHandsOverToTheColourScreen();
};

// The first two columns are the stored text and the other four are what the load must make of it.
// A port outside 1 to 4 or without a usable number becomes 1, and units other than "2" become
// metric.
void TestMainScreen::loadRestoresTheStoredChoices_data()
{
    QTest::addColumn<QString>("comPort");
    QTest::addColumn<QString>("typeUnits");
    // The values in a row must follow the order and types of the columns: port is an int, while
    // the quoted values become QString.
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("temperature");

    QTest::newRow("port 3 English") << "3"
                                    << "2" << 3 << "2"
                                    << "MPH"
                                    << "F";
    QTest::newRow("port 7 is COM 1") << "7"
                                     << "1" << 1 << "1"
                                     << "KPH"
                                     << "C";
    QTest::newRow("empty port is COM 1") << ""
                                         << "1" << 1 << "1"
                                         << "KPH"
                                         << "C";
    QTest::newRow("abc is COM 1") << "abc"
                                  << "1" << 1 << "1"
                                  << "KPH"
                                  << "C";
    QTest::newRow("2.0 counts as 2") << "2.0"
                                     << "1" << 2 << "1"
                                     << "KPH"
                                     << "C";
    // A fraction that is not zero rejects the whole value, whereas 2.0 above is accepted as 2.
    QTest::newRow("2.5 is COM 1") << "2.5"
                                  << "1" << 1 << "1"
                                  << "KPH"
                                  << "C";
    // Leading digits are enough here; "abc" above has none and falls back to 1.
    QTest::newRow("3abc counts as 3") << "3abc"
                                      << "1" << 3 << "1"
                                      << "KPH"
                                      << "C";
    QTest::newRow("units 3 are metric") << "4"
                                        << "3" << 4 << "1"
                                        << "KPH"
                                        << "C";
    QTest::newRow("units absent are metric") << "1" << kAbsent << 1 << "1"
                                             << "KPH"
                                             << "C";
}

void TestMainScreen::loadRestoresTheStoredChoices()
{
    QFETCH(QString, comPort);
    QFETCH(QString, typeUnits);
    QFETCH(int, port);
    QFETCH(QString, units);
    QFETCH(QString, speed);
    QFETCH(QString, temperature);

    ScreenRig rig;
    // The skin supplies a layout, which the count of two openings further down depends on. Without
    // it the same load opens the port once.
    QVERIFY(rig.useSkin(QStringLiteral("Night"), QStringLiteral("500x300")));
    rig.setLocal(QStringLiteral("frmMain"), QStringLiteral("Com Port"), comPort);
    if (typeUnits != kAbsent)
        rig.setLocal(QStringLiteral("frmMain"), QStringLiteral("TypeUnits"), typeUnits);

    auto screen = openMainMenu(rig);
    const AppState &s = rig.app.state;
    QCOMPARE(s.choices.ComPort, port);
    QCOMPARE(s.choices.TypeUnits, units);
    QCOMPARE(s.choices.SpeedUnit, speed);
    QCOMPARE(s.choices.TemperatureUnit, temperature);
    // Ports count from 1 and boxes from 0, so port 3 must mark imgSelected(2) and leave 0, 1 and 3
    // unmarked.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(markedOn(*screen, screen->imgSelected(i)), i == port - 1);
    QCOMPARE(markedOn(*screen, screen->imgUnits(0)), units == QLatin1String("1"));
    QCOMPARE(markedOn(*screen, screen->imgUnits(1)), units == QLatin1String("2"));

    // Both layout passes complete, so the port is opened and stopped twice.
    FakeSerialLink *link = rig.links.value(0);
    // value(0) gives a null pointer when no link was created, so this stops the test before the
    // pointer is used.
    QVERIFY(link);
    QVERIFY(link->isOpen());
    QCOMPARE(link->portNumber(), port);
    QCOMPARE(link->openCount(), 2);
    QCOMPARE(link->written(), QByteArray(2, char(kStop)));
}

void TestMainScreen::noLocalIniGivesPortOneAndMetricAndWritesNothing()
{
    ScreenRig rig;
    auto screen = openMainMenu(rig);
    QCOMPARE(rig.app.state.choices.ComPort, 1);
    QCOMPARE(rig.app.state.choices.TypeUnits, QStringLiteral("1"));
    QCOMPARE(rig.app.state.choices.SpeedUnit, QStringLiteral("KPH"));
    QVERIFY(rig.links.value(0)->isOpen());
    // One opening, hence one stop byte: no skin is set in this test.
    QCOMPARE(rig.links.value(0)->written(), QByteArray(1, char(kStop)));

    ClickButton(*screen, 3);
    QVERIFY(!screen->isVisible());
    // Leaving the menu must not create an ini file where there was none. Tests that start with a
    // file expect the choices to be stored in it.
    QVERIFY(!QFile::exists(rig.localIni()));
}

void TestMainScreen::choicesOutliveALoadWithoutACompleteLayoutPass()
{
    // Skins off: no layout file, so neither pass reaches its restore steps.
    ScreenRig rig;
    rig.setLocal(QStringLiteral("frmMain"), QStringLiteral("Com Port"), QStringLiteral("3"));
    rig.setLocal(QStringLiteral("frmMain"), QStringLiteral("TypeUnits"), QStringLiteral("2"));

    auto screen = openMainMenu(rig);
    QCOMPARE(rig.app.state.choices.ComPort, 3);
    QCOMPARE(rig.app.state.choices.SpeedUnit, QStringLiteral("MPH"));
    QCOMPARE(rig.links.value(0)->portNumber(), 3);
    QCOMPARE(rig.links.value(0)->openCount(), 1);
    QVERIFY(markedOn(*screen, screen->imgSelected(2)));

    // Exit writes back what is in the state. Had the load left the defaults there, this save would
    // replace the stored 3 and 2 with 1 and 1.
    ClickButton(*screen, 3);
    QCOMPARE(rig.local(QStringLiteral("frmMain"), QStringLiteral("Com Port")), QStringLiteral("3"));
    QCOMPARE(rig.local(QStringLiteral("frmMain"), QStringLiteral("TypeUnits")),
             QStringLiteral("2"));
}

void TestMainScreen::portChoiceMovesTheChannel()
{
    ScreenRig rig;
    auto screen = openMainMenu(rig);
    FakeSerialLink *link = rig.links.value(0);
    QCOMPARE(link->portNumber(), 1);
    // The load has already written to the link, so its bytes are counted here and cut off with
    // mid() to leave those caused by the click.
    const int before = link->written().size();

    QTest::mouseClick(screen->lblPort(1), Qt::LeftButton);
    QCOMPARE(rig.app.state.choices.ComPort, 2);
    QCOMPARE(link->portNumber(), 2);
    QVERIFY(link->isOpen());
    QCOMPARE(link->written().mid(before), QByteArray(1, char(kStop)));
    QVERIFY(markedOn(*screen, screen->imgSelected(1)));
    QVERIFY(!markedOn(*screen, screen->imgSelected(0)));

    // A port that cannot be opened still becomes the choice.
    link->setOpenResult(false);
    // The box beside a port takes clicks just as its label does. Index 3 is port 4, and the link
    // must end up closed instead of staying on port 2.
    QTest::mouseClick(screen->imgSelected(3), Qt::LeftButton);
    QCOMPARE(rig.app.state.choices.ComPort, 4);
    QVERIFY(!link->isOpen());
    QVERIFY(markedOn(*screen, screen->imgSelected(3)));

    QTest::mouseClick(screen->lblEnglish(), Qt::LeftButton);
    QCOMPARE(rig.app.state.choices.TypeUnits, QStringLiteral("2"));
    QCOMPARE(rig.app.state.choices.TemperatureUnit, QStringLiteral("F"));
    // The label chose English above; the box of the metric choice must switch all unit fields
    // back.
    QTest::mouseClick(screen->imgUnits(0), Qt::LeftButton);
    QCOMPARE(rig.app.state.choices.SpeedUnit, QStringLiteral("KPH"));
}

void TestMainScreen::exitIsRefusedWhileConnecting()
{
    ScreenRig rig;
    auto screen = openMainMenu(rig);

    // The unit stays silent: the attempt fails and the timer reports it later.
    // No events run meanwhile, yet the gauge is painted at every step.
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    // The filter goes in after the window is exposed, since Qt paints no widget that is not on
    // screen.
    PaintCounter counter;
    screen->ProgressGauge()->installEventFilter(&counter);
    ClickButton(*screen, 0);
    // Paints from update() would wait for the event loop and be merged, so three paints by the
    // time the click returns mean the gauge is repainted at once. The check is a lower bound
    // because the exact number may vary.
    QVERIFY(counter.paints >= 3);
    // The gauge already reports failure, but Connecting stays set until the timer fires. In that
    // interval both the exit button and close() must be refused.
    QVERIFY(rig.app.state.link.Connecting);
    QCOMPARE(screen->ProgressGauge()->Text(), QStringLiteral("INITIALIZING FAILED"));
    ClickButton(*screen, 3);
    QVERIFY(screen->isVisible());
    QVERIFY(screen->close() == false);

    // The macro runs the event loop while it waits, which is what lets the timer fire, clear
    // Connecting and restore the gauge text.
    QTRY_COMPARE_WITH_TIMEOUT(rig.messages, QStringList{QStringLiteral("INITIALIZE FAILED")},
                              10000);
    QVERIFY(!rig.app.state.link.Connecting);
    QCOMPARE(screen->ProgressGauge()->Text(), QStringLiteral("VORTANA"));

    ClickButton(*screen, 3);
    QVERIFY(!screen->isVisible());
}

void TestMainScreen::connectSaysWhyThePortWillNotOpen_data()
{
    QTest::addColumn<bool>("missing"); // else there, but not to be opened by this user
    QTest::addColumn<QString>("reasonHas");
    QTest::newRow("a missing device") << true << "does not exist";
    QTest::newRow("a device without permission") << false << "permission denied";
}

void TestMainScreen::connectSaysWhyThePortWillNotOpen()
{
    QFETCH(bool, missing);
    QFETCH(QString, reasonHas);
    ScreenRig rig;
    const QString device = rig.home.path() + QStringLiteral("/ttyVORTANA0");
    if (!missing) {
        // Root opens anything; the program run as another user covers it there.
        if (::geteuid() == 0)
            QSKIP("root ignores permissions (tests/e2e runs the program as another user)");
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Empty permissions make the file exist but refuse to open, so the failure differs from
        // that of a missing device.
        QVERIFY(file.setPermissions({}));
    }
    // Must be set before the menu opens, because loading already selects a port.
    rig.realDevice = device;
    auto screen = openMainMenu(rig);
    QVERIFY(rig.home.read("ErrorLog.Txt").isEmpty()); // choosing the port says nothing

    ClickButton(*screen, 0);
    const QString log = QString::fromLocal8Bit(rig.home.read("ErrorLog.Txt"));
    QVERIFY2(log.startsWith(QStringLiteral("frmMainConnect: COM 1 would not open: ")),
             qPrintable(log));
    QVERIFY2(log.contains(device) && log.contains(reasonHas), qPrintable(log));
    // One line end means one entry: the failed opening during the load is not logged, and the
    // connect attempt is logged once.
    QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
    // The dialog says what it always said.
    QTRY_COMPARE_WITH_TIMEOUT(rig.messages, QStringList{QStringLiteral("INITIALIZE FAILED")},
                              10000);
}

void TestMainScreen::closingStoresTheChoices()
{
    ScreenRig rig;
    rig.setLocal(QStringLiteral("frmMain"), QStringLiteral("Com Port"), QStringLiteral("1"));
    auto screen = openMainMenu(rig);
    QTest::mouseClick(screen->lblPort(1), Qt::LeftButton);
    QTest::mouseClick(screen->lblEnglish(), Qt::LeftButton);
    // Closing the window must save the choices and close the port, just as the exit button does.
    QVERIFY(screen->close());
    QCOMPARE(rig.local(QStringLiteral("frmMain"), QStringLiteral("Com Port")), QStringLiteral("2"));
    QCOMPARE(rig.local(QStringLiteral("frmMain"), QStringLiteral("TypeUnits")),
             QStringLiteral("2"));
    QVERIFY(!rig.links.value(0)->isOpen());

    // A port outside 1 to 4 is stored as 1.
    rig.app.state.choices.ComPort = 9;
    // Called on a closed screen, which works because openMainMenu turned off deletion on close.
    screen->SaveINISettings();
    QCOMPARE(rig.local(QStringLiteral("frmMain"), QStringLiteral("Com Port")), QStringLiteral("1"));
}

void TestMainScreen::exitStoresPortAndUnitsInOneReplacement()
{
    ScreenRig rig;
    {
        // The inner block closes the file, so its bytes are flushed before the screen loads it.
        QFile f(rig.localIni());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kLocalIni);
    }
    rig.app.state.skin.LocalIniPath = rig.localIni();
    auto screen = openMainMenu(rig);
    QTest::mouseClick(screen->lblPort(2), Qt::LeftButton);
    QTest::mouseClick(screen->lblEnglish(), Qt::LeftButton);
    // Created after the clicks and just before exit, so the steps recorded belong to the save made
    // on leaving.
    SaveSteps steps;
    ClickButton(*screen, 3);
    // Both changed values must reach the disk with a single rename, so no reader finds the new
    // port beside the old units. A save per value would give 2.
    QCOMPARE(steps.seen.count(FileFaults::Step::Rename), 1);
    // Beyond the two edited values the file must keep every byte, including the sections the main
    // menu does not edit.
    QCOMPARE(fileBytes(rig.localIni()), QByteArray(kLocalIni)
                                            .replace("Com Port=1", "Com Port=3")
                                            .replace("TypeUnits=1", "TypeUnits=2"));
    QVERIFY(rig.messages.isEmpty());
}

void TestMainScreen::exitSaveThatFailsIsSaid_data()
{
    QTest::addColumn<bool>("realDisk");
    QTest::newRow("the disk refuses the sync") << false;
    QTest::newRow("a full file system") << true;
}

// Runs the same failed save in two ways, by an injected error at the sync and on a file system
// that is really full. Either way the menu closes, the old file stays whole and the user is told.
void TestMainScreen::exitSaveThatFailsIsSaid()
{
    QFETCH(bool, realDisk);
    ScreenRig rig;
    FullDisk disk;
    if (realDisk) {
        if (!disk.mounted())
            QSKIP(disk.reason());
        // Home moves to the small disk before the ini path is built from it, so the file and its
        // replacement land there.
        rig.app.home = disk.path();
    }
    const QString ini = QDir(rig.app.home).filePath(QStringLiteral("Local.Ini"));
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kLocalIni);
    }
    rig.app.state.skin.LocalIniPath = ini;
    auto screen = openMainMenu(rig);
    QTest::mouseClick(screen->lblPort(1), Qt::LeftButton);
    {
        // The optional builds the injector in place and only for the row that needs it. The block
        // ends right after the click, so the checks below run without it.
        std::optional<SaveSteps> failing;
        // Filled this late because the ini file had to be written to the same disk first.
        if (realDisk)
            QVERIFY(disk.fill());
        else
            failing.emplace(FileFaults::Step::Sync);
        ClickButton(*screen, 3);
    }
    QVERIFY(!screen->isVisible());
    // The click chose port 2, yet the file must still say 1: a failed save leaves the previous
    // content untouched, not a part of the new one.
    QCOMPARE(fileBytes(ini), kLocalIni);
    QCOMPARE(rig.messages, QStringList{QStringLiteral("NOT SAVED: Local.Ini")});
    QCOMPARE(rig.app.state.choices.ComPort, 2); // the running choice stays
}

void TestMainScreen::oneVersionInTheTitleAndTheAboutDialog()
{
    ScreenRig rig;
    auto screen = openMainMenu(rig);
    // The title and the about dialog must name the same version, so a version change has to update
    // both expectations.
    QCOMPARE(screen->controlAs<ui::SkinLabel>(QStringLiteral("lblCaption"))->text(),
             QStringLiteral("MAIN MENU (VER 0.24)"));
    QCOMPARE(frmAbout::InformationLines()[0], QStringLiteral("VERSION 0.24"));
}

void TestMainScreen::exitEndsTheProgramOnlyFromTheMainMenu()
{
    ScreenRig rig;
    screens::ScreenFlow flow(rig.app, rig.services());
    QSignalSpy finished(&flow, &screens::ScreenFlow::finished);

    // A QPointer turns null when its widget is deleted, which allows the check at the end that
    // closed screens are really gone.
    QPointer<frmMain> first = flow.showMainMenu();
    // Set by hand to stand for a successful connection; closing the data menu must clear it again.
    rig.app.state.link.LinkActive = true;
    QPointer<screens::frmMenu> menu = flow.showDataMenu();
    ClickButton(*first, 3); // the data menu is still open
    QVERIFY(!first->isVisible());
    // The main menu was closed by its exit button, but the program must go on while another screen
    // is open.
    QCOMPARE(finished.count(), 0);

    QTest::mouseClick(menu->control(QStringLiteral("lblButtons"), 3), Qt::LeftButton);
    QVERIFY(!rig.app.state.link.LinkActive);
    QPointer<frmMain> second = flow.mainMenu();
    // Leaving the data menu brings up a new main menu object; the one closed earlier is not shown
    // again.
    QVERIFY(second && second != first && second->isVisible());
    QCOMPARE(finished.count(), 0);
    ClickButton(*second, 3);
    QCOMPARE(finished.count(), 1);

    // Closed screens go away once their handlers have returned.
    QTRY_VERIFY(!first && !menu && !second);
}

void TestMainScreen::placeholdersShowTheMessageDialog()
{
    ScreenRig rig;
    auto screen = openMainMenu(rig);
    ClickButton(*screen, 4);
    QTest::mouseClick(screen->control(QStringLiteral("imgButtons"), 4), Qt::LeftButton);
    ClickButton(*screen, 5);
    // Button 4 was clicked once by its label and once by its image, giving two messages. Button 5
    // opens the about dialog and adds none.
    QCOMPARE(rig.messages, QStringList(2, QStringLiteral("NOT IMPLEMENTED AT THIS TIME")));
    QCOMPARE(rig.aboutShown, 1);
    QVERIFY(screen->isVisible());
}

void TestMainScreen::skinsHandsOverToTheColourScreen()
{
    ScreenRig rig;
    QVERIFY(rig.useSkin(QStringLiteral("Night"), QStringLiteral("500x300")));
    rig.setLocal(QStringLiteral("Skins"), QStringLiteral("UseSkins"), QStringLiteral("True"));
    screens::ScreenFlow flow(rig.app, rig.services());
    QSignalSpy finished(&flow, &screens::ScreenFlow::finished);
    QPointer<frmMain> first = flow.showMainMenu();

    ClickButton(*first, 2);
    QVERIFY(!first->isVisible());
    // No main menu is visible at this point, yet handing over to another screen must not count as
    // the end of the program.
    QCOMPARE(finished.count(), 0);
    ui::Screen *colours = nullptr;
    // The colour screen is found among the top-level widgets. The visibility test matters, because
    // the hidden main menu is a ui::Screen too and may not be deleted yet.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<ui::Screen *>(w))
            colours = qobject_cast<ui::Screen *>(w);
    }
    QVERIFY(colours);
    QVERIFY(colours->close());
    // Waits for a different, visible main menu, since the return from the colour screen may need
    // the event loop to run.
    QTRY_VERIFY(flow.mainMenu() && flow.mainMenu() != first && flow.mainMenu()->isVisible());
    ClickButton(*flow.mainMenu(), 3);
    QCOMPARE(finished.count(), 1);
}

// Supplies main() with a QApplication, which widgets need. The .moc include follows because the
// class with Q_OBJECT is defined in a source file and its meta-object code must be compiled here.
QTEST_MAIN(TestMainScreen)
#include "tst_main.moc"
