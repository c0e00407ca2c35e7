/*
 * Drives skinned buttons, the close and minimise boxes and window dragging with synthetic mouse
 * events, and checks the pictures, caption colours and window state that follow. Fixture writes a
 * scheme, selects it and only then calls LoadSkins, which fills the pictures of an already built
 * ButtonScreen. Each test that sends events makes its own Fixture, so no press or moved window
 * carries over. Picture slots pair up as released and pressed looks: 0 and 1 for the buttons, 4
 * and 5 for close, 6 and 7 for minimise.
 */
#include "ControlTags.h"
#include "ImageBox.h"
#include "SkinFixture.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"

#include <QScreen>
#include <QtTest>

using namespace vortana;
using test::SkinHome;

namespace {

class ButtonScreen : public ui::Screen
{
public:
    explicit ButtonScreen(AppContext &app) : ui::Screen(app, Unit::Twips)
    {
        // Each caption starts inside its picture, 300 twips right and 60 down from the corner, so
        // a click can land on either and both have to act as one button. At 96 dpi the picture is
        // 1395 / 15 = 93 pixels wide.
        for (int i = 0; i < 2; ++i) {
            images[i] = addControl(new ui::ImageBox, "imgButtons", i, "Button");
            images[i]->setStretch(true);
            placeTwips(images[i], 300 + 1800 * i, 1500, 1395, 345);
            captions[i] = addControl(new ui::SkinLabel("GO"), "lblButtons", i, "ButtonLabel");
            placeTwips(captions[i], 600 + 1800 * i, 1560);
            // White is neither the released nor the pressed colour set in Fixture, so it shows
            // whether a caption has been recoloured yet.
            ui::SetForeColor(captions[i], Qt::white);
        }
        caption = addControl(new ui::SkinLabel("TITLE"), "lblCaption", -1, "TitleColor");
        placeTwips(caption, 1500, 150);
        close = addControl(new ui::ImageBox, "imgClose", -1, "Close");
        placeTwips(close, 7050, 60);
        minimize = addControl(new ui::ImageBox, "imgMinimize", -1, "Minimize");
        placeTwips(minimize, 6750, 60);
        setTag2("500x300");
        skin::WireButtonArrays(*this, 2, [this](int i) { clicks << i; });
        skin::WireChrome(*this);
    }

    ui::ImageBox *images[2];
    ui::SkinLabel *captions[2];
    ui::SkinLabel *caption;
    ui::ImageBox *close, *minimize;
    QList<int> clicks;
};

struct Fixture
{
    Fixture()
    {
        home.writeScheme("Blue", "500x300", "[500x300]\r\n");
        home.use("Blue", "Blue");
        home.app.state.colors.ButtonForeColor = 0xFF0000; // blue
        // Unlike ButtonForeColor, this is an index into a palette of 16 colours, not a packed
        // colour.
        home.app.state.colors.ButtonDownForeColor = 12;   // bright red
        SkinsAndColors::LoadSkins(home.app, screen);
        Q_ASSERT(home.prompter.shown.isEmpty());
    }
    SkinHome home;
    // Declared after home because it is built from home.app; members are destroyed in reverse
    // order, so the screen goes first.
    ButtonScreen screen{home.app};

    bool shows(ui::ImageBox *box, int slot) const
    {
        // Compares with tint 0, the one Fixture writes; a scheme of another tint needs its own
        // comparison.
        return test::SameColor(test::CentreColor(box->picture()), SkinHome::slotColor(slot));
    }
};

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    void pressAndRelease_data()
    {
        QTest::addColumn<bool>("onCaption");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("pressedLook");
        QTest::newRow("left on the picture") << false << Qt::LeftButton << true;
        QTest::newRow("left on the caption") << true << Qt::LeftButton << true;
        QTest::newRow("right on the picture") << false << Qt::RightButton << false;
        QTest::newRow("right on the caption") << true << Qt::RightButton << false;
    }
    void pressAndRelease()
    {
        QFETCH(bool, onCaption);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, pressedLook);
        Fixture f;
        QWidget *target = onCaption ? static_cast<QWidget *>(f.screen.captions[1])
                                    : static_cast<QWidget *>(f.screen.images[1]);
        QTest::mousePress(target, button);
        // A right press leaves slot 0 and the white design colour in place. The caption is still
        // white here because LoadSkins fills the pictures but does not recolour captions.
        QCOMPARE(f.shows(f.screen.images[1], 1), pressedLook);
        QCOMPARE(ui::ForeColor(f.screen.captions[1]),
                 pressedLook ? QColor(255, 0, 0) : QColor(255, 255, 255) /* design before */);
        QVERIFY(f.shows(f.screen.images[0], 0)); // the other button is untouched
        // Released outside the button, whichever button it was: the released look.
        QTest::mouseRelease(target, button, {}, QPoint(-50, -50));
        QVERIFY(f.shows(f.screen.images[1], 0));
        // The caption does not go back to white: the release applies ButtonForeColor, so even a
        // right press and release turns it from white to blue.
        QCOMPARE(ui::ForeColor(f.screen.captions[1]), QColor(0, 0, 255));
        QVERIFY(f.screen.clicks.isEmpty());
    }

    void clickOnPictureIsClickOnCaption()
    {
        Fixture f;
        QTest::mouseClick(f.screen.images[1], Qt::LeftButton);
        QTest::mouseClick(f.screen.captions[0], Qt::LeftButton);
        QTest::mouseClick(f.screen.images[0], Qt::RightButton);
        QCOMPARE(f.screen.clicks, QList<int>({1, 0}));
    }

    void nextPressShowsANewScheme()
    {
        Fixture f;
        f.home.writeScheme("Green", "500x300", "[500x300]\r\n", {}, 3);
        f.home.use("Green", "Blue");
        SkinsAndColors::LoadSkins(f.home.app, f.screen);
        // The screen was wired before Green existed, so the press has to fetch the pressed picture
        // of the current scheme: slot 1 has hue 326 at Green's tint 3, against 23 in Blue.
        QTest::mousePress(f.screen.images[0], Qt::LeftButton);
        QVERIFY(test::SameColor(test::CentreColor(f.screen.images[0]->picture()),
                                SkinHome::slotColor(1, 3)));
    }

    void closeBox()
    {
        Fixture f;
        f.screen.show();
        QSignalSpy closed(&f.screen, &ui::Screen::closed);
        QTest::mousePress(f.screen.close, Qt::LeftButton);
        QVERIFY(f.shows(f.screen.close, 5));
        QTest::mouseRelease(f.screen.close, Qt::LeftButton);
        // The picture returns to its released look even though the same release closes the screen,
        // so a later show would not start with a pressed box.
        QVERIFY(f.shows(f.screen.close, 4));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!f.screen.isVisible());
    }

    // Minimised, the screen is in the task bar so it can be found again; back
    // to normal it leaves the task bar.
    void minimiseBoxKeepsTheScreenReachable()
    {
        Fixture f;
        f.screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.screen));
        QCOMPARE(f.screen.windowType(), Qt::Tool);
        QTest::mousePress(f.screen.minimize, Qt::LeftButton);
        QVERIFY(f.shows(f.screen.minimize, 7));
        QTest::mouseRelease(f.screen.minimize, Qt::LeftButton);
        QVERIFY(f.shows(f.screen.minimize, 6));
        QVERIFY(f.screen.isMinimized());
        // A Qt::Tool window normally has no task bar entry, hence the switch to Qt::Window while
        // minimised.
        QCOMPARE(f.screen.windowType(), Qt::Window);
        f.screen.showNormal();
        // The type is polled because the change back may come only once events are processed.
        QTRY_COMPARE(f.screen.windowType(), Qt::Tool);
        // Changing the window flags hides a widget in Qt, so the screen has to be shown again
        // after the switch back.
        QVERIFY(f.screen.isVisible());
        QVERIFY(!f.screen.isMinimized());
    }

    void dragByBackgroundOrTitle_data()
    {
        QTest::addColumn<bool>("byTitle");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left on the background") << false << Qt::LeftButton << true;
        QTest::newRow("left on the title") << true << Qt::LeftButton << true;
        QTest::newRow("right on the background") << false << Qt::RightButton << false;
    }
    void dragByBackgroundOrTitle()
    {
        QFETCH(bool, byTitle);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, moves);
        Fixture f;
        f.screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.screen));
        const QPoint start = f.screen.pos();
        QWidget *handle =
            byTitle ? static_cast<QWidget *>(f.screen.caption) : static_cast<QWidget *>(&f.screen);
        const QPoint at = byTitle ? QPoint(2, 2) : QPoint(5, 280);
        // The offscreen platform has no window manager: the hand-made move serves.
        const QPoint global = handle->mapToGlobal(at);
        QTest::mousePress(handle, button, {}, at);
        for (int step = 1; step <= 3; ++step) {
            const QPoint delta(10 * step, 5 * step);
            // A move has no button of its own and names the held one in its buttons state. The
            // local point ignores that the window has moved along, so the drag must follow the
            // global points: adding up the local offsets would give 10 + 20 + 30 = 60 across, not
            // 30.
            QMouseEvent move(QEvent::MouseMove, at + delta, global + delta, Qt::NoButton, button,
                             {});
            QApplication::sendEvent(handle, &move);
        }
        QTest::mouseRelease(handle, button, {}, at + QPoint(30, 15));
        QCOMPARE(f.screen.pos(), moves ? start + QPoint(30, 15) : start);
    }

    // Without a window manager a window slid off the display could never be
    // reached again: it stops at the display's edges.
    void dragStopsAtTheEdgesOfTheDisplay_data()
    {
        QTest::addColumn<QPoint>("slide");
        QTest::addColumn<QString>("edge");
        QTest::newRow("far left") << QPoint(-5000, 0) << "left";
        QTest::newRow("far up") << QPoint(0, -5000) << "top";
        QTest::newRow("far right and down") << QPoint(5000, 5000) << "bottom right";
    }
    void dragStopsAtTheEdgesOfTheDisplay()
    {
        QFETCH(QPoint, slide);
        QFETCH(QString, edge);
        Fixture f;
        f.screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.screen));
        const QRect area = f.screen.screen()->availableGeometry();
        const QPoint at(5, 280);
        const QPoint global = f.screen.mapToGlobal(at);
        QTest::mousePress(&f.screen, Qt::LeftButton, {}, at);
        for (int step = 1; step <= 4; ++step) {
            // A slide of -5000 goes through -1250, -2500 and -3750, so the limit has to hold over
            // repeated moves.
            const QPoint delta = slide * step / 4;
            QMouseEvent move(QEvent::MouseMove, at + delta, global + delta, Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(&f.screen, &move);
        }
        QTest::mouseRelease(&f.screen, Qt::LeftButton, {}, at);
        QVERIFY2(area.contains(f.screen.frameGeometry()), qPrintable(edge));
        if (slide.x() < 0)
            QCOMPARE(f.screen.x(), area.left());
        if (slide.y() < 0)
            QCOMPARE(f.screen.y(), area.top());
        // QRect::right is left + width - 1 for both rectangles, so equality means that the frame's
        // last pixel column is also the last one of the display area.
        if (slide.x() > 0)
            QCOMPARE(f.screen.frameGeometry().right(), area.right());
    }
};

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
