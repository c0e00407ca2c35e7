/*
 * Checks the exchange of one command with a unit, and the visits made of several exchanges, on a
 * fake serial line and a fake clock. A test attaches a unit to link and clock and opens the link;
 * the responder then reacts to bytes written, while the clock's onAdvance hook delivers what falls
 * due. An exchange runs as command byte, echo, 0xF0, frames of 0xFF, length and data, then the
 * stop 0x30 and its answer 0xCF. TableUnit plays scripted answers and ModelUnit the simulator's
 * model. The last two tests step the visit through the Qt event loop.
 */
#include "CodesVisit.h"
#include "EcuModel.h"
#include "FakeClock.h"
#include "FakeSerialLink.h"
#include "FaultCodes.h"
#include "UnitExchange.h"

#include <QTest>

#include <map>

using namespace vortana;
using namespace vortana::NISSANRequestReceive;
using vortana::test::FakeClock;
using vortana::test::FakeSerialLink;

// Lets addColumn() and QFETCH pass these types through QVariant. The macro has to stand outside
// any namespace, so the names are written in full.
Q_DECLARE_METATYPE(vortana::NISSANRequestReceive::UnitCommand)
Q_DECLARE_METATYPE(vortana::NISSANRequestReceive::ExchangeFailure)
Q_DECLARE_METATYPE(vortana::ecusim::Fault)

namespace {
// fromHex() skips characters that are not hex digits, so a slip in a test's literal shortens the
// bytes instead of failing here.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A unit on the fake channel that answers each byte it hears from a table,
// 5 ms later; a byte with no row is not answered. After 0xF0 it repeats
// its frame every 20 ms until it hears the stop, or for ever when it
// ignores the stop.
struct TableUnit
{
    // Keyed by the byte heard. A row may hold several bytes, such as D1 2E for a cable that
    // echoes, and they arrive as one piece.
    std::map<quint8, QByteArray> answers;
    QByteArray frame; // sent again and again after 0xF0
    bool ignoresStop = false;
    // The line goes away as soon as a command byte is heard and its answer queued; 0xF0 and 0x30
    // do not trigger it.
    bool vanishAfterEcho = false;
    // Set by 0xF0 when there is a frame to send and cleared by 0x30; the clock hook reads it to
    // decide whether frames flow.
    bool streaming = false;

    // Both hooks hold a pointer to this unit, so it must stay in place while link and clock are in
    // use. The clock has a single onAdvance hook: attaching a second unit to the same clock ends
    // the first one's frames.
    void attach(FakeSerialLink &link, FakeClock &clock)
    {
        link.setResponder([this](FakeSerialLink &l, const QByteArray &sent) {
            for (const char c : sent) {
                const quint8 byte = quint8(c);
                // Cleared before the table is looked up, so the clock hook queues no further frame
                // behind the answer to the stop.
                if (byte == 0x30 && !ignoresStop)
                    streaming = false;
                if (byte == 0xF0 && !frame.isEmpty())
                    streaming = true;
                if (const auto row = answers.find(byte); row != answers.end())
                    l.feedAfter(5, row->second);
                if (vanishAfterEcho && byte != 0xF0 && byte != 0x30)
                    l.vanish();
            }
        });
        clock.onAdvance = [this, &link](qint64 now) {
            // Catches up on the frames due since the last advance, each at its own time. With the
            // next one due at 105 and the clock moved to 150, frames arrive at 105, 125 and 145,
            // and the next is set to 165.
            while (streaming && now >= nextFrameMs) {
                link.feedAt(nextFrameMs, frame);
                nextFrameMs += 20;
            }
            // While no frames flow, the start time follows the clock. Otherwise the first 0xF0
            // would release a burst of frames for the time already gone by.
            if (!streaming)
                nextFrameMs = now + 5;
        };
    }
    qint64 nextFrameMs = 0;
};

// The simulator's own unit on the fake channel, its bytes arriving at their
// times on the fake clock.
struct ModelUnit
{
    ecusim::EcuModel model;
    explicit ModelUnit(const ecusim::EcuOptions &options) : model(options) {}

    // Bytes go to the model with the fake time at which they were written, and its answers are
    // collected when the clock moves. Both hooks end by asking for a wake-up, since hearing a byte
    // or handing bytes over can change which one is due next.
    void attach(FakeSerialLink &link, FakeClock &clock)
    {
        link.setResponder([this, &clock](FakeSerialLink &l, const QByteArray &sent) {
            heard += sent;
            model.receive(sent, clock.nowMs());
            wakeAtNextByte(l);
        });
        clock.onAdvance = [this, &link](qint64 now) {
            if (const QByteArray due = model.takeDue(now); !due.isEmpty())
                link.feedAt(now, due);
            wakeAtNextByte(link);
        };
    }
    // An empty arrival ends the channel's wait when the unit's next byte is due.
    void wakeAtNextByte(FakeSerialLink &link)
    {
        // The same due time can be seen by several calls; remembering it queues one empty arrival
        // for it instead of one per call.
        if (const std::optional<qint64> next = model.nextDueMs(); next && *next != m_wakeAt) {
            m_wakeAt = *next;
            link.feedAt(*next, {});
        }
    }
    // Holds the traffic from the first byte on, wake-up included, so the tests skip those three
    // bytes with mid(3).
    QByteArray heard;
    qint64 m_wakeAt = -1;
};
} // namespace

// Qt Test runs these slots in turn. A slot ending in _data fills the table for the slot of the
// same name without that ending, which then runs once per row.
class TestLinkUnitExchange : public QObject
{
    Q_OBJECT
private slots:
    void exchanges_data();
    void exchanges();
    void erasePausesBeforeTheStop();
    void faultCodesAndIdentity();
    void plausibleCodes_data();
    void plausibleCodes();
    void theSecondFrameMayFollowTheStop();
    void anEraseIsDoneOnlyWhenTheCodesAreGone_data();
    void anEraseIsDoneOnlyWhenTheCodesAreGone();
    void theQuietTimeFollowsTheLongestPause();
    void theSimulatorsMisbehaviours_data();
    void theSimulatorsMisbehaviours();
    void aVisitInStepsReadsAndErasesAsTheBlockingOne();
    void aCancelledVisitStopsTheUnitAndSaysNothing();
};

void TestLinkUnitExchange::exchanges_data()
{
    // Columns are looked up by name and type when the test runs, so a mismatch with exchanges()
    // shows as a failure there and not in the compiler.
    QTest::addColumn<UnitCommand>("command");
    QTest::addColumn<QByteArray>("echo");  // answer to the command byte
    QTest::addColumn<QByteArray>("frame"); // repeated after F0
    QTest::addColumn<bool>("ignoresStop");
    QTest::addColumn<ExchangeFailure>("failure");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("data"); // the frame taken
    QTest::addColumn<bool>("stopAnswered");

    const auto codes = UnitCommand::ReadCodes;
    const auto id = UnitCommand::ReadIdentity;
    // 0xCF inside a frame is data, never the answer to the stop.
    const QByteArray identity = hex("000488") + QByteArray(13, '\0') + hex("CF") + "50F00";
    // FF opens the frame and 04 counts its data: 13 00 is code 13, present now, and 08 03 is code
    // 08, three starts ago. The data column holds those four bytes without FF and 04.
    QTest::newRow("codes 13 now and 08 three starts ago")
        << codes << hex("2E") << hex("FF0413000803") << false << ExchangeFailure::None
        << hex("D1F030") << hex("13000803") << true;
    // 55 in the place of a code says that nothing is stored, so this is a good reading with one
    // pair and not an empty frame.
    QTest::newRow("no fault stored")
        << codes << hex("2E") << hex("FF025500") << false << ExchangeFailure::None << hex("D1F030")
        << hex("5500") << true;
    // The D1 ahead of 2E is the command coming back from the cable; it has to be passed over, not
    // reported as a wrong echo.
    QTest::newRow("a cable that echoes the command first")
        << codes << hex("D12E") << hex("FF025500") << false << ExchangeFailure::None
        << hex("D1F030") << hex("5500") << true;
    QTest::newRow("silent unit: the stop still goes out")
        << codes << QByteArray() << QByteArray() << false << ExchangeFailure::NoEcho << hex("D130")
        << QByteArray() << false;
    // 12 is not the echo 2E, so F0 is held back as for the silent unit. This unit does answer the
    // stop, so stopAnswered is true although the exchange failed.
    QTest::newRow("wrong echo") << codes << hex("12") << QByteArray() << false
                                << ExchangeFailure::WrongEcho << hex("D130") << QByteArray()
                                << true;
    // The right echo releases F0, so from this row on a failure concerns the frame, and a failed
    // exchange has sent three bytes, not two.
    QTest::newRow("echo, then nothing")
        << codes << hex("2E") << QByteArray() << false << ExchangeFailure::NoFrame << hex("D1F030")
        << QByteArray() << true;
    QTest::newRow("echo, then garbage without a frame")
        << codes << hex("2E") << hex("0102030405") << false << ExchangeFailure::NoFrame
        << hex("D1F030") << QByteArray() << true;
    // Length 03 covers one pair and a half. The bytes are still handed back beside the failure.
    QTest::newRow("a frame of odd length is no list of pairs")
        << codes << hex("2E") << hex("FF03130008") << false << ExchangeFailure::WrongShape
        << hex("D1F030") << hex("130008") << true;
    QTest::newRow("an empty frame")
        << codes << hex("2E") << hex("FF00") << false << ExchangeFailure::WrongShape
        << hex("D1F030") << QByteArray() << true;
    // 0x16 is 22, the length of identity: 3 + 13 + 1 + 5 bytes. CF is the seventeenth, so a reader
    // that looked for it without minding the length would cut the frame short.
    QTest::newRow("identity holding CF")
        << id << hex("2F") << hex("FF16") + identity << false << ExchangeFailure::None
        << hex("D0F030") << identity << true;
    // Later units send longer identities; any length is kept as it came.
    QTest::newRow("identity of five bytes")
        << id << hex("2F") << hex("FF050102030405") << false << ExchangeFailure::None
        << hex("D0F030") << hex("0102030405") << true;
    const QByteArray longIdentity = QByteArray(27, '\x11') + "AA502";
    QTest::newRow("identity of 32 bytes")
        << id << hex("2F") << hex("FF20") + longIdentity << false << ExchangeFailure::None
        << hex("D0F030") << longIdentity << true;
    // Noise that looks like frames: two frames in turn, never the same twice in a row.
    QTest::newRow("frames that never repeat are noise")
        << codes << hex("2E") << hex("FF0413000803FF0421000803") << false << ExchangeFailure::Noisy
        << hex("D1F030") << hex("21000803") << true;
    // This frame does come twice alike, so repetition alone is not enough: 0x95 would be 149
    // starts.
    QTest::newRow("a repeated frame of codes no unit holds is noise")
        << codes << hex("2E") << hex("FF021395") << false << ExchangeFailure::Noisy << hex("D1F030")
        << hex("1395") << true;
    // Frames go on after the stop and no CF comes. The codes were read before that, so the failure
    // stays None and stopAnswered alone tells of it; the time limit in exchanges() shows that the
    // wait ends.
    QTest::newRow("a unit that never stops is left after a bound")
        << codes << hex("2E") << hex("FF025500") << true << ExchangeFailure::None << hex("D1F030")
        << hex("5500") << false;
}

void TestLinkUnitExchange::exchanges()
{
    QFETCH(UnitCommand, command);
    QFETCH(QByteArray, echo);
    QFETCH(QByteArray, frame);
    QFETCH(bool, ignoresStop);

    FakeClock clock;
    FakeSerialLink link(&clock);
    TableUnit unit;
    // A silent unit answers nothing, not even the stop.
    if (!echo.isEmpty()) {
        unit.answers[CommandByte(command)] = echo;
        if (!ignoresStop)
            unit.answers[0x30] = hex("CF");
    }
    unit.frame = frame;
    unit.ignoresStop = ignoresStop;
    unit.attach(link, clock);
    QVERIFY(link.open());
    link.feed(hex("A5A5")); // left over from before: dropped, never taken for the echo

    const ExchangeResult result = RunUnitExchange(link, clock, command);
    // QTEST compares with the row's column of the given name, so these four columns need no
    // QFETCH.
    QTEST(result.failure, "failure");
    QTEST(link.written(), "sent");
    QTEST(result.frame, "data");
    QTEST(result.stopAnswered, "stopAnswered");
    // Holds for the failed rows too: whatever went wrong, the unit has to be told to stop.
    QVERIFY(result.stopSent);
    // These are fake milliseconds, so the bound also covers the unit that never stops without
    // costing real time.
    QVERIFY2(clock.nowMs() <= 3500, qPrintable(QString::number(clock.nowMs())));
    QVERIFY(!ExchangeFailureText(result).isEmpty());
}

void TestLinkUnitExchange::erasePausesBeforeTheStop()
{
    FakeClock clock;
    FakeSerialLink link(&clock);
    TableUnit unit;
    // No frame is set, so the unit is silent after 0xF0: an erase has an echo and a stop, but no
    // data to wait for.
    unit.answers = {{0xC1, hex("3E")}, {0x30, hex("CF")}};
    unit.attach(link, clock);
    QVERIFY(link.open());
    qint64 f0At = -1, stopAt = -1;
    // Takes the place of the responder from attach() to note when F0 and 30 go out. It answers
    // from the same table, because the exchange still needs its echo and its CF.
    link.setResponder([&](FakeSerialLink &l, const QByteArray &sent) {
        for (const char c : sent) {
            if (quint8(c) == 0xF0)
                f0At = clock.nowMs();
            if (quint8(c) == 0x30)
                stopAt = clock.nowMs();
            if (const auto row = unit.answers.find(quint8(c)); row != unit.answers.end())
                l.feedAfter(5, row->second);
        }
    });
    const ExchangeResult result = RunUnitExchange(link, clock, UnitCommand::EraseCodes);
    QVERIFY(result.ok());
    QCOMPARE(link.written(), hex("C1F030"));
    QVERIFY(stopAt - f0At >= 200);
    QVERIFY(result.stopAnswered);

    // The cable pulled after the echo: the exchange ends at once.
    FakeSerialLink gone(&clock);
    TableUnit vanishing;
    vanishing.answers = {{0xD1, hex("2E")}};
    // The echo is queued and the line vanishes within one responder call, so the exchange meets a
    // dead line straight after its command.
    vanishing.vanishAfterEcho = true;
    vanishing.attach(gone, clock);
    QVERIFY(gone.open());
    // The clock has already run through the erase, so the time is counted from here. Less than 100
    // ms means the loss itself ended the wait, not a timeout.
    const qint64 start = clock.nowMs();
    const ExchangeResult lost = RunUnitExchange(gone, clock, UnitCommand::ReadCodes);
    QCOMPARE(lost.failure, ExchangeFailure::LineGone);
    QVERIFY(clock.nowMs() - start < 100);
}

void TestLinkUnitExchange::faultCodesAndIdentity()
{
    // Each pair is a code byte and a count of starts, where 0 means present now. The number is the
    // byte in hex digits, so 0x13 reads as 13 and not 19.
    const QList<FaultCode> two = FaultCodesOf(hex("13000803"));
    QCOMPARE(two, (QList<FaultCode>{{0x13, 0}, {0x08, 3}}));
    QCOMPARE(two[0].number(), QStringLiteral("13"));
    QVERIFY(two[0].presentNow() && !two[1].presentNow());
    // 55 is left out of the list, alone or beside a real code: 55 00 21 00 gives just code 21.
    QVERIFY(FaultCodesOf(hex("5500")).isEmpty());
    QCOMPARE(FaultCodesOf(hex("55002100")), (QList<FaultCode>{{0x21, 0}}));

    // 17 bytes and 5 letters make 22. The part number takes 04 88 from the second and third bytes
    // and 50F00 from the last five; the 23710 between them stands in no byte of the frame.
    const QByteArray identity = hex("0004880000000000000000000000000000") + "50F00";
    QCOMPARE(IdentityPartNumber(identity), QStringLiteral("0488 23710-50F00"));
    QCOMPARE(IdentityHex(hex("0488CF")), QStringLiteral("04 88 CF"));
    // Bytes that read as no letters and digits give no part number.
    QCOMPARE(IdentityPartNumber(hex("0004880000000000000000000000000000FF00FF0001")), QString());
    QCOMPARE(IdentityPartNumber(hex("0102")), QString());
    // Only the 22-byte identity has the part number's known shape; a longer one is hex alone.
    QCOMPARE(IdentityPartNumber(identity + identity.left(10)), QString());
    // Two digits for each byte and a space between neighbours: 64 + 31 = 95.
    QCOMPARE(IdentityHex(identity + identity.left(10)).size(), 32 * 3 - 1);
}

void TestLinkUnitExchange::plausibleCodes_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("13 now, 08 three starts ago") << hex("13000803") << true;
    QTest::newRow("no malfunction") << hex("5500") << true;
    // 0x3F is 63 and still plausible, so the limit must not be drawn below it.
    QTest::newRow("the most starts a unit counts") << hex("333F") << true;
    QTest::newRow("starts past any unit's count") << hex("1395") << false;
    QTest::newRow("a byte that is no code") << hex("E100") << false;
    QTest::newRow("code 00") << hex("0000") << false;
    // Either pair would pass alone; the second 13 is what refuses the frame.
    QTest::newRow("a code listed twice") << hex("13001305") << false;
    QTest::newRow("half a pair") << hex("130008") << false;
    QTest::newRow("nothing") << QByteArray() << false;
}

void TestLinkUnitExchange::plausibleCodes()
{
    QFETCH(QByteArray, frame);
    QTEST(PlausibleCodesFrame(frame), "plausible");
}

// The public log of a reading: one frame after F0, the second after the stop, then CF.
void TestLinkUnitExchange::theSecondFrameMayFollowTheStop()
{
    FakeClock clock;
    FakeSerialLink link(&clock);
    TableUnit unit;
    // The frame field stays empty, so nothing repeats on the clock: one copy answers F0 and the
    // other comes with the answer to 30. The two agree, which makes the codes count. CF lies past
    // the two bytes that length 02 covers, so it is still seen as the stop's answer.
    unit.answers = {{0xD1, hex("2E")}, {0xF0, hex("FF02330B")}, {0x30, hex("FF02330BCF")}};
    unit.attach(link, clock);
    QVERIFY(link.open());
    const ExchangeResult result = RunUnitExchange(link, clock, UnitCommand::ReadCodes);
    QVERIFY2(result.ok(), qPrintable(ExchangeFailureText(result)));
    QCOMPARE(FaultCodesOf(result.frame), (QList<FaultCode>{{0x33, 11}}));
    QVERIFY(result.stopAnswered);

    // One frame, and nothing like it after the stop: not codes.
    FakeSerialLink once(&clock);
    TableUnit lone;
    // The same frame, well formed and plausible, but sent once: with nothing to confirm it, it is
    // refused as noise.
    lone.answers = {{0xD1, hex("2E")}, {0xF0, hex("FF02330B")}, {0x30, hex("CF")}};
    lone.attach(once, clock);
    QVERIFY(once.open());
    const ExchangeResult alone = RunUnitExchange(once, clock, UnitCommand::ReadCodes);
    QCOMPARE(alone.failure, ExchangeFailure::Noisy);
    QCOMPARE(ExchangeFailureText(alone), QStringLiteral("the line is noisy: no codes read"));
}

void TestLinkUnitExchange::anEraseIsDoneOnlyWhenTheCodesAreGone_data()
{
    QTest::addColumn<QByteArray>("after"); // the codes frame after the erase
    QTest::addColumn<bool>("erased");
    QTest::addColumn<QString>("why");
    QTest::newRow("55 after the erase") << hex("FF025500") << true << QString();
    // The erase exchange itself succeeds in this row as in the others, so it cannot prove the
    // erase; the codes read afterwards decide.
    QTest::newRow("the codes kept")
        << hex("FF0413000803") << false << "the unit kept its codes: 13, 08";
    QTest::newRow("noise after the erase")
        << hex("FF0413000803FF025500") << false << "the line is noisy: no codes read";
}

void TestLinkUnitExchange::anEraseIsDoneOnlyWhenTheCodesAreGone()
{
    QFETCH(QByteArray, after);
    FakeClock clock;
    FakeSerialLink link(&clock);
    TableUnit unit;
    // Echoes for the erase, the codes and the identity, which EraseAndReadAgain() asks for in that
    // order. The one frame is streamed after the F0 of each.
    unit.answers = {{0xC1, hex("3E")}, {0xD1, hex("2E")}, {0xD0, hex("2F")}, {0x30, hex("CF")}};
    unit.frame = after;
    unit.attach(link, clock);
    QVERIFY(link.open());
    ExchangeResult erase;
    const CodesReading reading = EraseAndReadAgain(link, clock, &erase);
    QVERIFY(erase.ok());
    QTEST(ErasedAsRead(reading), "erased");
    QTEST(EraseFailureText(erase, reading), "why");
}

// A unit that answers 400 ms late answers the stop as late: the next command
// must not go out before that CF, or the CF is taken for its echo.
void TestLinkUnitExchange::theQuietTimeFollowsTheLongestPause()
{
    LinkParameterTexts params = DefaultLinkParameters();
    // The quiet time follows the longest pause but does not fall below 100 ms: a pause of 450
    // gives 450, while 5 in all three still gives 100.
    QCOMPARE(ExchangeLimits(params).quietMs, 100);
    params.D3 = QStringLiteral("450");
    QCOMPARE(ExchangeLimits(params).quietMs, 450);
    params.D3 = QStringLiteral("5");
    params.D1 = QStringLiteral("5");
    params.D2 = QStringLiteral("5");
    QCOMPARE(ExchangeLimits(params).quietMs, 100);

    FakeClock clock;
    FakeSerialLink link(&clock);
    // Both copies of the frame come in a single answer 400 ms after F0, so the repeat that a good
    // reading needs is there without a clock hook.
    link.setResponder([](FakeSerialLink &l, const QByteArray &sent) {
        for (const char c : sent) {
            if (quint8(c) == 0xD1)
                l.feedAfter(400, hex("2E"));
            if (quint8(c) == 0xF0)
                l.feedAfter(400, hex("FF0413000803FF0413000803"));
            if (quint8(c) == 0x30)
                l.feedAfter(400, hex("CF"));
        }
    });
    QVERIFY(link.open());
    params.D3 = QStringLiteral("450");
    const ExchangeResult late =
        RunUnitExchange(link, clock, UnitCommand::ReadCodes, ExchangeLimits(params));
    QVERIFY2(late.ok(), qPrintable(ExchangeFailureText(late)));
    QVERIFY(late.stopAnswered);
    // With the limits left out, the wait for the stop's answer gives up before the CF, which comes
    // 400 ms after the stop.
    const ExchangeResult tooShort = RunUnitExchange(link, clock, UnitCommand::ReadCodes);
    QVERIFY(!tooShort.stopAnswered);
}

void TestLinkUnitExchange::theSimulatorsMisbehaviours_data()
{
    QTest::addColumn<ecusim::Fault>("fault");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QString>("d3"); // the pause the user set for the wake-up's answer
    QTest::addColumn<bool>("read");  // the codes 13 and 08 and the identity; an erase that worked
    QTest::newRow("a good unit") << ecusim::Fault::None << quint64(1) << "100" << true;
    QTest::newRow("400 ms late, pauses to match")
        << ecusim::Fault::Late << quint64(1) << "450" << true;
    QTest::newRow("400 ms late, the pauses short")
        << ecusim::Fault::Late << quint64(1) << "100" << false;
    QTest::newRow("a flood") << ecusim::Fault::Flood << quint64(1) << "100" << true;
    // The seed goes into the simulator's options and the row's name, so a failing row tells which
    // noise to run again.
    for (quint64 seed = 1; seed <= 20; ++seed)
        QTest::addRow("noise for codes, seed %llu", seed)
            << ecusim::Fault::NoisyCodes << seed << "100" << false;
}

// Never codes that did not come twice alike, whatever the line brings; a late
// unit reads right once the pauses give it its time.
void TestLinkUnitExchange::theSimulatorsMisbehaviours()
{
    QFETCH(ecusim::Fault, fault);
    QFETCH(quint64, seed);
    QFETCH(QString, d3);
    QFETCH(bool, read);
    ecusim::EcuOptions options;
    options.fault = fault;
    options.seed = seed;
    options.lateDelayMs = 400;
    options.codes = {{0x13, 0}, {0x08, 3}};
    FakeClock clock;
    FakeSerialLink link(&clock);
    ModelUnit unit(options);
    unit.attach(link, clock);
    QVERIFY(link.open());
    // Wakes the unit, then lets a second pass so that an answer 400 ms late has also arrived
    // before the first command.
    link.send(hex("FFFFEF"));
    clock.advance(1000);

    LinkParameterTexts params = DefaultLinkParameters();
    params.D3 = d3;
    const UnitExchange::Limits limits = ExchangeLimits(params);
    const CodesReading reading = ReadCodesAndIdentity(link, clock, limits);
    QCOMPARE(reading.read() && reading.identityRead(), read);
    // For noise a failed read is not enough: no codes may be on offer, and the reason has to be
    // Noisy rather than a lost echo or frame.
    if (fault == ecusim::Fault::NoisyCodes) {
        QVERIFY(!reading.read() && reading.faults().isEmpty());
        QCOMPARE(reading.codes.failure, ExchangeFailure::Noisy);
    }
    if (!read)
        return;
    QCOMPARE(reading.faults(), (QList<FaultCode>{{0x13, 0}, {0x08, 3}}));
    QVERIFY(reading.identityRead());
    QCOMPARE(IdentityPartNumber(reading.identity.frame), QStringLiteral("0488 23710-50F00"));
    ExchangeResult erase;
    QVERIFY(ErasedAsRead(EraseAndReadAgain(link, clock, &erase, limits)));
    // After the wake-up come codes, identity, erase, codes and identity, three bytes for each. A
    // repeated, dropped or reordered exchange shows here.
    QCOMPARE(unit.heard.mid(3), hex("D1F030D0F030C1F030D1F030D0F030"));
}

namespace {
// Lets the event loop run the visit while the fake clock moves on as the real
// one does: the visit looks at the line every 20 ms or sooner.
void step(FakeClock &clock)
{
    clock.advance(20);
    QTest::qWait(20);
}

// Takes at most 500 steps of 20 ms, 10 s on the fake clock and about as long in real time, and
// stops early once the finished handler sets done. A visit that does not end thus fails the test
// instead of hanging it.
bool runVisit(CodesVisit &visit, FakeClock &clock, bool &done)
{
    for (int i = 0; i < 500 && !done; ++i)
        step(clock);
    return done && !visit.running();
}
} // namespace

void TestLinkUnitExchange::aVisitInStepsReadsAndErasesAsTheBlockingOne()
{
    ecusim::EcuOptions options;
    options.codes = {{0x13, 0}, {0x08, 3}};
    FakeClock clock;
    FakeSerialLink link(&clock);
    ModelUnit unit(options);
    unit.attach(link, clock);
    QVERIFY(link.open());
    link.send(hex("FFFFEF"));
    clock.advance(1000);

    bool done = false;
    CodesVisit read(link, clock, VisitPlan::Kind::Read);
    connect(&read, &CodesVisit::finished, [&] { done = true; });
    read.start();
    QVERIFY(!done); // never from inside start()
    QVERIFY(runVisit(read, clock, done));
    QCOMPARE(read.reading().faults(), (QList<FaultCode>{{0x13, 0}, {0x08, 3}}));
    QCOMPARE(IdentityPartNumber(read.reading().identity.frame), QStringLiteral("0488 23710-50F00"));

    // Both handlers set the same flag. Left true, it would make runVisit() return before the
    // second visit had taken a step.
    done = false;
    CodesVisit erase(link, clock, VisitPlan::Kind::EraseAndRead);
    connect(&erase, &CodesVisit::finished, [&] { done = true; });
    erase.start();
    QVERIFY(runVisit(erase, clock, done));
    QVERIFY(erase.erase().ok());
    QVERIFY(ErasedAsRead(erase.reading()));
    // The same bytes that theSimulatorsMisbehaviours() expects of the blocking calls, which is how
    // the two ways are shown to agree.
    QCOMPARE(unit.heard.mid(3), hex("D1F030D0F030C1F030D1F030D0F030"));
}

void TestLinkUnitExchange::aCancelledVisitStopsTheUnitAndSaysNothing()
{
    // A unit that echoes, then sends nothing: the visit waits for a frame.
    FakeClock clock;
    FakeSerialLink link(&clock);
    TableUnit unit;
    unit.answers = {{0xD1, hex("2E")}, {0x30, hex("CF")}};
    unit.attach(link, clock);
    QVERIFY(link.open());
    bool done = false;
    CodesVisit visit(link, clock, VisitPlan::Kind::Read);
    connect(&visit, &CodesVisit::finished, [&] { done = true; });
    visit.start();
    // 200 ms in steps: the echo has come and F0 is out, but the wait for a frame is not over yet.
    for (int i = 0; i < 10; ++i)
        step(clock);
    QCOMPARE(link.written(), hex("D1F0"));
    // The stop is written before cancel() returns, since no event loop runs between this line and
    // the check.
    visit.cancel();
    QCOMPARE(link.written(), hex("D1F030"));
    QVERIFY(!visit.running());
    // Gives a queued signal or a leftover timer the chance to fire; after cancel() neither may
    // report or write anything.
    QTest::qWait(50);
    QVERIFY(!done);
    QCOMPARE(link.written(), hex("D1F030"));
}

// Supplies a main() with an event loop but no display. The include below it is needed because a
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestLinkUnitExchange)
#include "tst_unitexchange.moc"
