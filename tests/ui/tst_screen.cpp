/*
 * Checks Screen through its public calls: window frame, place on the display, twips and points,
 * named controls, hidden built-in pictures, closing and the list of open screens. Each test builds
 * its own AppContext before the screens that take it, so the context outlives them. Tests that
 * read a shown window's place wait for its exposure first. Backdrop is switched by static calls,
 * not per screen, so the one test that enables it also disables it before the next test runs.
 */
#include "Backdrop.h"
#include "BarGauge.h"
#include "BuiltInPictures.h"
#include "ControlTags.h"
#include "ImageBox.h"
#include "Screen.h"
#include "SkinLabel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace vortana;
using namespace vortana::ui;

namespace {
// Lets a test decide whether closing is refused and count how often the settings are saved.
class ClosingScreen : public Screen
{
public:
    using Screen::Screen;
    bool refuse = false;
    int saves = 0;
    void SaveINISettings() override { ++saves; }

protected:
    bool QueryUnload() override { return !refuse; }
};
} // namespace

class TestScreen : public QObject
{
    Q_OBJECT

private slots:
    void windowFrame()
    {
        AppContext app;
        Screen screen(app, Screen::Unit::Twips);
        QVERIFY(screen.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(screen.windowType(), Qt::Tool); // kept out of the task bar
        QCOMPARE(screen.size(), QSize(500, 300));
        QCOMPARE(screen.windowTitle(), QStringLiteral("VORTANA"));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const QRect area = screen.screen()->availableGeometry();
        // QRect::center() rounds to whole pixels, so each axis may be one off, 2 in the sum of
        // both. The exact place is checked in the next test.
        QVERIFY((screen.geometry().center() - area.center()).manhattanLength() <= 2);
    }

    // On the car panel a screen of the display's size must cover it exactly:
    // a pixel off leaves a dark seam on one side and cuts the other.
    void centredToThePixel_data()
    {
        QTest::addColumn<bool>("fillsDisplay");
        QTest::newRow("as large as the display") << true;
        QTest::newRow("design size") << false;
    }
    void centredToThePixel()
    {
        QFETCH(bool, fillsDisplay);
        AppContext app;
        Screen screen(app, Screen::Unit::Twips);
        const QRect area = screen.screen()->availableGeometry();
        // The size is set before show(), so the place checked below belongs to the final size.
        if (fillsDisplay)
            screen.resize(area.size());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Whole-number halves of the space left over: a 500 x 300 screen in an 800 x 600 area at
        // the origin belongs at (150, 150).
        QCOMPARE(screen.pos(), QPoint(area.x() + (area.width() - screen.width()) / 2,
                                      area.y() + (area.height() - screen.height()) / 2));
        if (fillsDisplay)
            QCOMPARE(screen.geometry(), area);
    }

    // --fullscreen: whatever the screen's size, the display shows it centred on
    // black, and a screen larger than the display keeps its corner on it.
    void fullScreenCentresOnBlack_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller than the display") << QSize(500, 300);
        QTest::newRow("larger than the display") << QSize(4000, 3000);
    }
    void fullScreenCentresOnBlack()
    {
        QFETCH(QSize, size);
        // Enabled before the screen is shown, so that this show() brings up the black cover.
        Backdrop::Enable(true);
        AppContext app;
        Screen screen(app, Screen::Unit::Twips);
        screen.resize(size);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const QRect display = screen.screen()->geometry();
        // Measured against the whole display, not the available area. At 4000 wide on an 800 wide
        // display the halved space is -1600, and max() holds the corner at 0.
        QCOMPARE(screen.pos(),
                 QPoint(display.x() + std::max(0, (display.width() - size.width()) / 2),
                        display.y() + std::max(0, (display.height() - size.height()) / 2)));
        // The screen offers no way to its cover, so it is picked out as the visible top-level
        // widget that is no Screen.
        QWidget *cover = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != &screen && w->isVisible() && !qobject_cast<Screen *>(w))
                cover = w;
        }
        QVERIFY(cover);
        QCOMPARE(cover->geometry(), display);
        QCOMPARE(cover->grab().toImage().pixelColor(10, 10), QColor(Qt::black));
        // QPointer turns null when its widget is deleted, so this demands that Enable(false)
        // deletes the cover at once, not later from the event loop.
        QPointer<QWidget> gone(cover);
        Backdrop::Enable(false);
        QVERIFY(!gone);
    }

    void twipsAndPoints()
    {
        AppContext app;
        Screen twips(app, Screen::Unit::Twips);
        Screen pixels(app, Screen::Unit::Pixels);
        auto *a = twips.addControl(new ImageBox, "imgA");
        auto *b = pixels.addControl(new ImageBox, "imgB");
        Screen::placeTwips(a, 1815, 2445, 1395, 345);
        // 15 twips make a pixel: 1815 / 15 = 121, 2445 / 15 = 163, 1395 / 15 = 93 and 345 / 15 =
        // 23.
        QCOMPARE(a->geometry(), QRect(121, 163, 93, 23));
        // The number counts in the unit of the screen called: 1500 twips and 100 pixels both end
        // at x = 100.
        twips.setControlLeft(a, 1500);
        pixels.setControlLeft(b, 100);
        QCOMPARE(a->x(), 100);
        QCOMPARE(b->x(), 100);
        twips.setFormWidthTwips(4590);
        twips.setFormHeightTwips(2760);
        // 4590 / 15 = 306 and 2760 / 15 = 184.
        QCOMPARE(twips.size(), QSize(306, 184));

        // At 96 dots per inch 15.75 points are 15.75 * 96 / 72 = 21 pixels, a whole number, so
        // reading back gives 15.75 exactly.
        SetFontPoints(a, 15.75);
        QCOMPARE(a->font().pixelSize(), 21);
        QCOMPARE(FontPoints(a), 15.75);
    }

    void controlsInDesignOrderWithTags()
    {
        AppContext app;
        Screen screen(app, Screen::Unit::Twips);
        auto *img = screen.addControl(new ImageBox, "imgButtons", 1, "Button");
        auto *lbl = screen.addControl(new SkinLabel, "lblButtons", 1, "ButtonLabel");
        auto *gauge = screen.addControl(new BarGauge, "ProgressGauge", -1, "ProgressBar");
        QCOMPARE(screen.controls(), (QList<QWidget *>{img, lbl, gauge}));
        // Name and index must both match. Without an index the gauge added with -1 is found, but
        // not imgButtons, which was added with 1.
        QCOMPARE(screen.control("imgButtons", 1), img);
        QCOMPARE(screen.control("imgButtons", 0), nullptr);
        QCOMPARE(screen.control("imgButtons"), nullptr);
        QCOMPARE(screen.controlAs<BarGauge>("ProgressGauge"), gauge);
        QCOMPARE(TagOf(lbl), QStringLiteral("ButtonLabel"));
        QCOMPARE(img->parentWidget(), &screen);
        screen.setTag2("306x184");
        QCOMPARE(screen.Tag2(), QStringLiteral("306x184"));
    }

    void builtInImageSet_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QSize>("size");
        QTest::newRow("button up") << 0 << QSize(95, 23);
        QTest::newRow("button down") << 1 << QSize(95, 23);
        QTest::newRow("check on") << 2 << QSize(15, 15);
        QTest::newRow("close up") << 4 << QSize(18, 13);
        QTest::newRow("minimise down") << 7 << QSize(18, 12);
        QTest::newRow("radio off") << 9 << QSize(15, 15);
        QTest::newRow("restore up") << 10 << QSize(16, 12);
        QTest::newRow("restore down") << 11 << QSize(16, 12);
    }
    void builtInImageSet()
    {
        QFETCH(int, slot);
        QFETCH(QSize, size);
        AppContext app;
        Screen screen(app, Screen::Unit::Twips);
        QCOMPARE(screen.imgSkins(slot)->picture().size(), size);
        // The screen is never shown here, so isVisible() would be false for any child;
        // isVisibleTo() tells whether the picture itself is hidden.
        QVERIFY(!screen.imgSkins(slot)->isVisibleTo(&screen));
        QVERIFY(!screen.imgProgressBar()->barPicture().isNull());
        QVERIFY(screen.controls().isEmpty()); // the hidden set is no control
        // One past slot 11: an index out of range must give null.
        QCOMPARE(screen.imgSkins(12), nullptr);
    }

    void closeRequests()
    {
        AppContext app;
        ClosingScreen screen(app, Screen::Unit::Twips);
        QSignalSpy closed(&screen, &Screen::closed);
        screen.show();
        screen.refuse = true;
        QVERIFY(!screen.close());
        QCOMPARE(screen.saves, 0);
        QVERIFY(screen.isVisible());
        screen.refuse = false;
        QVERIFY(screen.close());
        // One save and one signal for two close requests: the refused one adds to neither.
        QCOMPARE(screen.saves, 1);
        QCOMPARE(closed.count(), 1);
    }

    // The colour settings repaint exactly the screens shown and not closed
    // since, hidden ones included: they come back in the scheme of the rest.
    void openScreensInTheOrderMade()
    {
        AppContext app;
        Screen first(app, Screen::Unit::Twips);
        Screen hidden(app, Screen::Unit::Twips);
        Screen last(app, Screen::Unit::Twips);
        // Shown in the reverse of the order made, so a list kept in order of showing would fail.
        // The one never shown must be missing.
        last.show();
        first.show();
        QCOMPARE(Screen::openScreens(), (QList<Screen *>{&first, &last}));

        // Starts as true, so the check below also fails if closed() is never emitted.
        bool openWhileClosing = true;
        connect(&first, &Screen::closed, this,
                [&] { openWhileClosing = Screen::openScreens().contains(&first); });
        QVERIFY(first.close());
        QVERIFY(!openWhileClosing);
        QCOMPARE(Screen::openScreens(), (QList<Screen *>{&last}));

        // Shown again, it returns to its old place before last instead of joining at the end.
        first.show();
        QCOMPARE(Screen::openScreens(), (QList<Screen *>{&first, &last}));
        // Hiding is not closing: the screen stays in the list.
        last.hide();
        QCOMPARE(Screen::openScreens(), (QList<Screen *>{&first, &last}));
    }
};

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
