/*
 * Drives the screen for the three init bytes and the six delays D1 to D6 through real key presses
 * and clicks, and checks three places after each action: the boxes, the running values in the app
 * state and the per-user store. The running values fill the boxes when a screen is loaded, and
 * edits stay in the boxes until button 1 applies them or button 0 puts the defaults back. An entry
 * that fails its check leaves both state and store alone, while a failed write leaves the new
 * value in the state. Each test builds its own rig first and the screen after it, because the
 * screen works on the rig's app.
 */
#include "SafeFile.h"
#include "ScreenRig.h"
#include "frmAdvance.h"

#include <QLineEdit>
#include <QtTest>

using namespace vortana;
using namespace vortana::test;
using screens::frmAdvance;

namespace {

const QString kSection = QStringLiteral("Settings");

// The screen's callback writes to messages, so messages is declared first: it exists before the
// screen does and outlives it.
struct Advance
{
    QStringList messages;
    frmAdvance screen;

    explicit Advance(ScreenRig &rig)
        : screen(rig.app, [this](const QString &text) { messages << text; })
    {
        screen.Load();
        screen.show();
    }
    // Button 0 stores the defaults, 1 applies the boxes and 2 closes the screen.
    void click(int index) { ClickButton(screen, index); }
    void type(QLineEdit *box, const QString &text)
    {
        // The box has to be emptied first. Typed keys obey the length limit, so 40 typed behind a
        // full 100 would be dropped.
        box->clear();
        QTest::keyClicks(box, text);
    }
};

QString stored(ScreenRig &rig, const QString &name)
{
    // The marker tells a key that was never written from one stored with an empty value.
    return rig.settings->value(kSection, name).value_or(QStringLiteral("<absent>"));
}

// Sets the running values in the app state and writes nothing to the store, which is why the tests
// can expect keys to be absent.
void fillFromStore(ScreenRig &rig)
{
    AppState &s = rig.app.state;
    s.params.InitBytes = {QStringLiteral("FF"), QStringLiteral("FF"), QStringLiteral("EF")};
    s.params.D1 = s.params.D2 = s.params.D3 = QStringLiteral("100");
    s.params.D4 = s.params.D5 = s.params.D6 = QStringLiteral("25");
}

} // namespace

class TestAdvanceScreen : public QObject
{
    Q_OBJECT

private slots:
    void showsTheRunningValuesAndWritesNothing();
    void defaultStoresTheDefaults();
    void applyTakesWhatTheLinkCanUse();
    void applyRefusesEntriesThatCannotWork_data();
    void applyRefusesEntriesThatCannotWork();
    void applyThatCannotBeStoredIsSaid();
    void closeDropsEditsNotApplied();
};

void TestAdvanceScreen::showsTheRunningValuesAndWritesNothing()
{
    ScreenRig rig;
    fillFromStore(rig);
    // Differs from the 25 set by the helper, so a 7 in the box shows that the text comes from the
    // running state.
    rig.app.state.params.D4 = QStringLiteral("7");
    Advance a(rig);
    QCOMPARE(a.screen.txtEngine[2]->text(), QStringLiteral("EF"));
    QCOMPARE(a.screen.txtD[3]->text(), QStringLiteral("7"));
    QCOMPARE(a.screen.txtD[0]->maxLength(), 3);
    QCOMPARE(a.screen.txtEngine[0]->maxLength(), 2);
    QCOMPARE(a.screen.size(), QSize(306, 184));
    QCOMPARE(stored(rig, QStringLiteral("EngineInit")), QStringLiteral("<absent>"));
}

void TestAdvanceScreen::defaultStoresTheDefaults()
{
    ScreenRig rig;
    fillFromStore(rig);
    // One byte and one delay are moved off their defaults, so the test sees that the button
    // changes the running values as well as the store.
    rig.app.state.params.InitBytes.Byte1 = QStringLiteral("00");
    rig.app.state.params.D6 = QStringLiteral("0");
    Advance a(rig);
    a.click(0);
    // The three bytes are stored as one joined string under a single key, whereas each delay has
    // its own.
    QCOMPARE(stored(rig, QStringLiteral("EngineInit")), QStringLiteral("FFFFEF"));
    const QStringList delays{"100", "100", "100", "25", "25", "25"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(stored(rig, QStringLiteral("D%1").arg(i + 1)), delays[i]);
    QCOMPARE(rig.app.state.params.InitBytes.Byte1, QStringLiteral("FF"));
    QCOMPARE(rig.app.state.params.D6, QStringLiteral("25"));
    QVERIFY(a.messages.isEmpty());
    QVERIFY(a.screen.isVisible());
}

void TestAdvanceScreen::applyTakesWhatTheLinkCanUse()
{
    ScreenRig rig;
    fillFromStore(rig);
    Advance a(rig);
    a.type(a.screen.txtEngine[0], QStringLiteral("00"));
    a.type(a.screen.txtEngine[2], QStringLiteral("1a"));
    // 0 here and 999 below are the two ends of the accepted range.
    a.type(a.screen.txtD[5], QStringLiteral("0"));
    a.type(a.screen.txtD[2], QStringLiteral("999"));
    a.click(1);
    QVERIFY(a.messages.isEmpty());
    // The untouched middle byte keeps its FF, and the typed 1a is stored in lower case as entered.
    QCOMPARE(stored(rig, QStringLiteral("EngineInit")), QStringLiteral("00FF1a"));
    QCOMPARE(stored(rig, QStringLiteral("D6")), QStringLiteral("0"));
    QCOMPARE(rig.app.state.params.D3, QStringLiteral("999"));
    QCOMPARE(rig.app.state.params.InitBytes.Byte3, QStringLiteral("1a"));
}

void TestAdvanceScreen::applyThatCannotBeStoredIsSaid()
{
    ScreenRig rig;
    fillFromStore(rig);
    // Puts a settings file on disk first, so there are bytes to compare with after the failed
    // write.
    QVERIFY(rig.settings->setValue(kSection, QStringLiteral("D2"), QStringLiteral("100")));
    QFile file(rig.settings->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    Advance a(rig);
    a.type(a.screen.txtD[1], QStringLiteral("40"));
    // Fails the write step with a full disk and lets the other steps through.
    FileFaults::SetInjectorForTests(
        [](FileFaults::Step step) { return step == FileFaults::Step::Write ? ENOSPC : 0; });
    a.click(1);
    // Taken out right after the click, so that later writes do not fail too.
    FileFaults::SetInjectorForTests({});

    QCOMPARE(a.messages, QStringList{QStringLiteral("NOT SAVED: ") +
                                     QFileInfo(rig.settings->fileName()).fileName()});
    QVERIFY(a.screen.isVisible());
    QCOMPARE(rig.app.state.params.D2, QStringLiteral("40")); // in use for this run
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old file must survive byte for byte; a half-written one would lose the settings already
    // there.
    QCOMPARE(file.readAll(), before);
}

void TestAdvanceScreen::applyRefusesEntriesThatCannotWork_data()
{
    QTest::addColumn<int>("box"); // 0-2 bytes, 3-8 delays
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("one-digit byte") << 1 << "F"
                                    << "INIT BYTE 2: USE TWO HEX DIGITS";
    QTest::newRow("byte not hex") << 0 << "G1"
                                  << "INIT BYTE 1: USE TWO HEX DIGITS";
    QTest::newRow("empty byte") << 2 << ""
                                << "INIT BYTE 3: USE TWO HEX DIGITS";
    QTest::newRow("empty delay") << 3 << ""
                                 << "D1: USE A WHOLE NUMBER 0 TO 999";
    QTest::newRow("delay with a letter") << 5 << "1a"
                                         << "D3: USE A WHOLE NUMBER 0 TO 999";
    // Two characters fit the three-character box, so the sign does reach the check made on apply.
    QTest::newRow("negative delay") << 8 << "-5"
                                    << "D6: USE A WHOLE NUMBER 0 TO 999";
    QTest::newRow("delay with a fraction") << 7 << "2.5"
                                           << "D5: USE A WHOLE NUMBER 0 TO 999";
}

void TestAdvanceScreen::applyRefusesEntriesThatCannotWork()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, message);

    ScreenRig rig;
    fillFromStore(rig);
    QVERIFY(
        rig.settings->setValue(kSection, QStringLiteral("EngineInit"), QStringLiteral("FFFFEF")));
    Advance a(rig);
    // For the row with box 3 this is the same box, and the empty text replaces the 50.
    a.type(a.screen.txtD[0], QStringLiteral("50")); // a good edit beside the bad one
    // Box 5 becomes txtD[2], which is D3; box 1 stays txtEngine[1], the second byte.
    a.type(box < 3 ? a.screen.txtEngine[box] : a.screen.txtD[box - 3], text);
    a.click(1);

    QCOMPARE(a.messages, QStringList{message});
    QCOMPARE(stored(rig, QStringLiteral("EngineInit")), QStringLiteral("FFFFEF"));
    // The good edit is not stored either: one bad entry holds back the whole set.
    QCOMPARE(stored(rig, QStringLiteral("D1")), QStringLiteral("<absent>"));
    QCOMPARE(rig.app.state.params.D1, QStringLiteral("100"));
    QCOMPARE(rig.app.state.params.InitBytes.Byte2, QStringLiteral("FF"));
    QVERIFY(a.screen.isVisible());
}

void TestAdvanceScreen::closeDropsEditsNotApplied()
{
    ScreenRig rig;
    fillFromStore(rig);
    {
        // The inner block destroys the first screen, so the second one below has just the app
        // state to fill its boxes from.
        Advance a(rig);
        a.type(a.screen.txtD[0], QStringLiteral("5"));
        a.click(2);
        QVERIFY(!a.screen.isVisible());
    }
    QCOMPARE(rig.app.state.params.D1, QStringLiteral("100"));
    QCOMPARE(stored(rig, QStringLiteral("D1")), QStringLiteral("<absent>"));
    Advance again(rig);
    QCOMPARE(again.screen.txtD[0]->text(), QStringLiteral("100"));
}

// Creates the QApplication before any test runs, which the rig needs.
QTEST_MAIN(TestAdvanceScreen)
#include "tst_advance.moc"
