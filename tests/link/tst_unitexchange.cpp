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

Q_DECLARE_METATYPE(vortana::NISSANRequestReceive::UnitCommand)
Q_DECLARE_METATYPE(vortana::NISSANRequestReceive::ExchangeFailure)

namespace {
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
    std::map<quint8, QByteArray> answers;
    QByteArray frame; // sent again and again after 0xF0
    bool ignoresStop = false;
    bool vanishAfterEcho = false;
    bool streaming = false;

    void attach(FakeSerialLink &link, FakeClock &clock)
    {
        link.setResponder([this](FakeSerialLink &l, const QByteArray &sent) {
            for (const char c : sent) {
                const quint8 byte = quint8(c);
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
            while (streaming && now >= nextFrameMs) {
                link.feedAt(nextFrameMs, frame);
                nextFrameMs += 20;
            }
            if (!streaming)
                nextFrameMs = now + 5;
        };
    }
    qint64 nextFrameMs = 0;
};
} // namespace

class TestLinkUnitExchange : public QObject
{
    Q_OBJECT
private slots:
    void exchanges_data();
    void exchanges();
    void erasePausesBeforeTheStop();
    void faultCodesAndIdentity();
};

void TestLinkUnitExchange::exchanges_data()
{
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
    QTest::newRow("codes 13 now and 08 three starts ago")
        << codes << hex("2E") << hex("FF0413000803") << false << ExchangeFailure::None
        << hex("D1F030") << hex("13000803") << true;
    QTest::newRow("no fault stored")
        << codes << hex("2E") << hex("FF025500") << false << ExchangeFailure::None << hex("D1F030")
        << hex("5500") << true;
    QTest::newRow("a cable that echoes the command first")
        << codes << hex("D12E") << hex("FF025500") << false << ExchangeFailure::None
        << hex("D1F030") << hex("5500") << true;
    QTest::newRow("silent unit: the stop still goes out")
        << codes << QByteArray() << QByteArray() << false << ExchangeFailure::NoEcho << hex("D130")
        << QByteArray() << false;
    QTest::newRow("wrong echo") << codes << hex("12") << QByteArray() << false
                                << ExchangeFailure::WrongEcho << hex("D130") << QByteArray()
                                << true;
    QTest::newRow("echo, then nothing")
        << codes << hex("2E") << QByteArray() << false << ExchangeFailure::NoFrame << hex("D1F030")
        << QByteArray() << true;
    QTest::newRow("echo, then garbage without a frame")
        << codes << hex("2E") << hex("0102030405") << false << ExchangeFailure::NoFrame
        << hex("D1F030") << QByteArray() << true;
    QTest::newRow("a frame of odd length is no list of pairs")
        << codes << hex("2E") << hex("FF03130008") << false << ExchangeFailure::WrongShape
        << hex("D1F030") << hex("130008") << true;
    QTest::newRow("an empty frame")
        << codes << hex("2E") << hex("FF00") << false << ExchangeFailure::WrongShape
        << hex("D1F030") << QByteArray() << true;
    QTest::newRow("identity holding CF")
        << id << hex("2F") << hex("FF16") + identity << false << ExchangeFailure::None
        << hex("D0F030") << identity << true;
    QTest::newRow("identity of five bytes")
        << id << hex("2F") << hex("FF050102030405") << false << ExchangeFailure::WrongShape
        << hex("D0F030") << hex("0102030405") << true;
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
    QTEST(result.failure, "failure");
    QTEST(link.written(), "sent");
    QTEST(result.frame, "data");
    QTEST(result.stopAnswered, "stopAnswered");
    QVERIFY(result.stopSent);
    QVERIFY2(clock.nowMs() <= 3500, qPrintable(QString::number(clock.nowMs())));
    QVERIFY(!ExchangeFailureText(result).isEmpty());
}

void TestLinkUnitExchange::erasePausesBeforeTheStop()
{
    FakeClock clock;
    FakeSerialLink link(&clock);
    TableUnit unit;
    unit.answers = {{0xC1, hex("3E")}, {0x30, hex("CF")}};
    unit.attach(link, clock);
    QVERIFY(link.open());
    qint64 f0At = -1, stopAt = -1;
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
    vanishing.vanishAfterEcho = true;
    vanishing.attach(gone, clock);
    QVERIFY(gone.open());
    const qint64 start = clock.nowMs();
    const ExchangeResult lost = RunUnitExchange(gone, clock, UnitCommand::ReadCodes);
    QCOMPARE(lost.failure, ExchangeFailure::LineGone);
    QVERIFY(clock.nowMs() - start < 100);
}

void TestLinkUnitExchange::faultCodesAndIdentity()
{
    const QList<FaultCode> two = FaultCodesOf(hex("13000803"));
    QCOMPARE(two, (QList<FaultCode>{{0x13, 0}, {0x08, 3}}));
    QCOMPARE(two[0].number(), QStringLiteral("13"));
    QVERIFY(two[0].presentNow() && !two[1].presentNow());
    QVERIFY(FaultCodesOf(hex("5500")).isEmpty());
    QCOMPARE(FaultCodesOf(hex("55002100")), (QList<FaultCode>{{0x21, 0}}));

    const QByteArray identity = hex("0004880000000000000000000000000000") + "50F00";
    QCOMPARE(IdentityPartNumber(identity), QStringLiteral("0488 23710-50F00"));
    QCOMPARE(IdentityHex(hex("0488CF")), QStringLiteral("04 88 CF"));
    // Bytes that read as no letters and digits give no part number.
    QCOMPARE(IdentityPartNumber(hex("0004880000000000000000000000000000FF00FF0001")), QString());
    QCOMPARE(IdentityPartNumber(hex("0102")), QString());
}

QTEST_GUILESS_MAIN(TestLinkUnitExchange)
#include "tst_unitexchange.moc"
