// Every screen opened at the resolution of the display it is shown on lies wholly
// inside that display, with and without the full-screen backdrop, in both default
// schemes. The display is Qt's offscreen one, given the size of a car's screen
// through VORTANA_TEST_DISPLAY (800x480 or 500x300); CTest runs the suite once
// for each. The screens are opened the way a driver opens them where that matters
// (DTC and DATA 2 on the data menu).
#include "ScreenRig.h"

#include "Backdrop.h"
#include "ColorsScreen.h"
#include "frmAbout.h"
#include "frmAdvance.h"
#include "frmCodes.h"
#include "frmColors.h"
#include "frmEngine.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmMessageBox.h"
#include "frmQuestion.h"
#include "frmReview.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vortana;
using namespace vortana::test;
using namespace vortana::screens;

namespace {

// The one source of the size: main() builds the display from it, layOutHome() picks the skin by it
// and the tests compare against it, so the three can't disagree. Unset and empty both give
// 800x480.
QString displaySize()
{
    const QString size = qEnvironmentVariable("VORTANA_TEST_DISPLAY");
    return size.isEmpty() ? QStringLiteral("800x480") : size;
}

// A home with the shipped skins and Local.Ini (the codes and the review on) at
// the display's resolution, one drive log for the review to list.
bool layOutHome(ScreenRig &rig, const QString &scheme)
{
    // The order matters: useSkin() runs only once the shipped files are written, and a failure of
    // either ends the row at the caller's QVERIFY.
    if (!rig.home.writeShipped(assets::HomePart::Skins | assets::HomePart::LocalIni) ||
        !rig.useSkin(scheme, displaySize()))
        return false;
    rig.app.state.skin.LocalIniPath = rig.localIni();
    rig.app.state.choices.ComPort = 1;
    rig.app.state.link.LinkActive = true;
    QDir().mkpath(rig.home.path(QStringLiteral("Logs")));
    QFile log(rig.home.path(QStringLiteral("Logs/2026-12-31_09-50-12.csv")));
    // write() gives -1 on failure, so the result is true only if the log has content. The file
    // closes as the function returns, before any screen is opened to list it. A failed mkpath()
    // shows up here as a failed open.
    return log.open(QIODevice::WriteOnly) &&
           log.write("# vortana drive log, started 2026-12-31 08:50:12 UTC\n"
                     "seconds,RPM [rpm],COOLANT [C],events\n0.022,750,85,\n60.0,900,86,\n") > 0;
}

using Opener = std::function<ui::Screen *(ScreenRig &, frmMenu &)>;

// An opener gets a menu that is already loaded and shown, and returns the visible screen to
// measure. Null means the screen did not open, which fails the row.
struct Row
{
    const char *name;
    Opener open;
};

// Returns the menu so that the caller can ask it for the new screen in the same expression.
// Nothing waits for events in between, so the screen has to exist by the time the click returns.
frmMenu *openedFromMenu(frmMenu &menu, int button)
{
    ClickButton(menu, button);
    return &menu;
}

// The test data refers to these entries by index. Each entry becomes four rows: two schemes,
// windowed and full-screen.
const Row kScreens[] = {
    {"main menu",
     [](ScreenRig &rig, frmMenu &) -> ui::Screen * {
         auto *screen = new frmMain(rig.app, rig.services(), {});
         screen->Load();
         screen->show();
         return screen;
     }},
    {"data menu", [](ScreenRig &, frmMenu &menu) -> ui::Screen * { return &menu; }},
    {"engine data (DATA 1)",
     [](ScreenRig &, frmMenu &menu) -> ui::Screen * {
         return openedFromMenu(menu, 0)->engineScreen();
     }},
    {"drive review (DATA 2)",
     [](ScreenRig &, frmMenu &menu) -> ui::Screen * {
         return openedFromMenu(menu, 1)->reviewScreen();
     }},
    {"a drive played (DATA 2, PLAY)",
     [](ScreenRig &, frmMenu &menu) -> ui::Screen * {
         frmReview *review = openedFromMenu(menu, 1)->reviewScreen();
         // A review that did not open fails its row here instead of crashing the whole run at the
         // click below.
         if (!review)
             return nullptr;
         // Button 0 is PLAY. No drive is tapped first: the home's only log is the one to be
         // played.
         ClickButton(*review, 0);
         return review->playing();
     }},
    {"fault codes (DTC)",
     [](ScreenRig &, frmMenu &menu) -> ui::Screen * {
         return openedFromMenu(menu, 2)->codesScreen();
     }},
    {"the erase question (DTC, ERASE)",
     [](ScreenRig &rig, frmMenu &menu) -> ui::Screen * {
         frmCodes *codes = openedFromMenu(menu, 2)->codesScreen();
         if (!codes)
             return nullptr;
         // Built directly with the codes screen's own question, so no ERASE click is needed.
         auto *question = new screens::frmQuestion(rig.app, frmCodes::eraseQuestion(), *codes);
         question->show();
         return question;
     }},
    {"advanced settings",
     [](ScreenRig &rig, frmMenu &) -> ui::Screen * {
         auto *screen = new frmAdvance(rig.app);
         screen->Load();
         screen->show();
         return screen;
     }},
    {"colour settings",
     [](ScreenRig &rig, frmMenu &) -> ui::Screen * {
         // Callbacks that do nothing, so the colours screen can't open a menu or a message of its
         // own during the measurement.
         screens::ColorsServices services;
         services.showMainMenu = [] {};
         services.showMessage = [](const QString &, QWidget *) {};
         return screens::ShowColorsScreen(rig.app, std::move(services));
     }},
    {"message dialog",
     [](ScreenRig &rig, frmMenu &) -> ui::Screen * {
         auto *box = new screens::frmMessageBox(rig.app);
         box->setMessage(QStringLiteral("NOT IMPLEMENTED AT THIS TIME"));
         box->show();
         return box;
     }},
    {"about dialog",
     [](ScreenRig &rig, frmMenu &) -> ui::Screen * {
         auto *about = new screens::frmAbout(rig.app);
         about->show();
         return about;
     }},
};

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    // The backdrop switch is static and outlives a row. Qt Test calls this after each row, failed
    // ones too, so a full-screen row can't change the windowed one that follows.
    void cleanup() { ui::Backdrop::Enable(false); }
    void theDisplayIsTheCarsSize();
    void everyScreenLiesWhollyOnTheDisplay_data();
    void everyScreenLiesWhollyOnTheDisplay();
};

void TestPlacement::theDisplayIsTheCarsSize()
{
    // Shows that the platform plugin took the configuration from main(); on a display of another
    // size the placement rows would prove nothing about the car's.
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), displaySize());
}

void TestPlacement::everyScreenLiesWhollyOnTheDisplay_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("fullscreen");
    // An index into kScreens, since a row's opener is a std::function and not plain test data.
    QTest::addColumn<int>("screen");
    for (const char *scheme : {"Night", "Day"}) {
        for (const bool fullscreen : {false, true}) {
            for (int i = 0; i < int(std::size(kScreens)); ++i)
                QTest::addRow("%s, %s, %s", scheme, fullscreen ? "--fullscreen" : "windowed",
                              kScreens[i].name)
                    << QString::fromLatin1(scheme) << fullscreen << i;
        }
    }
}

void TestPlacement::everyScreenLiesWhollyOnTheDisplay()
{
    QFETCH(QString, scheme);
    QFETCH(bool, fullscreen);
    QFETCH(int, screen);
    ScreenRig rig;
    QVERIFY(layOutHome(rig, scheme));
    // Set before the menu is made, so that every screen of the row, the menu included, is shown
    // under the same setting.
    ui::Backdrop::Enable(fullscreen);
    frmMenu menu(rig.app, rig.services(), {});
    // The menu lives on the stack, so a close must not delete it.
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.Load();
    menu.show();

    // Guarded, because a screen may delete itself; the pointer then turns null and the next check
    // fails cleanly. In the data menu's row this is the menu itself.
    QPointer<ui::Screen> shown = kScreens[screen].open(rig, menu);
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    // The frame counts too, not just the contents. Edges may touch: 800x480 at 0,0 fits an 800x480
    // display, while the same size at 1,0 does not.
    const QRect where = shown->frameGeometry();
    QVERIFY2(display.contains(where), qPrintable(QStringLiteral("%1,%2 %3x%4 on a %5x%6 display")
                                                     .arg(where.x())
                                                     .arg(where.y())
                                                     .arg(where.width())
                                                     .arg(where.height())
                                                     .arg(display.width())
                                                     .arg(display.height())));
    // A screen of the display's own resolution is as large as the design says: a
    // screen left at the small size would lie inside too, and be no better.
    if (shown != &menu && shown->width() > 320)
        QCOMPARE(shown->width() > 500, displaySize() == QLatin1String("800x480"));
    // Deleting one screen may take another with it, so the list is collected first and holds
    // guarded pointers: one already gone is null, and deleting null does nothing. The menu is left
    // out because it is on the stack. The others go here, before the rig they were built on.
    QList<QPointer<ui::Screen>> opened;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *other = qobject_cast<ui::Screen *>(w); other && other != &menu)
            opened << other;
    }
    for (const QPointer<ui::Screen> &other : opened)
        delete other.data();
}

// The display must have the car's size before the application starts.
int main(int argc, char **argv)
{
    // Declared before the application, so the directory and the configuration in it last until the
    // application is gone.
    QTemporaryDir dir;
    const QStringList size = displaySize().split(QLatin1Char('x'));
    QFile config(dir.filePath(QStringLiteral("display.json")));
    // "800x480" splits into "800" and "480". A size without exactly two parts, or a file that
    // can't be written, ends the run with 1 before any test.
    if (size.size() != 2 || !config.open(QIODevice::WriteOnly) ||
        config.write(QStringLiteral("{\"screens\":[{\"name\":\"car\",\"x\":0,\"y\":0,"
                                    "\"width\":%1,\"height\":%2,\"logicalDpi\":96}]}")
                         .arg(size[0], size[1])
                         .toUtf8()) <= 0)
        return 1;
    // Closing flushes the text to disk; the plugin opens the file by its name and would otherwise
    // find it incomplete.
    config.close();
    // Replaces any platform set in the environment. QApplication loads the plugin in its
    // constructor, so a later change would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placement.moc"
