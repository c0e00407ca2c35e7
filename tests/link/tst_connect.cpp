/*
 * Checks the connection attempt from the wake-up bytes to the hand-over, on a fake clock, so
 * expected durations are exact sums of pauses and silent waits. A typical test builds a
 * ConnectRig, adjusts the parameters or the scripted unit, calls InitializeEcu and compares the
 * events, gauge texts, bytes written and state. A refused wake-up or a channel failure leaves
 * Connecting set until InializeTimerFired reports it and clears the flag. An accepted wake-up goes
 * on to the register scan and, if the channel holds, to the data menu.
 */
#include "ConnectRig.h"
#include "Handshake.h"
#include "LinkDelays.h"
#include "RegisterScan.h"
#include "ReplyWait.h"

#include <QTest>

using namespace vortana;
using namespace vortana::NISSANRequestReceive;
using vortana::test::ConnectRig;

namespace {
// Register numbers must lie in 0 to 35: bitset::set throws std::out_of_range for others, negative
// ones included.
std::bitset<36> registers(std::initializer_list<int> list)
{
    std::bitset<36> set;
    for (int r : list)
        set.set(r);
    return set;
}

// Packs the first 36 table entries into one value that can be compared whole. Entries from 36 up
// are left out here, so scan() checks them separately.
std::bitset<36> recorded(const AppState &state)
{
    std::bitset<36> set;
    for (int r = 0; r < 36; ++r)
        set.set(r, state.registers.AvailableRegisters[r]);
    return set;
}
} // namespace

// Declares the bitset to Qt's meta-type system, through which addColumn and QFETCH carry it. The
// macro specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(std::bitset<36>)

class TestConnect : public QObject
{
    Q_OBJECT
private slots:
    void delayTexts_data();
    void delayTexts();
    void handshake_data();
    void handshake();
    void lateAnswerIsDroppedByTheNextAttempt();
    void closedPortFailsSilentlyAndTimerReportsOnce();
    void waitForReply_data();
    void waitForReply();
    void scan_data();
    void scan();
    void scanDuration_data();
    void scanDuration();
    void fullScanHandsOver();
    void channelFailureMidScan_data();
    void channelFailureMidScan();
};

// Texts for 0 to 999 are taken, with blanks around them ignored; other texts give the fallback. 77
// is the result of no valid row, so a fallback cannot pass for a parsed number.
void TestConnect::delayTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "999" << 999;
    QTest::newRow("blanks around") << " 40 " << 40;
    QTest::newRow("too long falls back") << "1000" << 77;
    QTest::newRow("negative falls back") << "-5" << 77;
    QTest::newRow("fraction falls back") << "12.5" << 77;
    QTest::newRow("letters fall back") << "abc" << 77;
    QTest::newRow("empty falls back") << "" << 77;
}

void TestConnect::delayTexts()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(DelayMs(text, 77), ms);
}

void TestConnect::handshake_data()
{
    QTest::addColumn<QString>("byte3");
    QTest::addColumn<QStringList>("delays"); // D1, D2, D3
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("answerAfterMs"); // after the third byte is sent
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("handshakeMs"); // fake time spent when refused

    // The usual three pauses add up to 300 ms, the time a refused handshake takes in the rows
    // below.
    const QStringList std = {"100", "100", "100"};
    // Only the last byte received decides: 00 FF 10 passes because it ends in 10, while 10 11
    // further down is refused although it contains 10.
    QTest::newRow("echoes then 10 accepted")
        << "EF" << std << QByteArray::fromHex("00FF10") << 5 << true << 0;
    QTest::newRow("byte3 00 expects FF")
        << "00" << std << QByteArray::fromHex("FF") << 5 << true << 0;
    QTest::newRow("last byte wrong")
        << "EF" << std << QByteArray::fromHex("1011") << 5 << false << 300;
    // Silence costs 300 ms and no more: the handshake does not add the silent second that
    // WaitForReply allows.
    QTest::newRow("no answer waits only the pauses")
        << "EF" << std << QByteArray() << 0 << false << 300;
    // The right answer, but it arrives 150 ms after the third byte, when the handshake has already
    // read the channel.
    QTest::newRow("answer one pause late")
        << "EF" << std << QByteArray::fromHex("10") << 150 << false << 300;
    QTest::newRow("delay 0 makes no pause")
        << "EF" << QStringList{"0", "100", "100"} << QByteArray() << 0 << false << 200;
    // Each of the three texts is unusable in its own way and counts as 100, so the total is again
    // 300 ms.
    QTest::newRow("bad delays fall back to 100")
        << "EF" << QStringList{"abc", "5000", "-1"} << QByteArray() << 0 << false << 300;
    // 999 is the largest pause accepted: 100 + 100 + 999 = 1199 ms.
    QTest::newRow("delay 999 is kept")
        << "EF" << QStringList{"100", "100", "999"} << QByteArray() << 0 << false << 1199;
    // FFF does not fit in a byte, so the attempt ends before the first send and no fake time
    // passes.
    QTest::newRow("byte3 not a byte sends nothing")
        << "FFF" << std << QByteArray::fromHex("10") << 5 << false << 0;
}

void TestConnect::handshake()
{
    QFETCH(QString, byte3);
    QFETCH(QStringList, delays);
    QFETCH(QByteArray, answer);
    QFETCH(int, answerAfterMs);
    QFETCH(bool, accepted);
    QFETCH(int, handshakeMs);

    ConnectRig rig;
    rig.ctx.state.params.InitBytes.Byte3 = byte3;
    rig.ctx.state.params.D1 = delays[0];
    rig.ctx.state.params.D2 = delays[1];
    rig.ctx.state.params.D3 = delays[2];
    // Starts with a full table, so that the empty one expected after a refusal proves that the
    // attempt cleared it.
    rig.ctx.state.registers.AvailableRegisters.fill(true);
    rig.unit.wakeAnswer = answer;
    rig.unit.latencyMs = answerAfterMs;
    rig.unit.ack.clear(); // silent after the handshake: the scan finds nothing

    InitializeEcu(rig.ctx, rig.link, rig.session);

    // The screen name is set even when the unit then refuses; only an unusable third byte leaves
    // it empty.
    QCOMPARE(rig.ctx.state.link.ActiveDataScreen,
             byte3 == "FFF" ? QString() : QStringLiteral("ENGINE"));
    // value() gives an empty string when the list is too short, so a missing event fails the
    // comparison instead of going out of range.
    QCOMPARE(rig.events.value(0), QStringLiteral("timer on"));
    if (accepted) {
        QVERIFY(rig.gaugeTexts.contains(QStringLiteral("INITIALIZING SUCCESS...")));
        QCOMPARE(rig.events.value(1), QStringLiteral("timer off"));
        QCOMPARE(rig.events.constLast(), QStringLiteral("show data menu"));
        QVERIFY(!rig.ctx.state.link.Connecting);
    } else {
        QCOMPARE(rig.events, QStringList{"timer on"});
        QVERIFY(rig.ctx.state.link.Connecting);
        QCOMPARE(rig.clock.nowMs(), qint64(handshakeMs));
        QCOMPARE(rig.progress.Text(), byte3 == "FFF" ? QStringLiteral("INITIALIZING ECU...")
                                                     : QStringLiteral("INITIALIZING FAILED"));
        // Every attempt starts from an empty register table.
        QVERIFY(recorded(rig.ctx.state).none());
    }
    // An accepted attempt goes on to write scan probes, so only the first three bytes are
    // compared.
    QCOMPARE(rig.link.written().left(3),
             byte3 == "FFF" ? QByteArray()
                            : QByteArray::fromHex((QStringLiteral("FFFF") + byte3).toLatin1()));
}

// A reply left over from one attempt must not wake the next. The byte left waiting is 10, the very
// answer that would be accepted.
void TestConnect::lateAnswerIsDroppedByTheNextAttempt()
{
    ConnectRig rig;
    rig.unit.latencyMs = 150; // the wake-up answer comes after the read
    InitializeEcu(rig.ctx, rig.link, rig.session);
    QCOMPARE(rig.progress.Text(), QStringLiteral("INITIALIZING FAILED"));
    rig.clock.advance(500);
    QCOMPARE(rig.link.waitingCount().value_or(-1), 1);

    // The next press finds a unit gone quiet: the stale byte must not count.
    rig.unit.received = 0;
    // With the count back at zero the unit takes the next three bytes as a wake-up, and the empty
    // answer keeps it silent after them. Anything read in the second attempt could then only be
    // the stale byte.
    rig.unit.wakeAnswer.clear();
    InitializeEcu(rig.ctx, rig.link, rig.session);
    QCOMPARE(rig.ctx.state.rx.ReplyText, QString());
    QCOMPARE(rig.progress.Text(), QStringLiteral("INITIALIZING FAILED"));
}

// With the port closed the attempt sends nothing and shows no message; the failure is left for the
// timer to report. The timer is started all the same, and Connecting stays set until it fires.
void TestConnect::closedPortFailsSilentlyAndTimerReportsOnce()
{
    ConnectRig rig;
    rig.link.close();
    InitializeEcu(rig.ctx, rig.link, rig.session);
    QCOMPARE(rig.link.written(), QByteArray());
    QCOMPARE(rig.progress.Text(), QStringLiteral("INITIALIZING ECU..."));
    QVERIFY(rig.ctx.state.link.Connecting);
    QVERIFY(rig.prompter.shown.isEmpty());

    // A repeating timer firing again while the dialog is open is ignored.
    int dialogs = 0;
    // Replaces the rig's hook, so no dialog entry reaches events. The nested call stands for the
    // timer firing again; it must neither open a second dialog nor stop the timer twice.
    rig.session.hooks.showMessageDialog = [&](const QString &text) {
        ++dialogs;
        QCOMPARE(text, QStringLiteral("INITIALIZE FAILED"));
        QVERIFY(rig.ctx.state.link.Connecting); // the main menu still refuses to close
        InializeTimerFired(rig.ctx, rig.session);
    };
    InializeTimerFired(rig.ctx, rig.session);
    QCOMPARE(dialogs, 1);
    QCOMPARE(rig.events, (QStringList{"timer on", "timer off"}));
    QCOMPARE(rig.progress.Text(), QStringLiteral("VORTANA"));
    QCOMPARE(rig.progress.Value(), 45);
    QVERIFY(!rig.ctx.state.link.Connecting);

    // Without a dialog hook the Prompter shows the text.
    rig.session.hooks.showMessageDialog = nullptr;
    // Connecting is already false here, yet a firing outside an open dialog still reports. The
    // single prompt also shows that the earlier firing used the hook alone.
    InializeTimerFired(rig.ctx, rig.session);
    QCOMPARE(rig.prompter.shown.size(), 1);
    QCOMPARE(rig.prompter.shown[0].text, QStringLiteral("INITIALIZE FAILED"));
}

// The wait ends with the first arrival or after 1000 ms of silence. Bytes at 100 and 200 ms
// therefore give " 41" at 100 ms and leave the second one in the channel.
void TestConnect::waitForReply_data()
{
    QTest::addColumn<QList<int>>("arrivalsMs"); // one byte 0x41 + i per arrival
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<int>("leftWaiting");

    QTest::newRow("byte at 300 ms") << QList<int>{300} << " 41" << 300 << 0;
    QTest::newRow("bytes waiting at once") << QList<int>{0, 0} << " 41 42" << 0 << 0;
    QTest::newRow("later bytes stay waiting") << QList<int>{100, 200} << " 41" << 100 << 1;
    QTest::newRow("silent second") << QList<int>{} << "" << 1000 << 0;
    QTest::newRow("just after the second") << QList<int>{1001} << "" << 1000 << 1;
}

void TestConnect::waitForReply()
{
    QFETCH(QList<int>, arrivalsMs);
    QFETCH(QString, reply);
    QFETCH(int, elapsedMs);
    QFETCH(int, leftWaiting);

    ConnectRig rig;
    for (int i = 0; i < arrivalsMs.size(); ++i)
        rig.link.feedAt(arrivalsMs[i], QByteArray(1, char(0x41 + i)));
    // Silence still counts as success, with an empty reply text; false is returned for the closed
    // channel at the end of this test.
    QVERIFY(WaitForReply(rig.ctx, rig.link));
    QCOMPARE(rig.ctx.state.rx.ReplyText, reply);
    QCOMPARE(rig.clock.nowMs(), qint64(elapsedMs));
    // The wait sleeps in the channel; it does not spin on the clock.
    QVERIFY(rig.clock.pauses() <= 1);
    // Lets arrivals later than the wait come in, such as the byte at 1001 ms, so that they can be
    // counted.
    rig.clock.advance(2000);
    QCOMPARE(rig.link.waitingCount().value_or(-1), leftWaiting);

    rig.link.close();
    QVERIFY(!WaitForReply(rig.ctx, rig.link));
}

void TestConnect::scan_data()
{
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<std::bitset<36>>("offered");
    QTest::addColumn<std::bitset<36>>("expected");

    QTest::newRow("offers a few") << QByteArray::fromHex("A5") << registers({0, 1, 12})
                                  << registers({0, 1, 12});
    QTest::newRow("several bytes ending in A5 accepted")
        << QByteArray::fromHex("0010A5") << registers({3, 12}) << registers({3, 12});
    // As in the handshake, the last byte counts: A5 00 is no acknowledgement, so registers 3 and
    // 12 stay unrecorded although the unit offers them.
    QTest::newRow("A5 not last refused")
        << QByteArray::fromHex("A500") << registers({3, 12}) << registers({});
    // The unit acknowledges the command before it knows the register, so an acknowledgement alone
    // proves nothing; the echo is what gets a register recorded.
    QTest::newRow("register 0 acknowledged but silent is not recorded")
        << QByteArray::fromHex("A5") << registers({12}) << registers({12});
    QTest::newRow("silent after the handshake")
        << QByteArray() << registers({0, 12}) << registers({});
}

void TestConnect::scan()
{
    QFETCH(QByteArray, ack);
    QFETCH(std::bitset<36>, offered);
    QFETCH(std::bitset<36>, expected);

    ConnectRig rig;
    rig.unit.ack = ack;
    rig.unit.offered = offered;
    InitializeEcu(rig.ctx, rig.link, rig.session);

    QCOMPARE(recorded(rig.ctx.state), expected);
    // The table is larger than the scanned range, and the entries past 35 must stay false.
    for (int r = 36; r < kRegisterTableSize; ++r)
        QVERIFY(!rig.ctx.state.registers.AvailableRegisters[r]);
    QVERIFY(!rig.ctx.state.link.Connecting);
    // The link counts as active even when no register was found, and although the main menu's own
    // channel is closed by now.
    QVERIFY(rig.ctx.state.link.LinkActive);
    QVERIFY(!rig.link.isOpen());
    if (expected.none()) {
        QCOMPARE(rig.prompter.shown.size(), 1);
        QCOMPARE(rig.prompter.shown[0].text, QStringLiteral("Unable To Scan Valid Register"));
        QCOMPARE(rig.prompter.shown[0].title, QStringLiteral("AUTO SCAN"));
        QCOMPARE(rig.prompter.shown[0].style, 48);
    } else {
        QVERIFY(rig.prompter.shown.isEmpty());
    }
    // The hand-over happens with or without registers.
    QCOMPARE(rig.events.mid(rig.events.size() - 2),
             (QStringList{"close main menu", "show data menu"}));
}

void TestConnect::scanDuration_data()
{
    QTest::addColumn<QByteArray>("ack");
    // Silent: 36 x 1.025 s = 36.9 s. Acknowledged: 36 x 2.05 s = 73.8 s. The half second allowed
    // below covers the rounding.
    QTest::addColumn<int>("aboutSeconds");
    // 36 x (25 ms + a silent second); acknowledged: + 25 ms + two silent seconds.
    QTest::newRow("silent after the handshake") << QByteArray() << 37;
    QTest::newRow("acknowledges and never echoes") << QByteArray::fromHex("A5") << 74;
}

void TestConnect::scanDuration()
{
    QFETCH(QByteArray, ack);
    QFETCH(int, aboutSeconds);

    ConnectRig rig;
    rig.unit.ack = ack;
    // Answers without delay add no fake time of their own, which leaves only the pauses and the
    // silent seconds.
    rig.unit.latencyMs = 0;
    InitializeEcu(rig.ctx, rig.link, rig.session);
    // The timer stops once the wake-up is accepted, so the handshake pauses are not part of the
    // measured time.
    const qint64 scanMs = rig.mainMenuClosedAtMs - rig.timerStoppedAtMs;
    QVERIFY2(qAbs(scanMs - aboutSeconds * 1000) < 500, qPrintable(QString::number(scanMs)));
}

void TestConnect::fullScanHandsOver()
{
    ConnectRig rig;
    rig.unit.offered.set();
    InitializeEcu(rig.ctx, rig.link, rig.session);

    QVERIFY(recorded(rig.ctx.state).all());
    const QStringList tail = rig.gaugeTexts.mid(rig.gaugeTexts.size() - 3);
    QCOMPARE(tail, (QStringList{"SCANNING REGISTER 35", "VORTANA", "SCANNING SUCCESS..."}));
    // The gauge is set back to 45 at the end, so this peak is visible only through the rig's
    // running maximum.
    QCOMPARE(rig.highestValue, 47); // from 10, one per pass, 37 passes
    QCOMPARE(rig.progress.Value(), 45);
    QCOMPARE(rig.events,
             (QStringList{"timer on", "timer off", "close main menu", "show data menu"}));
    // Each probe on the wire: command, register, stop byte.
    QCOMPARE(rig.link.written().mid(3, 6), QByteArray::fromHex("5A00305A0130"));
}

void TestConnect::channelFailureMidScan_data()
{
    QTest::addColumn<bool>("vanish"); // else the channel refuses a send
    QTest::newRow("port vanishes") << true;
    QTest::newRow("send refused") << false;
}

// Both cases break the channel at the command for register 5, after 3 wake-up bytes and 5 probes
// of 3 bytes each, 18 in all. The session must then abandon the scan without a hand-over.
void TestConnect::channelFailureMidScan()
{
    QFETCH(bool, vanish);

    ConnectRig rig;
    rig.unit.offered.set();
    if (vanish) {
        // This takes the place of the responder the rig attached, so it has to pass bytes on to
        // the unit itself. It hands over just the first byte of each send, so the count relies on
        // bytes being sent singly.
        rig.link.setResponder([&rig](test::FakeSerialLink &link, const QByteArray &sent) {
            rig.unit.hear(link, static_cast<quint8>(sent.at(0)));
            if (rig.unit.received == 3 + 3 * 5 + 1) // five registers, then a command
                link.vanish();
        });
    } else {
        rig.link.failSendsAfter(3 + 3 * 5);
    }
    InitializeEcu(rig.ctx, rig.link, rig.session);

    QCOMPARE(rig.progress.Text(), QStringLiteral("INITIALIZING FAILED"));
    // The timer, stopped when the wake-up was accepted, is started again so that its firing can
    // report the failure.
    QCOMPARE(rig.events, (QStringList{"timer on", "timer off", "timer on"}));
    QVERIFY(rig.ctx.state.link.Connecting);

    InializeTimerFired(rig.ctx, rig.session);
    QCOMPARE(rig.events.constLast(), QStringLiteral("dialog INITIALIZE FAILED"));
    QVERIFY(!rig.ctx.state.link.Connecting);
    QVERIFY(!rig.ctx.state.link.LinkActive);
}

// Runs under a QCoreApplication, so no display is needed. The include after it supplies the moc
// output, which a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestConnect)
#include "tst_connect.moc"
