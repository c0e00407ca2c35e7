// The fault code screen on real widgets and the real channel, against the
// simulated unit on a pseudo-terminal: DTC and its key, the codes with their
// meanings and states, ERASE asked and answered, CLOSE back to the data menu.
#include "ScreenRig.h"

#include "SimulatorThread.h"
#include "SkinLabel.h"
#include "WakeUnit.h"
#include "frmCodes.h"
#include "frmMenu.h"
#include "frmQuestion.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

using namespace vortana;
using namespace vortana::test;
using namespace vortana::screens;

namespace {

// A home with the shipped skins, Local.Ini and FaultCodes.ini, and a data menu
// whose channels reach the simulated unit.
struct CodesRig : ScreenRig
{
    ecusim::SimulatorThread sim;
    std::unique_ptr<frmMenu> menu;
    ScreenServices screenServices = services();

    explicit CodesRig(const ecusim::EcuOptions &unit) : sim(unit)
    {
        wire(app, {.time = Time::System, .store = Store::User, .yield = Yield::RunEvents});
    }

    bool begin(bool woken = true, const QString &resolution = QStringLiteral("500x300"))
    {
        if (!home.writeShipped(assets::HomePart::Skins | assets::HomePart::LocalIni) ||
            !useSkin(QStringLiteral("Night"), resolution) || !sim.start())
            return false;
        app.state.skin.LocalIniPath = localIni();
        app.state.choices.ComPort = 1;
        app.state.link.LinkActive = true;
        realDevice = sim.slavePath();
        if (woken && !WakeUnit(realDevice))
            return false;
        menu = std::make_unique<frmMenu>(app, screenServices, std::function<void()>{});
        menu->setAttribute(Qt::WA_DeleteOnClose, false);
        menu->Load();
        menu->show();
        return true;
    }
};

ecusim::EcuOptions twoCodes()
{
    ecusim::EcuOptions unit;
    unit.codes = {{0x13, 0}, {0x08, 3}};
    return unit;
}

const QStringList kTwoRows = {"13  ENGINE COOLANT TEMPERATURE SENSOR\nPRESENT NOW",
                              "CODE 08 (NO DESCRIPTION)\nLAST SEEN 3 STARTS AGO"};

} // namespace

class TestCodesScreen : public QObject
{
    Q_OBJECT
private slots:
    void dtcFollowsTheKey_data();
    void dtcFollowsTheKey();
    void listsErasesOnYesAndKeepsOnNo();
    void aUnitThatDoesNotAnswerIsSaidSo();
    void aUnitWithoutCodesIsSaidSo();
    void anEraseThatLeftTheCodesSaysSo();
    void theEraseQuestionIsSkinnedAndNoItsDefault();
};

void TestCodesScreen::dtcFollowsTheKey_data()
{
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("screen");
    QTest::newRow("a Local.Ini without the key keeps the placeholder") << QString() << false;
    QTest::newRow("Enabled=False keeps the placeholder") << "False" << false;
    QTest::newRow("Enabled=True opens the fault code screen") << "True" << true;
}

void TestCodesScreen::dtcFollowsTheKey()
{
    QFETCH(QString, enabled);
    QFETCH(bool, screen);
    ScreenRig rig;
    rig.setLocal(QStringLiteral("Skins"), QStringLiteral("UseSkins"), QStringLiteral("False"));
    if (!enabled.isEmpty())
        rig.setLocal(QStringLiteral("Codes"), QStringLiteral("Enabled"), enabled);
    rig.app.state.link.LinkActive = true;
    rig.app.state.choices.ComPort = 1;
    frmMenu menu(rig.app, rig.services(), {});
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.Load();
    menu.show();
    ClickButton(menu, 2);
    QCOMPARE(bool(menu.codesScreen()), screen);
    QCOMPARE(rig.messages, screen ? QStringList{} : QStringList{"NOT IMPLEMENTED AT THIS TIME"});
    QCOMPARE(menu.isVisible(), !screen);
    // The placeholder sends nothing; the screen asks on the second channel only.
    QCOMPARE(rig.links.size(), 2);
    QVERIFY(rig.links[0]->written().isEmpty());
    QCOMPARE(rig.links[1]->written().isEmpty(), !screen);
    if (screen) {
        // A fake unit that answers nothing: the reading ends, bounded, with the stop sent.
        QCOMPARE(rig.links[1]->written().front(), char(0xD1));
        QCOMPARE(rig.links[1]->written().back(), char(0x30));
        QVERIFY(!rig.links[1]->isOpen());
        ClickButton(*menu.codesScreen(), 2); // CLOSE: back to the data menu
        QTRY_VERIFY(menu.isVisible());
    }
}

void TestCodesScreen::listsErasesOnYesAndKeepsOnNo()
{
    CodesRig rig(twoCodes());
    QVERIFY(rig.begin());
    ClickButton(*rig.menu, 2);
    frmCodes *codes = rig.menu->codesScreen();
    QVERIFY(codes);
    QVERIFY(!rig.menu->isVisible());
    QCOMPARE(codes->rows(), kTwoRows);
    QCOMPARE(codes->lblIdentity()->text(), QStringLiteral("UNIT 0488 23710-50F00"));
    // Read, then left alone: the port is free for the stream again.
    QVERIFY(!rig.menu->NissanComCodes()->isOpen());

    rig.prompter.answers.push_back(Answer::No);
    ClickButton(*codes, 1);
    QCOMPARE(rig.prompter.shown.size(), 1);
    QCOMPARE(rig.prompter.shown[0].text, frmCodes::eraseQuestion());
    QVERIFY(rig.prompter.shown[0].text.contains(QStringLiteral("ENGINE MUST BE OFF")));
    QCOMPARE(codes->rows(), kTwoRows);
    QVERIFY(!rig.sim.received().contains(char(0xC1)));

    ClickButton(*codes, 0); // READ again: the same
    QCOMPARE(codes->rows(), kTwoRows);

    rig.prompter.answers.push_back(Answer::Yes);
    ClickButton(*codes, 1);
    QCOMPARE(codes->rows(), QStringList{"ERASED\nNO FAULTS STORED NOW"});
    QVERIFY(rig.sim.received().contains(QByteArray::fromHex("C1F030D1F030")));

    ClickButton(*codes, 2);
    QTRY_VERIFY(rig.menu->isVisible());
    QTRY_VERIFY(!rig.menu->codesScreen());
}

void TestCodesScreen::aUnitThatDoesNotAnswerIsSaidSo()
{
    // Never woken, as with the ignition off: the unit hears nothing.
    CodesRig rig(twoCodes());
    QVERIFY(rig.begin(false));
    QElapsedTimer timer;
    timer.start();
    ClickButton(*rig.menu, 2);
    frmCodes *codes = rig.menu->codesScreen();
    QVERIFY(codes);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(codes->rows().size(), 1);
    QVERIFY2(codes->rows()[0].startsWith(QStringLiteral("NO ANSWER")),
             qPrintable(codes->rows()[0]));
    QVERIFY(codes->lblIdentity()->text().isEmpty());
    QVERIFY(rig.sim.received().endsWith(char(0x30)));
}

void TestCodesScreen::aUnitWithoutCodesIsSaidSo()
{
    // Awake, it answers the stop, but none of the fault code commands.
    ecusim::EcuOptions unit;
    unit.offersCodes = false;
    CodesRig rig(unit);
    QVERIFY(rig.begin());
    ClickButton(*rig.menu, 2);
    frmCodes *codes = rig.menu->codesScreen();
    QVERIFY(codes);
    QCOMPARE(codes->rows(), QStringList{"THIS UNIT DOES NOT OFFER FAULT CODES"});
}

void TestCodesScreen::anEraseThatLeftTheCodesSaysSo()
{
    ecusim::EcuOptions unit = twoCodes();
    unit.fault = ecusim::Fault::KeepsCodes;
    CodesRig rig(unit);
    QVERIFY(rig.begin());
    ClickButton(*rig.menu, 2);
    frmCodes *codes = rig.menu->codesScreen();
    QVERIFY(codes);
    rig.prompter.answers.push_back(Answer::Yes);
    ClickButton(*codes, 1);
    QCOMPARE(codes->rows(), QStringList{"NOT ERASED\nTHE UNIT KEPT ITS CODES: 13, 08"} + kTwoRows);
}

void TestCodesScreen::theEraseQuestionIsSkinnedAndNoItsDefault()
{
    // The program's own question, not the prompter's box, at 800 x 480.
    CodesRig rig(twoCodes());
    rig.screenServices.confirm = {};
    QVERIFY(rig.begin(true, QStringLiteral("800x480")));
    ClickButton(*rig.menu, 2);
    frmCodes *codes = rig.menu->codesScreen();
    QVERIFY(codes);

    // Answers the question shown next from inside its own loop, and says how it looked.
    struct Seen
    {
        bool asked = false;
        int buttonHeight = 0;
        bool insideTheScreen = false;
        QString text;
    } seen;
    auto answerNext = [&](const std::function<void(dialogs::frmQuestion &)> &answer) {
        QTimer::singleShot(0, [&, answer] {
            auto *question =
                qobject_cast<dialogs::frmQuestion *>(QApplication::activeModalWidget());
            if (!question)
                return;
            seen.asked = true;
            seen.buttonHeight =
                std::min(question->control(QStringLiteral("imgButtons"), 0)->height(),
                         question->control(QStringLiteral("imgButtons"), 1)->height());
            seen.insideTheScreen = codes->geometry().contains(question->geometry());
            seen.text = question->lblMessage()->text();
            answer(*question);
        });
    };

    // Return takes the default: NO, and nothing is erased.
    answerNext([](dialogs::frmQuestion &q) { QTest::keyClick(&q, Qt::Key_Return); });
    ClickButton(*codes, 1);
    QVERIFY(seen.asked);
    QVERIFY2(seen.buttonHeight >= 48, qPrintable(QString::number(seen.buttonHeight)));
    QVERIFY(seen.insideTheScreen);
    QCOMPARE(seen.text, frmCodes::eraseQuestion());
    QVERIFY(rig.prompter.shown.isEmpty());
    QVERIFY(!rig.sim.received().contains(char(0xC1)));
    QCOMPARE(codes->rows(), kTwoRows);

    // YES erases, and the screen says it was done.
    seen = {};
    answerNext([](dialogs::frmQuestion &q) { ClickButton(q, 0); });
    ClickButton(*codes, 1);
    QVERIFY(seen.asked);
    QVERIFY(rig.sim.received().contains(char(0xC1)));
    QCOMPARE(codes->rows(), QStringList{"ERASED\nNO FAULTS STORED NOW"});
}

QTEST_MAIN(TestCodesScreen)
#include "tst_codes.moc"
