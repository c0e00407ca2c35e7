#include "ScreenFlow.h"
#include "ScreenRig.h"

#include "ColorsScreen.h"
#include "ControlTags.h"
#include "HomeWriter.h"
#include "ImageBox.h"
#include "PixelPicture.h"
#include "SkinLabel.h"
#include "SkinPaths.h"
#include "StartUp.h"
#include "frmEngine.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>

#include <memory>

using namespace vortana;
using vortana::test::ScreenRig;

namespace {

screens::frmColors *openColors()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<screens::frmColors *>(w); c && c->isVisible())
            return c;
    return nullptr;
}

// Starts the program on a home: Local.Ini read, colours loaded, main menu shown.
std::unique_ptr<screens::ScreenFlow> start(ScreenRig &rig)
{
    auto flow = std::make_unique<screens::ScreenFlow>(rig.app, rig.services());
    StartUp(rig.app, {[](AppContext &app) { SkinsAndColors::LoadColors(app); },
                      [&flow](AppContext &) { flow->showMainMenu(); }});
    return flow;
}

void pressSkins(screens::ScreenFlow &flow)
{
    QVERIFY(flow.mainMenu());
    QTest::mouseClick(flow.mainMenu()->control(QStringLiteral("lblButtons"), 2), Qt::LeftButton, {},
                      QPoint(2, 2));
}

int index(QComboBox *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i) == text)
            return i;
    return -1;
}

// Picks a resolution, then a scheme, on the colour settings screen open now.
void chooseSchemeAt(const QString &resolution, const QString &scheme)
{
    screens::frmColors *screen = openColors();
    QVERIFY(screen);
    auto *resolutions = screen->controlAs<QComboBox>(QStringLiteral("cmbAvailDisplay"));
    const int r = index(resolutions, resolution);
    QVERIFY(r >= 0);
    resolutions->setCurrentIndex(r);
    emit resolutions->activated(r);
    auto *schemes = screen->controlAs<QComboBox>(QStringLiteral("cboSkinSchemes"));
    const int s = index(schemes, scheme);
    QVERIFY(s >= 0);
    schemes->setCurrentIndex(s);
    emit schemes->activated(s);
}

// On the shipped skins, from the start to the main menu shown behind the
// colour settings screen by a first scheme choice (Day at 500x300).
void mainMenuBehindColours(ScreenRig &rig, std::unique_ptr<screens::ScreenFlow> &flow)
{
    QVERIFY(vortana::assets::WriteHome(rig.home.path(), vortana::assets::HomePart::Skins |
                                                            vortana::assets::HomePart::LocalIni));
    flow = start(rig);
    pressSkins(*flow);
    QTRY_VERIFY(!flow->mainMenu());
    chooseSchemeAt("500x300", "Day");
    QTRY_VERIFY(flow->mainMenu() && flow->mainMenu()->isVisible());
}

// Two screens look the same, pixel for pixel. When they do not, both pictures
// are left beside the test for a look.
bool sameLook(QWidget *screen, QWidget *expected, const QString &name)
{
    const QImage shown = screen->grab().toImage();
    const QImage wanted = expected->grab().toImage();
    if (shown == wanted)
        return true;
    const QDir dir(QCoreApplication::applicationDirPath());
    shown.save(dir.filePath(name + QStringLiteral("-shown.png")));
    wanted.save(dir.filePath(name + QStringLiteral("-expected.png")));
    qWarning("%s differs: see %s-shown.png and -expected.png in %s", qPrintable(name),
             qPrintable(name), qPrintable(dir.path()));
    return false;
}

// Deletes the screens a test leaves open before its rig goes: they hold the
// rig's context, and a later test's scheme choice reloads every open screen.
struct ScreensClosedAtEnd
{
    ~ScreensClosedAtEnd()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ui::Screen *>(w))
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

class TestColorsFlow : public QObject
{
    Q_OBJECT

private slots:
    void pickOkThenSchemeAndResolutionSurviveARestart();
    void mainMenuBehindTwoSchemeChoicesIsWhole_data();
    void mainMenuBehindTwoSchemeChoicesIsWhole();
    void schemeChoiceKeepsTheMainMenusChoicesAndPort();
    void screenLaidOutAnewStaysOnTheDisplay_data();
    void screenLaidOutAnewStaysOnTheDisplay();
    void hiddenDataMenuTakesTheSchemeAndColours();
    void skinsBringsTheOneColourScreenForward();
};

void TestColorsFlow::pickOkThenSchemeAndResolutionSurviveARestart()
{
    ScreenRig rig;
    ScreensClosedAtEnd closeScreens;
    QVERIFY(vortana::assets::WriteHome(rig.home.path(), vortana::assets::HomePart::Skins |
                                                            vortana::assets::HomePart::LocalIni));
    auto flow = start(rig);
    QCOMPARE(rig.app.state.skin.SkinScheme, QString("Night"));

    // SKINS: the colour settings screen replaces the main menu.
    pressSkins(*flow);
    screens::frmColors *screen = openColors();
    QVERIFY(screen);
    QTRY_VERIFY(!flow->mainMenu());

    // Pick a label colour off the palette and press OK.
    auto *palette = screen->controlAs<screens::PixelPicture>(QStringLiteral("picColorPalette"));
    QVERIFY(!palette->picture().isNull());
    const QPoint at(palette->width() / 3, palette->height() / 4);
    const QColor picked = palette->picture().pixelColor(at);
    QTest::mouseClick(palette, Qt::LeftButton, {}, at);
    screen->tickTimer1();
    QTest::mouseClick(screen->control(QStringLiteral("lblSave")), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(rig.prompter.shown.isEmpty());

    // The main menu is back, its labels in the colour just saved.
    QTRY_VERIFY(flow->mainMenu() && flow->mainMenu()->isVisible());
    QCOMPARE(ui::ForeColor(flow->mainMenu()->control(QStringLiteral("lblPort1"))).rgb(),
             picked.rgb());

    // SKINS again: the other scheme at the other resolution.
    pressSkins(*flow);
    screen = openColors();
    QVERIFY(screen);
    auto *resolutions = screen->controlAs<QComboBox>(QStringLiteral("cmbAvailDisplay"));
    const int large = index(resolutions, "800x480");
    QVERIFY(large >= 0);
    resolutions->setCurrentIndex(large);
    emit resolutions->activated(large);
    auto *schemes = screen->controlAs<QComboBox>(QStringLiteral("cboSkinSchemes"));
    const int day = index(schemes, "Day");
    QVERIFY(day >= 0);
    schemes->setCurrentIndex(day);
    emit schemes->activated(day);

    screen = openColors();
    QVERIFY(screen);
    QCOMPARE(screen->size(), QSize(800, 480));
    QCOMPARE(rig.local("Skins", "SkinScheme"), QString("Day"));
    QCOMPARE(rig.local("Skins", "Form Resolution"), QString("800x480"));
    QVERIFY(rig.prompter.shown.isEmpty());
    QTest::mouseClick(screen->control(QStringLiteral("lblExit")), Qt::LeftButton, {}, QPoint(2, 2));

    // Every screen afterwards is drawn from Day at 800x480.
    QTRY_VERIFY(flow->mainMenu() && flow->mainMenu()->isVisible());
    screens::frmMain *main = flow->mainMenu();
    QCOMPARE(main->size(), QSize(800, 480));
    const QImage dayBackground(skin::SkinFile(rig.app, "800x480.jpg"));
    QVERIFY(!dayBackground.isNull());
    QCOMPARE(main->backgroundPicture().toImage().pixel(5, 5), dayBackground.pixel(5, 5));
    flow.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Screen *>(w))
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A restart keeps the scheme and the resolution.
    rig.app.state = AppState();
    auto again = start(rig);
    QCOMPARE(rig.app.state.skin.SkinScheme, QString("Day"));
    QCOMPARE(rig.app.state.skin.FormResolution, QString("800x480"));
    QVERIFY(again->mainMenu());
    QCOMPARE(again->mainMenu()->size(), QSize(800, 480));
    QCOMPARE(again->mainMenu()->backgroundPicture().toImage().pixel(5, 5),
             dayBackground.pixel(5, 5));
}

// The first choice reopens the colour settings screen and so shows the main
// menu behind it; the second re-skins that main menu. It must then look exactly
// as a main menu freshly loaded in the scheme and resolution now in use: one
// size, one background, chrome boxes on the window, the scheme's own marks.
void TestColorsFlow::mainMenuBehindTwoSchemeChoicesIsWhole_data()
{
    QTest::addColumn<QString>("firstResolution");
    QTest::addColumn<QString>("firstScheme");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Day large, then Night small") << "800x480"
                                                 << "Day"
                                                 << "500x300"
                                                 << "Night" << QSize(500, 300);
    QTest::newRow("Day small, then Night large") << "500x300"
                                                 << "Day"
                                                 << "800x480"
                                                 << "Night" << QSize(800, 480);
}

void TestColorsFlow::mainMenuBehindTwoSchemeChoicesIsWhole()
{
    QFETCH(QString, firstResolution);
    QFETCH(QString, firstScheme);
    QFETCH(QString, resolution);
    QFETCH(QString, scheme);
    QFETCH(QSize, size);
    ScreenRig rig;
    ScreensClosedAtEnd closeScreens;
    QVERIFY(vortana::assets::WriteHome(rig.home.path(), vortana::assets::HomePart::Skins |
                                                            vortana::assets::HomePart::LocalIni));
    auto flow = start(rig);
    pressSkins(*flow);
    QTRY_VERIFY(!flow->mainMenu());

    chooseSchemeAt(firstResolution, firstScheme);
    QTRY_VERIFY(flow->mainMenu() && flow->mainMenu()->isVisible());
    chooseSchemeAt(resolution, scheme);
    QCOMPARE(rig.app.state.skin.SkinScheme, scheme);
    QCOMPARE(rig.app.state.skin.FormResolution, resolution);
    screens::frmColors *screen = openColors();
    QVERIFY(screen);
    QTest::mouseClick(screen->control(QStringLiteral("lblExit")), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(rig.prompter.shown.isEmpty());

    QTRY_VERIFY(flow->mainMenu() && flow->mainMenu()->isVisible());
    screens::frmMain *main = flow->mainMenu();
    auto fresh =
        std::make_unique<screens::frmMain>(rig.app, rig.services(), screens::frmMain::Hooks{});
    fresh->Load();
    fresh->show();
    QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
    QVERIFY(sameLook(main, fresh.get(),
                     QStringLiteral("main-after-%1-%2").arg(firstResolution, resolution)));
    QCOMPARE(main->size(), size);
    for (const char *box : {"imgClose", "imgMinimize"})
        QVERIFY2(main->rect().contains(main->control(QLatin1String(box))->geometry()), box);
}

// The main menu behind the colour settings screen is re-skinned, not loaded
// anew: the port and units the driver clicked stay, unsaved as they are, and
// the port open for them is not closed and opened again.
void TestColorsFlow::schemeChoiceKeepsTheMainMenusChoicesAndPort()
{
    ScreenRig rig;
    ScreensClosedAtEnd closeScreens;
    std::unique_ptr<screens::ScreenFlow> flow;
    mainMenuBehindColours(rig, flow);
    if (QTest::currentTestFailed())
        return;
    screens::frmMain *main = flow->mainMenu();
    QTest::mouseClick(main->lblPort(1), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(main->lblEnglish(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!rig.links.isEmpty());
    test::FakeSerialLink *link = rig.links.last();
    QCOMPARE(link->portNumber(), 2);
    const int opened = link->openCount();
    const QByteArray sent = link->written();

    chooseSchemeAt("500x300", "Night");
    QCOMPARE(flow->mainMenu(), main);
    QCOMPARE(rig.app.state.choices.ComPort, qint16(2));
    QCOMPARE(rig.app.state.choices.TypeUnits, QString("2"));
    QCOMPARE(rig.app.state.choices.SpeedUnit, QString("MPH"));
    QVERIFY(link->isOpen());
    QCOMPARE(link->portNumber(), 2);
    QCOMPARE(link->openCount(), opened);
    QCOMPARE(link->written(), sent);
    // The marks show the same choices in the new scheme's pictures.
    const QImage on = main->imgSkins(ui::SkinSlot::RadioOn)->picture().toImage();
    const QImage off = main->imgSkins(ui::SkinSlot::RadioOff)->picture().toImage();
    QCOMPARE(on, QImage(skin::SkinFile(rig.app, "RadioON.Jpg")));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(main->imgSelected(i)->picture().toImage(), i == 1 ? on : off);
    QCOMPARE(main->imgUnits(0)->picture().toImage(), off);
    QCOMPARE(main->imgUnits(1)->picture().toImage(), on);
    // Stored only when the main menu closes, as before.
    QCOMPARE(rig.local("frmMain", "Com Port"), QString("1"));
}

// A screen laid out again at another size stays wholly on the display: it
// keeps its place while it fits there, and is centred again once it does not.
void TestColorsFlow::screenLaidOutAnewStaysOnTheDisplay_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QPoint>("movedTo");
    QTest::addColumn<bool>("staysPut");
    QTest::newRow("larger, off the display where it was") << "800x480" << QPoint(-1, -1) << false;
    QTest::newRow("the same size, moved by the driver") << "500x300" << QPoint(10, 20) << true;
}

void TestColorsFlow::screenLaidOutAnewStaysOnTheDisplay()
{
    QFETCH(QString, resolution);
    QFETCH(QPoint, movedTo);
    QFETCH(bool, staysPut);
    ScreenRig rig;
    ScreensClosedAtEnd closeScreens;
    std::unique_ptr<screens::ScreenFlow> flow;
    mainMenuBehindColours(rig, flow);
    if (QTest::currentTestFailed())
        return;
    screens::frmMain *main = flow->mainMenu();
    const QRect display = main->screen()->availableGeometry();
    if (movedTo.x() >= 0)
        main->move(display.topLeft() + movedTo);
    const QPoint before = main->pos();
    // Where it was, the larger layout would leave the display.
    QVERIFY(staysPut || !display.contains(QRect(before, QSize(800, 480))));

    chooseSchemeAt(resolution, "Night");
    QCOMPARE(flow->mainMenu(), main);
    QCOMPARE(rig.app.state.skin.FormResolution, resolution);
    QVERIFY2(display.contains(main->geometry()), qPrintable(QStringLiteral("%1, %2 %3 x %4")
                                                                .arg(main->x())
                                                                .arg(main->y())
                                                                .arg(main->width())
                                                                .arg(main->height())));
    if (staysPut)
        QCOMPARE(main->pos(), before);
    else
        QCOMPARE(main->geometry().center(), display.center());
}

// The data menu hidden behind the engine data screen is open: a scheme choice
// re-skins it too, and comes back with the engine data screen's close in the
// scheme every other screen shows.
void TestColorsFlow::hiddenDataMenuTakesTheSchemeAndColours()
{
    ScreenRig rig;
    ScreensClosedAtEnd closeScreens;
    std::unique_ptr<screens::ScreenFlow> flow;
    mainMenuBehindColours(rig, flow);
    if (QTest::currentTestFailed())
        return;

    // The hand-over of a connection made from the main menu, then DATA 1.
    screens::frmMenu *menu = flow->showDataMenu();
    test::ClickButton(*menu, 0);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(ui::Screen::openScreens().contains(menu));

    chooseSchemeAt("500x300", "Night");
    QCOMPARE(rig.app.state.skin.SkinScheme, QString("Night"));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *engine = qobject_cast<screens::frmEngine *>(w); engine && engine->isVisible())
            test::ClickButton(*engine, 4);
    QTRY_VERIFY(menu->isVisible());

    screens::frmMenu fresh(rig.app, rig.services(), [] {});
    fresh.Load();
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QVERIFY(sameLook(menu, &fresh, QStringLiteral("data-menu-after-engine")));
    fresh.close();
}

// SKINS on the main menu shown behind the colour settings screen brings that
// one screen forward, with its edits; it never makes a second.
void TestColorsFlow::skinsBringsTheOneColourScreenForward()
{
    ScreenRig rig;
    ScreensClosedAtEnd closeScreens;
    std::unique_ptr<screens::ScreenFlow> flow;
    mainMenuBehindColours(rig, flow);
    if (QTest::currentTestFailed())
        return;
    screens::frmColors *screen = openColors();
    QVERIFY(screen);
    auto *palette = screen->controlAs<screens::PixelPicture>(QStringLiteral("picColorPalette"));
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(palette->width() / 3, 4));

    pressSkins(*flow);
    QList<screens::frmColors *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<screens::frmColors *>(w); c && c->isVisible())
            shown << c;
    QCOMPARE(shown, QList<screens::frmColors *>{screen});
    QVERIFY(rig.prompter.shown.isEmpty());
    // Its edit is still there: closing it asks about it, once.
    QTest::mouseClick(screen->control(QStringLiteral("lblExit")), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(rig.prompter.shown.size(), 1);
}

QTEST_MAIN(TestColorsFlow)
#include "tst_flow.moc"
