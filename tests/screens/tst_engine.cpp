/*
 * Drives the engine data screen and the data menu that opens it, with fake serial links standing
 * in for the ports and a ScreenRig supplying settings, clock and message capture. The tests built
 * on the menu press DATA 1, feed frames into the first link and wait for the gauge texts to
 * change, because decoding runs from the event loop. The others build frmEngine directly, to check
 * layout, painting, captions and closing without a stream. The gauge states are the shared ground:
 * the decoder writes them, while the bars, title, drive log and session figures follow them. An
 * engine screen opened from a menu must be closed and gone before that menu is destroyed, so those
 * tests end by pressing CLOSE and waiting for the pointer to clear.
 */
#include "ScreenRig.h"
#include "frmEngine.h"
#include "frmMenu.h"

#include "BarGauge.h"
#include "DriveLog.h"
#include "EngineGaugeTable.h"
#include "EngineLayout.h"
#include "GaugeLevels.h"
#include "HomeWriter.h"
#include "ImageBox.h"
#include "PaintHoldingYield.h"
#include "ShapeFrame.h"
#include "SkinLabel.h"
#include "SkinPaths.h"
#include "SkinsAndColors.h"
#include "StartUp.h"

#include <QLabel>
#include <QPointingDevice>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using namespace vortana;
using namespace vortana::test;
using screens::frmEngine;
using screens::frmMenu;

namespace {

// The link hands back plain char, which may be signed, so these values are cast to char wherever
// they are compared with written bytes. Without the cast 0xF0 would stay 240 while the byte read
// back could be -16.
constexpr quint8 kStop = 0x30;
constexpr quint8 kEndOfRequest = 0xF0;

// A data menu as the hand-over leaves it: link active, port 2 chosen.
std::unique_ptr<frmMenu> openDataMenu(ScreenRig &rig, int *mainMenuShown)
{
    // The choices are set before the menu is built and loaded, so that it starts from them. The
    // rig must outlive the menu, which keeps using its context and services. The counter is
    // captured by pointer and must live as long too; null means that nobody counts.
    rig.app.state.link.LinkActive = true;
    rig.app.state.choices.ComPort = 2;
    rig.app.state.params.D6 = QStringLiteral("0");
    auto menu = std::make_unique<frmMenu>(rig.app, rig.services(), [mainMenuShown] {
        if (mainMenuShown)
            ++*mainMenuShown;
    });
    // The unique_ptr owns the menu. With delete-on-close left on, closing it would free it a first
    // time and the pointer would free it again.
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    menu->Load();
    menu->show();
    return menu;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a test once for each row
// of the slot of the same name ending in _data. Each test builds its own ScreenRig, so none
// depends on what an earlier one left behind.
class TestEngineScreen : public QObject
{
    Q_OBJECT

private slots:
    void layoutKeysNameControlsOfTheScreen();
    void opensWithTheBuiltInGauges();
    void gaugesPaintOnceAndOpaque();
    void captionsCarryTheUnits_data();
    void captionsCarryTheUnits();
    void smallResolutionKeepsItsSize_data();
    void smallResolutionKeepsItsSize();
    void closeStopsTheStreamThenClosesLater_data();
    void closeStopsTheStreamThenClosesLater();
    void repeatedClosesDoNotPostponeTheClose();
    void data1StreamsOnTheChosenPort();
    void data1WithAPortThatCannotBeOpened();
    void data1SaysWhyThePortWillNotOpen();
    void mainMenuEndsTheLink();
    void placeholdersShowTheMessageDialog();
    void aQuietStreamMarksTheTitleUntilTheNextFrame();
    void aFrameThroughTheProgramsYieldPaintsInOnePass();
    void driveLogHasARowPerFrameAndAColumnPerStreamedGauge();
    void coolantLevelsShowAndClear_data();
    void coolantLevelsShowAndClear();
    void tapShowsTheSessionAndLongPressResetsIt_data();
    void tapShowsTheSessionAndLongPressResetsIt();
    void shiftLightFlashesTheBorderAtItsSpeed();
};

// Checks the layout table against the live screen: a row that names a control must find it by name
// and index. The keys go into a set in lower case, so two keys that differ only in case would
// count once and the total would fall short of 176. Rows without a control are only counted.
void TestEngineScreen::layoutKeysNameControlsOfTheScreen()
{
    ScreenRig rig;
    frmEngine screen(rig.app, nullptr, nullptr);
    QSet<QString> keys;
    for (const layoutkeys::LayoutRow &row : layoutkeys::kEngineLayout) {
        keys.insert(QString::fromLatin1(row.key).toLower());
        if (row.control)
            QVERIFY2(screen.control(QString::fromLatin1(row.control), row.index), row.key);
    }
    QCOMPARE(keys.size(), 176);
    // The gauge rows read Top before Left; the captions Left before Top.
    QCOMPARE(layoutkeys::kEngineLayout[54].key, "DATA1ProgressBar1Top");
    // These spot checks pin the order of the rows, which the set above cannot see. Moving a row in
    // the table breaks them even when every key is still there.
    QCOMPARE(layoutkeys::kEngineLayout[55].key, "DATA1ProgressBar1Left");
    QCOMPARE(layoutkeys::kEngineLayout[14].key, "DATA1Label0Left");
    QCOMPARE(layoutkeys::kEngineLayout[175].key, "DATA1CloseLabelFontSize");
}

// Without a skin the bars must stand at their built-in places and show no reading. The screen also
// has to hand its own gauge states to the EngineGauges it was given, so that a decoder writing to
// gauge n changes what bar n shows.
void TestEngineScreen::opensWithTheBuiltInGauges()
{
    ScreenRig rig;
    decode::EngineGauges gauges;
    frmEngine screen(rig.app, nullptr, &gauges);
    screen.Load();
    for (int n = 1; n <= 20; ++n) {
        const ui::BarGauge *g = screen.ProgressBar(n);
        QCOMPARE(g->Text(), QStringLiteral("N/A"));
        QCOMPARE(gauges.gauge(n), g->state());
        QCOMPARE(g->width(), 94); // 1410 twips
    }
    // Temperature and timing start empty at their negative Min, the battery below it.
    QCOMPARE(screen.ProgressBar(10)->Value(), -60);
    QCOMPARE(screen.ProgressBar(16)->Value(), -120);
    QCOMPARE(screen.ProgressBar(9)->Value(), 0);
    // The battery's value of 0 lies below its Min, so a plain (value - Min) / (Max - Min) would
    // come out negative. The fraction has to stop at 0.0, or the bar would be filled backwards.
    QCOMPARE(
        ui::BarGauge::fillFraction(0, screen.ProgressBar(9)->Min(), screen.ProgressBar(9)->Max()),
        0.0);
    QCOMPARE(screen.Shape1()->geometry(), QRect(26, 32, 448, 226));
}

void TestEngineScreen::gaugesPaintOnceAndOpaque()
{
    // The shipped default skin: gauges over a background picture.
    ScreenRig rig;
    // The skin and Local.Ini have to be on disk before StartUp runs, because the colours are
    // loaded from there and the screen takes its pictures from the same home.
    QVERIFY(vortana::assets::WriteHome(rig.home.path(), vortana::assets::HomePart::Skins |
                                                            vortana::assets::HomePart::LocalIni));
    StartUp(rig.app, {[](AppContext &ctx) { SkinsAndColors::LoadColors(ctx); }, {}});
    decode::EngineGauges gauges;
    frmEngine screen(rig.app, nullptr, &gauges);
    // The screen lives on the stack here, so it must not delete itself when it is closed.
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    screen.Load();
    screen.show();
    // A window that is not yet exposed gets no paint events, and the paint counts and the screen
    // grab below would then mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Readings across each range: empty, part-filled, full, with texts.
    for (int n = 1; n <= 20; ++n) {
        // The value climbs evenly from Min at n = 1 to Max at n = 20; n = 10 stands at 9/19 of the
        // range, about 47 percent. The difference is taken in 64 bits because the range times 19
        // could overflow 32.
        ui::BarGauge *g = screen.ProgressBar(n);
        g->setText(QString::number(n * 37.5, 'f', 1));
        g->setValue(g->Min() + qint32((qint64(g->Max()) - g->Min()) * (n - 1) / 19));
    }
    // Delivers the paints these twenty changes asked for, so that the counters installed next see
    // only what the following two calls cause.
    QCoreApplication::processEvents();

    // A decoder sets the text and then the value; one paint shows both, and
    // nothing else on the screen is painted for it.
    PaintCounter gauge;
    PaintCounter others;
    screen.ProgressBar(1)->installEventFilter(&gauge);
    for (QWidget *w : screen.findChildren<QWidget *>())
        if (w != screen.ProgressBar(1))
            w->installEventFilter(&others);
    screen.ProgressBar(1)->setText(QStringLiteral("812"));
    screen.ProgressBar(1)->setValue(812);
    // Still zero, because setting a text or a value only asks for a paint. Qt merges such requests
    // until events are processed, which is how two changes end in one paint. A setter that
    // repainted at once would show here.
    QCOMPARE(gauge.paints, 0);
    QCoreApplication::processEvents();
    QCOMPARE(gauge.paints, 1);
    QCOMPARE(others.paints, 0);

    // Opaque or not, the screen shows the same pixels: the gauge covers its
    // rectangle, so what lies beneath need not be painted.
    auto shown = [&screen] {
        // Reads the pixels the window really shows, while grab() renders the widgets afresh into a
        // picture. The format is made the same without alpha, so that the comparison is about
        // colours alone.
        return screen.screen()
            ->grabWindow(screen.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage opaque = screen.grab().toImage();
    const QImage opaqueShown = shown();
    for (int n = 1; n <= 20; ++n) {
        QVERIFY(screen.ProgressBar(n)->testAttribute(Qt::WA_OpaquePaintEvent));
        // With the attribute off, Qt paints the parent beneath each bar before the bar itself. If
        // a bar left any pixel of its rectangle unpainted, the background would now show there and
        // the pictures would differ.
        screen.ProgressBar(n)->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    screen.repaint();
    QCOMPARE(screen.grab().toImage(), opaque);
    QCOMPARE(shown(), opaqueShown);
}

void TestEngineScreen::captionsCarryTheUnits_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("speedCaption");
    QTest::addColumn<QString>("coolantCaption");

    QTest::newRow("English") << "MPH"
                             << "F"
                             << "SPEED - MPH"
                             << "COOLANT - {F}";
    QTest::newRow("metric") << "KPH"
                            << "C"
                            << "SPEED - KPH"
                            << "COOLANT - {C}";
    QTest::newRow("no units chosen") << ""
                                     << ""
                                     << "SPEED"
                                     << "COOLANT";
}

// Labels count from 0 and bars from 1, so the coolant is Label1(11) but ProgressBar(12). Only the
// speed and the three temperatures change with the units; the other sixteen captions must match
// the gauge table word for word.
void TestEngineScreen::captionsCarryTheUnits()
{
    QFETCH(QString, speed);
    QFETCH(QString, temperature);
    QFETCH(QString, speedCaption);
    QFETCH(QString, coolantCaption);

    ScreenRig rig;
    rig.app.state.choices.SpeedUnit = speed;
    rig.app.state.choices.TemperatureUnit = temperature;
    frmEngine screen(rig.app, nullptr, nullptr);
    screen.Load();
    QCOMPARE(screen.Label1(4)->text(), speedCaption);
    QCOMPARE(screen.Label1(11)->text(), coolantCaption);
    // Cuts off the seven letters of COOLANT and keeps the unit part: "COOLANT - {F}" leaves " -
    // {F}". With no unit chosen nothing is left, and the other two temperatures must then be bare
    // as well.
    const QString suffix = coolantCaption.mid(7);
    QCOMPARE(screen.Label1(9)->text(), QStringLiteral("FUEL TEMP") + suffix);
    QCOMPARE(screen.Label1(12)->text(), QStringLiteral("INTAKE") + suffix);
    for (int i = 0; i < 20; ++i) {
        if (i != 4 && i != 9 && i != 11 && i != 12)
            QCOMPARE(screen.Label1(i)->text(),
                     QString::fromLatin1(decode::kEngineGauges[i].caption));
    }
}

void TestEngineScreen::smallResolutionKeepsItsSize_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QSize>("size");
    // At 15 twips a pixel, 7500 x 4505 gives 500 x 300, the odd 5 twips being lost in the
    // division. The 9000 x 6000 written by the test gives 600 x 400, a size neither resolution has
    // by itself, so the result tells whether the skin's keys were used.
    QTest::newRow("500x300 is 7500 x 4505 twips") << "500x300" << QSize(500, 300);
    QTest::newRow("800x480 takes the layout file") << "800x480" << QSize(600, 400);
}

void TestEngineScreen::smallResolutionKeepsItsSize()
{
    QFETCH(QString, resolution);
    QFETCH(QSize, size);

    ScreenRig rig;
    QVERIFY(rig.useSkin(QStringLiteral("Night"), resolution));
    // The sizes are written after the skin is chosen, since its path follows from that choice, and
    // before Load, which reads them. Both rows write the same keys, each to the section of its own
    // resolution; only 800x480 may obey them.
    const QString ini = skin::SkinIniPath(rig.app);
    QVERIFY(QFile::exists(ini));
    QVERIFY(
        WriteIniValue(resolution, QStringLiteral("DATA1FormWidth"), QStringLiteral("9000"), ini));
    QVERIFY(
        WriteIniValue(resolution, QStringLiteral("DATA1FormHeight"), QStringLiteral("6000"), ini));
    frmEngine screen(rig.app, nullptr, nullptr);
    screen.Load();
    QCOMPARE(screen.size(), size);
}

void TestEngineScreen::closeStopsTheStreamThenClosesLater_data()
{
    QTest::addColumn<bool>("linkOpen");
    QTest::newRow("streaming: one stop byte") << true;
    QTest::newRow("link already closed: nothing sent") << false;
}

// CLOSE works in two steps: the stop byte and the closing of the link happen within the click, the
// closing of the screen follows after a delay. The checks straight after the click must therefore
// not let the event loop run, or they could miss the state in between.
void TestEngineScreen::closeStopsTheStreamThenClosesLater()
{
    QFETCH(bool, linkOpen);

    ScreenRig rig;
    FakeSerialLink link(&rig.clock);
    if (linkOpen)
        QVERIFY(link.open());
    decode::EngineGauges gauges;
    // The screen deletes itself once closed, so it is made with new and watched through a
    // QPointer, which turns null at that moment. A stack object or an owning pointer would be
    // freed twice.
    QPointer<frmEngine> screen = new frmEngine(rig.app, &link, &gauges);
    screen->Load();
    screen->show();
    QSignalSpy closed(screen.data(), &ui::Screen::closed);

    ClickButton(*screen, 4);
    QCOMPARE(link.written(), linkOpen ? QByteArray(1, char(kStop)) : QByteArray());
    QVERIFY(!link.isOpen());
    QVERIFY(screen->isVisible()); // the last readings stay for a moment
    QCOMPARE(closed.count(), 0);
    ClickButton(*screen, 4); // a second press sends nothing more
    QCOMPARE(link.written().size(), linkOpen ? 1 : 0);

    QTRY_COMPARE(closed.count(), 1);
    // By the time it reports closed, the screen has withdrawn its states from the gauges.
    // Otherwise a decoder could go on writing to a bar that is about to be deleted.
    QVERIFY(!gauges.gauge(1));
    QTRY_VERIFY(!screen); // deleted after the close
    QCOMPARE(link.written().size(), linkOpen ? 1 : 0);
}

void TestEngineScreen::repeatedClosesDoNotPostponeTheClose()
{
    ScreenRig rig;
    FakeSerialLink link(&rig.clock);
    QVERIFY(link.open());
    decode::EngineGauges gauges;
    QPointer<frmEngine> screen = new frmEngine(rig.app, &link, &gauges);
    screen->Load();
    screen->show();
    QSignalSpy closed(screen.data(), &ui::Screen::closed);

    // Taps far closer together than the delay: were each refused request to
    // restart the delay, the screen would stay for as long as the taps go on.
    QElapsedTimer tapping;
    // Taps come every quarter of the delay. With a timer restarted by each tap it could never run
    // out, the loop would end only at its 5 second limit, and the count would be 0. The pointer is
    // tested first in the loop because the screen may be deleted during a wait.
    tapping.start();
    while (screen && closed.isEmpty() && tapping.elapsed() < 5000) {
        ClickButton(*screen, 4);
        QTest::qWait(frmEngine::kUnloadDelayMs / 4);
    }
    QCOMPARE(closed.count(), 1);
    QCOMPARE(link.written(), QByteArray(1, char(kStop)));
}

void TestEngineScreen::data1StreamsOnTheChosenPort()
{
    ScreenRig rig;
    auto menu = openDataMenu(rig, nullptr);
    // The stream uses the first link the menu makes. value(0) gives null instead of failing when
    // there is none, and the check that follows then ends the test.
    FakeSerialLink *stream = rig.links.value(0);
    QVERIFY(stream);

    // The second round proves that the port can be opened and the stream asked for again after a
    // CLOSE, on the same menu and the same link.
    for (int round = 1; round <= 2; ++round) {
        rig.app.state.link.LinkActive = false; // DATA 1 sets it again
        ClickButton(*menu, 0);
        QPointer<frmEngine> engine = menu->engineScreen();
        QVERIFY(engine && engine->isVisible());
        QVERIFY(!menu->isVisible());
        QVERIFY(rig.app.state.link.LinkActive);
        QVERIFY(stream->isOpen());
        QCOMPARE(stream->portNumber(), 2);
        QCOMPARE(stream->readLength(), 1);
        // Nothing was found by the scan: the request is the end byte alone.
        QCOMPARE(stream->written().right(1), QByteArray(1, char(kEndOfRequest)));
        QCOMPARE(stream->receiveThreshold(), 1);

        // The link keeps what was written over both rounds. Remembering the bytes up to here lets
        // the next check look at what CLOSE added and nothing else.
        const QByteArray before = stream->written();
        ClickButton(*engine, 4);
        QCOMPARE(stream->written().mid(before.size()), QByteArray(1, char(kStop)));
        QTRY_VERIFY(menu->isVisible());
        QTRY_VERIFY(!engine);
    }
    // One request per round: a request sent twice on opening, or again on closing, would raise the
    // count above 2.
    QCOMPARE(CountByte(stream->written(), kEndOfRequest), 2);
}

void TestEngineScreen::data1SaysWhyThePortWillNotOpen()
{
    ScreenRig rig;
    const QString device = rig.home.path() + QStringLiteral("/ttyVORTANA0");
    // The path lies in the rig's home, where nothing creates it, so opening it fails for a known
    // reason. The user is told just the port number, while the reason and the path go to the error
    // log.
    rig.realDevice = device;
    auto menu = openDataMenu(rig, nullptr);
    ClickButton(*menu, 0);
    QCOMPARE(rig.messages, QStringList{QStringLiteral("UNABLE TO OPEN COM 2")});
    QCOMPARE(
        QString::fromLocal8Bit(rig.home.read("ErrorLog.Txt")),
        QStringLiteral("frmMenuData1: COM 2 would not open: %1 does not exist 0 \r\n").arg(device));

    // The engine data screen that stayed up goes before the data menu does.
    QPointer<frmEngine> engine = menu->engineScreen();
    QVERIFY(engine);
    ClickButton(*engine, 4);
    QTRY_VERIFY(menu->isVisible());
    QTRY_VERIFY(!engine);
}

void TestEngineScreen::data1WithAPortThatCannotBeOpened()
{
    ScreenRig rig;
    // The fake port refuses to open. The engine screen must come up all the same, with bars
    // reading N/A, and nothing may be written to a link that never opened. CLOSE still has to lead
    // back to the menu.
    rig.openResult = false;
    auto menu = openDataMenu(rig, nullptr);
    ClickButton(*menu, 0);

    QCOMPARE(rig.messages, QStringList{QStringLiteral("UNABLE TO OPEN COM 2")});
    QPointer<frmEngine> engine = menu->engineScreen();
    QVERIFY(engine && engine->isVisible());
    QCOMPARE(engine->ProgressBar(1)->Text(), QStringLiteral("N/A"));
    QVERIFY(rig.links.value(0)->written().isEmpty());

    ClickButton(*engine, 4);
    QTRY_VERIFY(menu->isVisible());
    QTRY_VERIFY(!engine);
}

void TestEngineScreen::mainMenuEndsTheLink()
{
    ScreenRig rig;
    int mainMenuShown = 0;
    auto menu = openDataMenu(rig, &mainMenuShown);
    QVERIFY(!rig.links.value(0)->isOpen());
    // Leaving for the main menu takes effect within the click, so there is nothing to wait for.
    // The link is only marked inactive: the stream port was never opened, and no stop byte may be
    // sent to it. The callback must run exactly once.
    ClickButton(*menu, 3);
    QVERIFY(!menu->isVisible());
    QVERIFY(!rig.app.state.link.LinkActive);
    QCOMPARE(mainMenuShown, 1);
    QVERIFY(rig.links.value(0)->written().isEmpty());
}

void TestEngineScreen::placeholdersShowTheMessageDialog()
{
    ScreenRig rig;
    auto menu = openDataMenu(rig, nullptr);
    ClickButton(*menu, 1);
    // This button reaches the placeholder because the rig has no [Codes] Enabled key; with the key
    // set to True it would open the fault code screen instead.
    QTest::mouseClick(menu->control(QStringLiteral("imgButtons"), 2), Qt::LeftButton);
    QCOMPARE(rig.messages, QStringList(2, QStringLiteral("NOT IMPLEMENTED AT THIS TIME")));
    QVERIFY(menu->isVisible());
    QVERIFY(!menu->engineScreen());
}

namespace {

// DATA 1 after a scan that found the coolant (0x08) and battery (0x0C)
// registers: the stream carries two bytes a frame.
frmEngine *streamTwoRegisters(ScreenRig &rig, frmMenu &menu,
                              const QString &temperatureUnit = QStringLiteral("C"))
{
    // Everything is set before the click, because DATA 1 builds its request from the registers
    // found and the screen takes its units when it loads. Registers marked after the click would
    // not be in the stream, and the two-byte frames would no longer fit it.
    rig.app.state.link.ActiveDataScreen = QStringLiteral("ENGINE"); // as the handshake left it
    rig.app.state.choices.TemperatureUnit = temperatureUnit;
    rig.app.state.registers.AvailableRegisters[0x08] = true;
    rig.app.state.registers.AvailableRegisters[0x0C] = true;
    ClickButton(menu, 0);
    return menu.engineScreen();
}

// Builds one frame for those two registers, the coolant first as the lower register. The coolant
// reads as the byte less 50 in Celsius and the battery as the byte times 0.08: frame(135, 175)
// shows 85 and 14.00.
QByteArray frame(quint8 coolant, quint8 battery)
{
    return QByteArray::fromHex("FF02") + char(coolant) + char(battery);
}

} // namespace

void TestEngineScreen::aQuietStreamMarksTheTitleUntilTheNextFrame()
{
    ScreenRig rig;
    auto menu = openDataMenu(rig, nullptr);
    QPointer<frmEngine> engine = streamTwoRegisters(rig, *menu);
    QVERIFY(engine);
    FakeSerialLink *stream = rig.links.value(0);
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE"));

    stream->feed(frame(135, 175));
    QTRY_COMPARE(engine->ProgressBar(12)->Text(), QStringLiteral("85"));
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE"));

    // The unit falls silent: the readings stay, the title says they are old.
    QTRY_VERIFY_WITH_TIMEOUT(engine->showsNoData(), 3000);
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE - NO DATA"));
    QCOMPARE(engine->ProgressBar(12)->Text(), QStringLiteral("85"));
    QCOMPARE(engine->ProgressBar(9)->Text(), QStringLiteral("14.00"));

    // The coolant differs from the last frame on purpose. With 135 again the text would match at
    // once, and the title would be checked before the new frame had been decoded.
    stream->feed(frame(136, 175));
    QTRY_COMPARE(engine->ProgressBar(12)->Text(), QStringLiteral("86"));
    QVERIFY(!engine->showsNoData());
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE"));

    // A stream ended by CLOSE is not a lost link.
    ClickButton(*engine, 4);
    QVERIFY(!engine->showsNoData());
    QTRY_VERIFY(!engine);
}

namespace {

// Numbers the paint passes of one window (the update requests that reach it)
// and notes in which pass each watched control was painted.
class PassRecorder final : public QObject
{
public:
    // Must be set to the window under test, since only update requests that reach it start a new
    // pass. Paints carry the number of the pass they fall in, so two controls painted together
    // hold the same number. Close events are counted for whichever watched object receives them.
    QWidget *window = nullptr;
    int passes = 0;
    QHash<QObject *, QList<int>> paintedIn;
    int closes = 0;
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (receiver == window && event->type() == QEvent::UpdateRequest)
            ++passes;
        else if (event->type() == QEvent::Paint)
            paintedIn[receiver].append(passes);
        else if (event->type() == QEvent::Close)
            ++closes;
        // Returning false lets the event go on to its receiver; the recorder watches and must not
        // change what it measures.
        return false;
    }
};

} // namespace

void TestEngineScreen::aFrameThroughTheProgramsYieldPaintsInOnePass()
{
    ScreenRig rig;
    auto menu = openDataMenu(rig, nullptr);
    QPointer<frmEngine> engine = streamTwoRegisters(rig, *menu);
    QVERIFY(engine);
    QVERIFY(QTest::qWaitForWindowExposed(engine));
    FakeSerialLink *stream = rig.links.value(0);
    stream->feed(frame(135, 175));
    QTRY_COMPARE(engine->ProgressBar(12)->Text(), QStringLiteral("85"));
    QTRY_COMPARE(engine->ProgressBar(9)->Text(), QStringLiteral("14.00"));
    // Clears the paints still waiting from the first frame, so that the recorder installed next
    // starts with the second frame alone.
    QCoreApplication::processEvents();

    // The program's own yield; a close request waits for the first one.
    PassRecorder recorder;
    recorder.window = engine;
    engine->installEventFilter(&recorder);
    ui::BarGauge *coolant = engine->ProgressBar(12);
    ui::BarGauge *battery = engine->ProgressBar(9);
    coolant->installEventFilter(&recorder);
    battery->installEventFilter(&recorder);
    // Serves only as an address for a close event. It is never shown, so closing it disturbs
    // neither the engine screen nor the paint counts.
    QWidget other;
    other.installEventFilter(&recorder);
    // -1 means that the middle of the frame has not been met yet. Both numbers are taken once, at
    // the first yield there, so later yields cannot overwrite them.
    int closesMidFrame = -1;
    int coolantPaintsMidFrame = -1;
    // Decoding yields to the event loop between registers, and this hook stands in that gap. It
    // captures locals by reference, so it has to be replaced before they go out of scope.
    rig.app.yieldEvents = [&] {
        // Between the two registers: the coolant is decoded, the battery not.
        const bool midFrame = closesMidFrame < 0 && coolant->Text() == QStringLiteral("86") &&
                              battery->Text() == QStringLiteral("14.00");
        // Posted, not sent, so that it waits in the queue until the yield serves it. The queue
        // takes ownership of the event and deletes it, which is why it is made with new.
        if (midFrame)
            QCoreApplication::postEvent(&other, new QCloseEvent);
        ui::YieldHoldingPaints();
        if (midFrame) {
            closesMidFrame = recorder.closes;
            coolantPaintsMidFrame = int(recorder.paintedIn.value(coolant).size());
        }
    };
    stream->feed(frame(136, 176));
    QTRY_COMPARE(battery->Text(), QStringLiteral("14.08"));
    QTRY_VERIFY(recorder.paintedIn.contains(battery));

    // The close request made while the frame was half decoded was served
    // there; the coolant's paint waited for the rest of the frame.
    QCOMPARE(closesMidFrame, 1);
    QCOMPARE(coolantPaintsMidFrame, 0);
    // Each changed gauge painted once, both in the same pass.
    QCOMPARE(recorder.paintedIn.value(coolant).size(), 1);
    QCOMPARE(recorder.paintedIn.value(battery).size(), 1);
    // Equal lists mean equal pass numbers. The sizes above would also fit two separate passes with
    // one bar in each, which is the flicker this rules out.
    QCOMPARE(recorder.paintedIn.value(coolant), recorder.paintedIn.value(battery));
    QCOMPARE(coolant->Text(), QStringLiteral("86"));

    // The engine data screen goes before the data menu whose gauges it holds.
    rig.app.yieldEvents = [] {};
    ClickButton(*engine, 4);
    QTRY_VERIFY(!engine);
}

void TestEngineScreen::driveLogHasARowPerFrameAndAColumnPerStreamedGauge()
{
    ScreenRig rig;
    // The log is switched on before the menu is made, and the warning level set with it. The
    // coolant will run from 80 to 84, so a level of 82 falls in the middle, with rows on both
    // sides of it.
    rig.setLocal(QStringLiteral("Log"), QStringLiteral("Enabled"), QStringLiteral("True"));
    rig.setLocal(QStringLiteral("Levels"), QStringLiteral("Gauge12.WarningAbove"),
                 QStringLiteral("82"));
    auto menu = openDataMenu(rig, nullptr);
    QPointer<frmEngine> engine = streamTwoRegisters(rig, *menu);
    QVERIFY(engine && menu->driveLog());
    // The path is copied now because the menu drops its log when the engine screen closes, and the
    // rows are read only after that.
    const QString path = menu->driveLog()->path();
    QCOMPARE(QFileInfo(path).absolutePath(),
             QDir(rig.home.path()).filePath(QStringLiteral("Logs")));

    FakeSerialLink *stream = rig.links.value(0);
    for (int i = 0; i < 5; ++i) {
        // Each frame is awaited before the next one is fed, and each has its own coolant value, so
        // that row i can be matched to frame i: bytes 130 to 134 read 80 to 84.
        stream->feed(frame(quint8(130 + i), 175));
        QTRY_COMPARE(engine->ProgressBar(12)->Text(), QString::number(80 + i));
    }
    ClickButton(*engine, 4); // the session ends with its screen
    QTRY_VERIFY(!engine);
    QVERIFY(!menu->driveLog());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The start, the header, five rows, the end of the last line.
    QCOMPARE(lines.size(), 1 + 1 + 5 + 1);
    QVERIFY2(lines[0].startsWith("# vortana drive log, started "), lines[0].constData());
    // The columns follow the gauge numbers, battery 9 before coolant 12, although the frame
    // carries the coolant first. Gauges whose registers are not streamed get no column.
    QCOMPARE(lines[1], QByteArray("seconds,BATT - (Volts) [V],COOLANT [C],events"));
    for (int i = 0; i < 5; ++i) {
        // The event stands only in the row where the level changes. At 82 the limit itself already
        // counts as a warning, so row 2 says so; 83 and 84 are still warnings but leave the cell
        // empty.
        const QList<QByteArray> cells = lines[2 + i].split(',');
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells[1], QByteArray("14.00"));
        QCOMPARE(cells[2], QByteArray::number(80 + i));
        // The coolant reaches its warning at 82 and stays there.
        QCOMPARE(cells[3], QByteArray(i == 2 ? "COOLANT warning start" : ""));
    }
    QVERIFY(lines.last().isEmpty());
}

void TestEngineScreen::coolantLevelsShowAndClear_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("shown");
    // The four frames carry 130, 155, 165 and 140, which are 80, 105, 115 and 90 in Celsius. In
    // Fahrenheit 105 becomes 105 x 1.8 + 32 = 221. The same bytes must give the same levels in
    // both rows, so limits left in Celsius would fail the second one.
    QTest::newRow("metric") << "C" << QStringList{"80", "105", "115", "90"};
    QTest::newRow("English, the levels turned too")
        << "F" << QStringList{"176", "221", "239", "194"};
}

void TestEngineScreen::coolantLevelsShowAndClear()
{
    QFETCH(QString, unit);
    QFETCH(QStringList, shown);
    ScreenRig rig;
    QString error;
    QVERIFY2(rig.home.writeShipped(assets::HomePart::LocalIni, &error), qPrintable(error));
    // The rig must point at the shipped Local.Ini before the menu is opened, as the settings are
    // read from that path. The test writes no level of its own.
    rig.app.state.skin.LocalIniPath = rig.localIni();
    auto menu = openDataMenu(rig, nullptr);
    QPointer<frmEngine> engine = streamTwoRegisters(rig, *menu, unit);
    QVERIFY(engine);
    FakeSerialLink *stream = rig.links.value(0);
    ui::BarGauge *coolant = engine->ProgressBar(12);

    const auto feed = [&](quint8 byte, const QString &text) {
        stream->feed(frame(byte, 175));
        QTRY_COMPARE(coolant->Text(), text);
    };
    feed(130, shown[0]);
    QCOMPARE(coolant->state()->level(), Level::Normal);
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE"));
    QVERIFY(!engine->flashing());

    feed(155, shown[1]);
    QCOMPARE(coolant->state()->level(), Level::Warning);
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE"));
    QVERIFY(!engine->flashing()); // a warning holds still

    feed(165, shown[2]);
    QCOMPARE(coolant->state()->level(), Level::Critical);
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE - COOLANT CRITICAL"));
    QVERIFY(engine->flashing());
    // Flashing begins with the phase that is on, so a critical reading is marked at once and not
    // half a period later. The two waits after this see it go off and come back.
    QVERIFY(coolant->flashPhase());
    QTRY_VERIFY(!coolant->flashPhase()); // about 2 Hz
    QTRY_VERIFY(coolant->flashPhase());

    // The stream stops: both marks, then the level clears at once with the next frame.
    QTRY_VERIFY_WITH_TIMEOUT(engine->showsNoData(), 3000);
    // The marks add up in a fixed order, the critical gauge before the lost stream. Silence does
    // not clear a level, since the last known reading is still critical.
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE - COOLANT CRITICAL - NO DATA"));
    feed(140, shown[3]);
    QCOMPARE(coolant->state()->level(), Level::Normal);
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("ENGINE"));
    QVERIFY(!engine->flashing());
    // The phase must come to rest on. If flashing stopped in the off half and stayed there, the
    // bar would keep the look of that half though its level is normal again.
    QVERIFY(coolant->flashPhase());
    ClickButton(*engine, 4);
    QTRY_VERIFY(!engine);
}

void TestEngineScreen::tapShowsTheSessionAndLongPressResetsIt_data()
{
    QTest::addColumn<QString>("peakHold"); // [Gauges] PeakHold; null: no such key
    QTest::newRow("a new home's PeakHold=True") << QStringLiteral("True");
    QTest::newRow("a home from before the key") << QString();
    QTest::newRow("the key off") << QStringLiteral("False");
}

void TestEngineScreen::tapShowsTheSessionAndLongPressResetsIt()
{
    QFETCH(QString, peakHold);
    ScreenRig rig;
    // A null string leaves the key out altogether, which is a different case from writing False,
    // though both must behave as off.
    if (!peakHold.isNull())
        rig.setLocal(QStringLiteral("Gauges"), QStringLiteral("PeakHold"), peakHold);
    auto menu = openDataMenu(rig, nullptr);
    QPointer<frmEngine> engine = streamTwoRegisters(rig, *menu);
    QVERIFY(engine);
    QVERIFY(QTest::qWaitForWindowExposed(engine));
    FakeSerialLink *stream = rig.links.value(0);
    ui::BarGauge *coolant = engine->ProgressBar(12);
    for (const quint8 byte : {140, 160, 130, 150}) { // 90, 110, 80, 100
        stream->feed(frame(byte, 175));
        QTRY_COMPARE(coolant->Text(), QString::number(byte - 50));
    }
    // The peak is 110 although the last reading is 100. It is kept in the gauge state whether or
    // not peak hold is on; the key decides only what is shown and whether touches act.
    QCOMPARE(coolant->state()->PeakValue(), 110);
    QVERIFY(!engine->statsLabel()->isVisible());
    if (peakHold != QLatin1String("True")) {
        // Neither the mark nor the figures: a tap, a long press and a touch show nothing.
        QVERIFY(!coolant->peakHold());
        QTest::mouseClick(coolant, Qt::LeftButton);
        QTest::mousePress(coolant, Qt::LeftButton);
        // Waits past the long-press time, so that a hold would have taken effect by now if it were
        // active. The peak still being 110 afterwards shows that nothing was reset.
        QTest::qWait(ui::BarGauge::kLongPressMs + 200);
        QTest::mouseRelease(coolant, Qt::LeftButton);
        QVERIFY(!engine->statsLabel()->isVisible());
        QCOMPARE(coolant->state()->PeakValue(), 110);
        ClickButton(*engine, 4);
        QTRY_VERIFY(!engine);
        return;
    }
    QVERIFY(coolant->peakHold());

    QTest::mouseClick(coolant, Qt::LeftButton);
    QVERIFY(engine->statsLabel()->isVisible());
    // Taken over the four readings 90, 110, 80 and 100: the lowest is 80, the highest 110, and the
    // average 380 / 4 = 95.
    QCOMPARE(engine->statsLabel()->text(), QStringLiteral("LO 80 AV 95 HI 110 C"));
    // Over its own bar, leaving every caption readable.
    QVERIFY(engine->statsLabel()->geometry().intersects(coolant->geometry()));
    for (int i = 0; i < 20; ++i)
        QVERIFY2(!engine->statsLabel()->geometry().intersects(engine->Label1(i)->geometry()),
                 qPrintable(engine->Label1(i)->text()));
    QTRY_VERIFY_WITH_TIMEOUT(!engine->statsLabel()->isVisible(), frmEngine::kStatsShownMs + 2000);

    // Held: no tap, the session starts again.
    QTest::mousePress(coolant, Qt::LeftButton);
    // RESET appears while the button is still down, from the long-press time alone. The release
    // that follows must not count as a tap, or the text would change to the session figures.
    QTRY_VERIFY(engine->statsLabel()->isVisible());
    QCOMPARE(engine->statsLabel()->text(), QStringLiteral("RESET"));
    QTest::mouseRelease(coolant, Qt::LeftButton);
    QCOMPARE(engine->statsLabel()->text(), QStringLiteral("RESET"));
    QVERIFY(!coolant->state()->PeakValue());
    QCOMPARE(coolant->Text(), QStringLiteral("100")); // the reading stays
    // The first reading after the reset. Low, average and high must all be 85; any other figure
    // would mean that something of the old session had survived.
    stream->feed(frame(135, 175));
    QTRY_COMPARE(coolant->Text(), QStringLiteral("85"));
    QTest::mouseClick(coolant, Qt::LeftButton);
    QCOMPARE(engine->statsLabel()->text(), QStringLiteral("LO 85 AV 85 HI 85 C"));
    QCOMPARE(coolant->state()->PeakValue(), 85);

    // A touch is a tap too.
    std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    // The label is still up from the mouse click, so it is hidden first; otherwise the check below
    // would pass without the touch doing anything.
    engine->statsLabel()->hide();
    // Press and release are separate statements because each touch sequence is sent when its
    // temporary is destroyed, at the end of the statement.
    QTest::touchEvent(coolant, screen.get()).press(0, QPoint(5, 5));
    QTest::touchEvent(coolant, screen.get()).release(0, QPoint(5, 5));
    QTRY_VERIFY(engine->statsLabel()->isVisible());
    ClickButton(*engine, 4);
    QTRY_VERIFY(!engine);
}

void TestEngineScreen::shiftLightFlashesTheBorderAtItsSpeed()
{
    ScreenRig rig;
    rig.setLocal(QStringLiteral("ShiftLight"), QStringLiteral("Rpm"), QStringLiteral("6500"));
    auto menu = openDataMenu(rig, nullptr);
    rig.app.state.link.ActiveDataScreen = QStringLiteral("ENGINE");
    // The engine speed takes two registers, high byte and low byte, so this test marks its own
    // pair and does not use the coolant and battery helper.
    rig.app.state.registers.AvailableRegisters[0x00] = true;
    rig.app.state.registers.AvailableRegisters[0x01] = true;
    ClickButton(*menu, 0);
    QPointer<frmEngine> engine = menu->engineScreen();
    QVERIFY(engine);
    FakeSerialLink *stream = rig.links.value(0);
    // Sends the raw speed, high byte first, and waits for the text. A step is worth 12.5 rpm:
    // 0x0200 is 512 and shows 6400, 0x0208 is 520 and shows 6500.
    const auto rpm = [&](quint16 raw, const char *text) {
        stream->feed(QByteArray::fromHex("FF02") + char(raw >> 8) + char(raw & 0xFF));
        QTRY_COMPARE(engine->ProgressBar(1)->Text(), QLatin1String(text));
    };
    // The pieces whose middle shows the light, on the screen as painted.
    const auto lit = [&] {
        // Counts the border pieces whose centre pixel has the light's colour in a fresh rendering:
        // 4 when lit, 0 when dark. Anything between would mean that the pieces do not flash
        // together.
        const QImage painted = engine->grab().toImage();
        int shown = 0;
        for (const QRect &piece : engine->shiftBorder())
            shown += painted.pixelColor(piece.center()) == QColor(0x20, 0x90, 0xff) ? 1 : 0;
        return shown;
    };
    rpm(0x0200, "6400");
    QVERIFY(!engine->shiftLightOn());
    QCOMPARE(lit(), 0);
    // Exactly the speed that was set: the light comes on at the limit, not first above it. The
    // step before, at 6400, had to leave it dark.
    rpm(0x0208, "6500");
    QVERIFY(engine->shiftLightOn());
    QCOMPARE(lit(), 4);
    QTRY_COMPARE(lit(), 0); // flashing
    QTRY_COMPARE(lit(), 4);
    // The border frames the screen and lets every control be.
    const QRect inner = engine->rect().adjusted(
        engine->shiftBorder()[2].width(), engine->shiftBorder()[0].height(),
        -engine->shiftBorder()[3].width(), -engine->shiftBorder()[1].height());
    for (int n = 1; n <= 20; ++n)
        QVERIFY(inner.contains(engine->ProgressBar(n)->geometry()));
    // Below the limit the light goes out with the same frame, whichever half of its flash it was
    // in, so the border can be checked at once without waiting.
    rpm(0x0100, "3200");
    QVERIFY(!engine->shiftLightOn());
    QCOMPARE(lit(), 0);
    ClickButton(*engine, 4);
    QTRY_VERIFY(!engine);
}

// QTEST_MAIN supplies main with a QApplication, which widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestEngineScreen)
#include "tst_engine.moc"
