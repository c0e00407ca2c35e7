// The fault code screen on real widgets and the real channel, against the
// simulated unit on a pseudo-terminal: DTC and its key, the codes with their
// meanings and states, ERASE asked and answered, CLOSE back to the data menu.
#include "ScreenRig.h"

#include "CodesLayout.h"
#include "SimulatorThread.h"
#include "SkinLabel.h"
#include "WakeUnit.h"
#include "frmCodes.h"
#include "frmEngine.h"
#include "frmMenu.h"
#include "frmQuestion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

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

    // Against the simulated unit, or the unit at the end of `device`.
    bool begin(bool woken = true, const QString &resolution = QStringLiteral("500x300"),
               const QString &device = {})
    {
        if (!home.writeShipped(assets::HomePart::Skins | assets::HomePart::LocalIni) ||
            !useSkin(QStringLiteral("Night"), resolution) || (device.isEmpty() && !sim.start()))
            return false;
        app.state.skin.LocalIniPath = localIni();
        app.state.choices.ComPort = 1;
        app.state.link.LinkActive = true;
        realDevice = device.isEmpty() ? sim.slavePath() : device;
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

// A unit on a raw pseudo-terminal that answers D1 400 ms late, then floods:
// 400 ms after F0 it sends bytes without a pause for ten seconds, frames that
// never repeat among them, deaf to the stop. Its clock tells when it flooded.
class LateFloodUnit : public QThread
{
public:
    LateFloodUnit()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // A full terminal never holds the unit up: what does not fit is lost.
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        start();
    }
    ~LateFloodUnit() override
    {
        m_stop = true;
        wait();
        if (m_master >= 0)
            ::close(m_master);
    }
    QString path() const { return m_path; }
    bool flooding() const { return m_flooding; }
    bool floodOver() const { return m_floodOver; }
    QByteArray heard() const
    {
        QMutexLocker lock(&m_mutex);
        return m_heard;
    }

protected:
    void run() override
    {
        QElapsedTimer clock;
        clock.start();
        qint64 echoAt = -1, floodFrom = -1;
        quint8 n = 0;
        while (!m_stop) {
            pollfd fd{m_master, POLLIN, 0};
            if (::poll(&fd, 1, m_flooding ? 0 : 5) > 0 && (fd.revents & POLLIN)) {
                char buffer[64];
                const ssize_t got = ::read(m_master, buffer, sizeof buffer);
                for (ssize_t i = 0; i < got; ++i) {
                    const quint8 byte = quint8(buffer[i]);
                    QMutexLocker lock(&m_mutex);
                    m_heard += char(byte);
                    m_last3 = (m_last3 << 8 | byte) & 0xFFFFFF;
                    if (m_last3 == 0xFFFFEF)
                        send(QByteArray::fromHex("10"));
                    else if (byte == 0xD1 && echoAt < 0)
                        echoAt = clock.elapsed() + 400;
                    else if (byte == 0xF0 && floodFrom < 0)
                        floodFrom = clock.elapsed() + 400;
                }
            } else if (fd.revents & (POLLHUP | POLLERR)) {
                QThread::msleep(5);
            }
            const qint64 now = clock.elapsed();
            if (echoAt >= 0 && now >= echoAt) {
                send(QByteArray::fromHex("2E"));
                echoAt = -2;
            }
            if (floodFrom >= 0 && now >= floodFrom && !m_floodOver) {
                m_flooding = true;
                // Frames of codes, each unlike the one before.
                n = quint8((n + 2) % 40);
                send(QByteArray::fromHex("FF0213") + char(n) + QByteArray::fromHex("FF0221") +
                     char(n + 1));
                if (now >= floodFrom + 10'000) {
                    m_flooding = false;
                    m_floodOver = true;
                }
            }
        }
    }

private:
    void send(const QByteArray &bytes)
    {
        if (::write(m_master, bytes.constData(), size_t(bytes.size())) < 0)
            QThread::msleep(1); // the terminal is full, or nobody has it open
    }

    int m_master = -1;
    QString m_path;
    quint32 m_last3 = 0;
    std::atomic<bool> m_stop = false, m_flooding = false, m_floodOver = false;
    mutable QMutex m_mutex;
    QByteArray m_heard;
};

} // namespace

class TestCodesScreen : public QObject
{
    Q_OBJECT
private slots:
    void dtcFollowsTheKey_data();
    void dtcFollowsTheKey();
    void listsErasesOnYesAndKeepsOnNo();
    void aUnitThatDoesNotAnswerIsSaidSo();
    void closeTakesEffectWhileALateUnitFloods();
    void aUnitWithoutCodesIsSaidSo();
    void anEraseThatLeftTheCodesSaysSo();
    void theEraseQuestionIsSkinnedAndNoItsDefault();
    void theCodesGoIntoTheSessionsDriveLog();
    void withoutItsKeysTheScreenStandsAsTheDefaultSkinShowsIt();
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
    // A fake unit that answers nothing: the reading ends, bounded, on the fake clock.
    for (int i = 0; i < 200 && screen && menu.codesScreen()->visiting(); ++i) {
        rig.clock.advance(100);
        QTest::qWait(25);
    }
    QVERIFY(!screen || !menu.codesScreen()->visiting());
    // The placeholder sends nothing; the screen asks on the second channel only.
    QCOMPARE(rig.links.size(), 2);
    QVERIFY(rig.links[0]->written().isEmpty());
    QCOMPARE(rig.links[1]->written().isEmpty(), !screen);
    if (screen) {
        // The stop sent last, the channel closed.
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
    QCOMPARE(codes->rows(), QStringList{"READING THE FAULT CODES..."});
    QTRY_VERIFY(!codes->visiting());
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
    QTRY_VERIFY(!codes->visiting());
    QCOMPARE(codes->rows(), kTwoRows);

    rig.prompter.answers.push_back(Answer::Yes);
    ClickButton(*codes, 1);
    QTRY_VERIFY(!codes->visiting());
    QCOMPARE(codes->rows(), QStringList{"ERASED\nNO FAULTS STORED NOW"});
    QCOMPARE(codes->erased(), std::optional<bool>(true));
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
    QTRY_VERIFY_WITH_TIMEOUT(!codes->visiting(), 10000);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(codes->rows().size(), 1);
    QVERIFY2(codes->rows()[0].startsWith(QStringLiteral("NO ANSWER")),
             qPrintable(codes->rows()[0]));
    QVERIFY(codes->lblIdentity()->text().isEmpty());
    QVERIFY(rig.sim.received().endsWith(char(0x30)));
}

// The visit runs on the event loop: while the unit floods, the screen says it is
// reading and CLOSE ends the visit there, the stop sent, long before the flood
// would have ended.
void TestCodesScreen::closeTakesEffectWhileALateUnitFloods()
{
    LateFloodUnit unit;
    if (unit.path().isEmpty())
        QSKIP("no pseudo-terminal can be opened on this machine");
    CodesRig rig(twoCodes());
    QVERIFY(rig.begin(true, QStringLiteral("500x300"), unit.path()));
    ClickButton(*rig.menu, 2);
    frmCodes *codes = rig.menu->codesScreen();
    QVERIFY(codes);
    QTRY_VERIFY_WITH_TIMEOUT(unit.flooding(), 10000);
    QTest::qWait(200);
    QVERIFY(codes->visiting());
    QCOMPARE(codes->rows(), QStringList{"READING THE FAULT CODES..."});
    ClickButton(*codes, 2);
    QVERIFY(rig.menu->isVisible());
    QVERIFY(!rig.menu->NissanComCodes()->isOpen());
    QVERIFY(!unit.floodOver());
    QTRY_VERIFY(!rig.menu->codesScreen());
    // Once the program lets go, the terminal echoes the flood back (never a 30 or a D0).
    QTRY_VERIFY2(unit.heard().indexOf(char(0x30), unit.heard().indexOf(char(0xF0))) > 0,
                 unit.heard().toHex().constData());
    // Nothing went out after that stop: the visit ended there.
    QTest::qWait(200);
    const QByteArray heard = unit.heard();
    for (const char command : {'\xD0', '\xD1', '\xC1', '\xF0'})
        QVERIFY2(heard.indexOf(command, heard.lastIndexOf(char(0x30))) < 0,
                 heard.toHex().constData());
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
    QTRY_VERIFY_WITH_TIMEOUT(!codes->visiting(), 10000);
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
    QTRY_VERIFY(!codes->visiting());
    rig.prompter.answers.push_back(Answer::Yes);
    ClickButton(*codes, 1);
    QTRY_VERIFY(!codes->visiting());
    QCOMPARE(codes->rows(), QStringList{"NOT ERASED\nTHE UNIT KEPT ITS CODES: 13, 08"} + kTwoRows);
    QCOMPARE(codes->erased(), std::optional<bool>(false));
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
    QTRY_VERIFY(!codes->visiting());

    // Answers the question shown next from inside its own loop, and says how it looked.
    struct Seen
    {
        bool asked = false;
        int buttonHeight = 0;
        bool insideTheScreen = false;
        QString text;
    } seen;
    auto answerNext = [&](const std::function<void(screens::frmQuestion &)> &answer) {
        QTimer::singleShot(0, [&, answer] {
            auto *question =
                qobject_cast<screens::frmQuestion *>(QApplication::activeModalWidget());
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
    answerNext([](screens::frmQuestion &q) { QTest::keyClick(&q, Qt::Key_Return); });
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
    answerNext([](screens::frmQuestion &q) { ClickButton(q, 0); });
    ClickButton(*codes, 1);
    QVERIFY(seen.asked);
    QTRY_VERIFY(!codes->visiting());
    QVERIFY(rig.sim.received().contains(char(0xC1)));
    QCOMPARE(codes->rows(), QStringList{"ERASED\nNO FAULTS STORED NOW"});
}

void TestCodesScreen::theCodesGoIntoTheSessionsDriveLog()
{
    CodesRig rig(twoCodes());
    rig.screenServices.logDrives = true;
    QVERIFY(rig.begin());
    const auto logs = [&] {
        return QDir(rig.home.path(QStringLiteral("Logs")))
            .entryInfoList({QStringLiteral("*.csv")}, QDir::Files);
    };
    const auto readLog = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Read before any drive of the session: they wait for its first log.
    ClickButton(*rig.menu, 2);
    QVERIFY(rig.menu->codesScreen());
    QTRY_COMPARE(rig.menu->codesScreen()->rows(), kTwoRows);
    ClickButton(*rig.menu->codesScreen(), 2);
    QTRY_VERIFY(rig.menu->isVisible());
    QVERIFY(logs().isEmpty());

    for (const int r : {0x00, 0x01, 0x08, 0x0C}) // as a scan would have found them
        rig.app.state.registers.AvailableRegisters[r] = true;
    ClickButton(*rig.menu, 0); // DATA 1: a drive, logged
    QPointer<frmEngine> engine = rig.menu->engineScreen();
    QVERIFY(engine);
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.received().endsWith(char(0xF0)), 10000); // the request
    ClickButton(*engine, 4);
    QTRY_VERIFY(rig.menu->isVisible());
    QTRY_VERIFY(!engine);
    QCOMPARE(logs().size(), 1);
    const QString log = logs().first().filePath();
    QByteArray text = readLog(log);
    QCOMPARE(text.count("# codes read "), 1);
    QVERIFY2(text.contains(" UTC: 13 engine coolant temperature sensor, present now; 08 CODE 08, "
                           "last seen 3 starts ago; unit 0488 23710-50F00\n"),
             text.left(400).constData());

    // Read again after it: added to that drive's log, which ended.
    ClickButton(*rig.menu, 2);
    QTRY_COMPARE(rig.menu->codesScreen()->rows(), kTwoRows);
    text = readLog(log);
    QCOMPARE(text.count("# codes read "), 2);
    QVERIFY(text.endsWith("unit 0488 23710-50F00\n"));
}

// A skin made before the screen has none of its keys: the screen keeps the places it
// starts from, and they are the ones the 500 x 300 default skin gives it, control by
// control, fonts too.
void TestCodesScreen::withoutItsKeysTheScreenStandsAsTheDefaultSkinShowsIt()
{
    ScreenRig rig;
    QVERIFY(rig.useSkin(QStringLiteral("Night"), QStringLiteral("500x300")));
    const auto shown = [&rig] {
        frmCodes codes(rig.app, nullptr);
        codes.setAttribute(Qt::WA_DeleteOnClose, false);
        codes.Load();
        return ControlPlaces(codes);
    };
    const QStringList skinned = shown();
    QCOMPARE(skinned.filter(QStringLiteral("lblIdentity 26,243 ")).size(), 1);

    QCOMPARE(rig.dropSkinKeys(QStringLiteral("Night"), QStringLiteral("500x300"),
                              layoutkeys::kCodesLayout),
             int(layoutkeys::kCodesLayout.size()));
    QCOMPARE(shown(), skinned);
}

QTEST_MAIN(TestCodesScreen)
#include "tst_codes.moc"
