/*
 * Runs the unit exchange in real time against the simulator on a pseudo-terminal, so that the
 * serial channel and the system clock take part. AwakeUnit starts the simulator, opens the link on
 * its path and sends the wake-up. The tests then send commands to that unit and check the results,
 * and one also checks the bytes it received. A machine without pseudo-terminals skips them.
 */
#include "Clock.h"
#include "QtSerialLink.h"
#include "SimulatorThread.h"
#include "UnitExchange.h"

#include <QElapsedTimer>
#include <QTest>

using namespace vortana;
using namespace vortana::NISSANRequestReceive;
using vortana::ecusim::EcuOptions;
using vortana::ecusim::Fault;

Q_DECLARE_METATYPE(vortana::ecusim::Fault)
Q_DECLARE_METATYPE(vortana::NISSANRequestReceive::ExchangeFailure)

namespace {
// The simulated unit on a real pseudo-terminal, woken, with the real channel.
struct AwakeUnit
{
    // Declared ahead of link, so the link is destroyed first and closes its end while the
    // simulator still exists.
    ecusim::SimulatorThread sim;
    std::unique_ptr<link::QtSerialLink> link;
    SystemClock clock;

    explicit AwakeUnit(const EcuOptions &options) : sim(options) {}

    // Call this before any exchange. The tests call sim.start() themselves first, to skip where no
    // terminal can be opened, so the second call here has to return true for a running simulator.
    // With expectWake false, the answer is not judged.
    bool begin(bool expectWake = true)
    {
        if (!sim.start())
            return false;
        const QString path = sim.slavePath();
        link = std::make_unique<link::QtSerialLink>([path](int) { return path; });
        if (!link->open())
            return false;
        link->send(QByteArray::fromHex("FFFFEF"));
        QByteArray answer;
        // Ends at the first bytes, on a false return from waitForBytes(), or after 20 rounds of
        // 100 ms, two seconds in all.
        for (int i = 0; i < 20 && answer.isEmpty() && link->waitForBytes(100); ++i)
            answer += link->read().value_or(QByteArray());
        return !expectWake || answer == QByteArray::fromHex("10");
    }
};

EcuOptions withCodes(Fault fault = Fault::None)
{
    EcuOptions options;
    options.codes = {{0x13, 0}, {0x08, 3}};
    options.fault = fault;
    options.badFrameEvery = 1;
    return options;
}
} // namespace

class TestLinkUnitExchangePty : public QObject
{
    Q_OBJECT
private slots:
    void readsErasesAndReadsAgain();
    void faultModes_data();
    void faultModes();
};

void TestLinkUnitExchangePty::readsErasesAndReadsAgain()
{
    AwakeUnit unit(withCodes());
    if (!unit.sim.start())
        QSKIP("no pseudo-terminal can be opened on this machine");
    QVERIFY(unit.begin());

    const ExchangeResult codes = RunUnitExchange(*unit.link, unit.clock, UnitCommand::ReadCodes);
    QVERIFY2(codes.ok(), qPrintable(ExchangeFailureText(codes)));
    QCOMPARE(codes.frame, QByteArray::fromHex("13000803"));
    QVERIFY(codes.stopAnswered);

    const ExchangeResult id = RunUnitExchange(*unit.link, unit.clock, UnitCommand::ReadIdentity);
    QVERIFY2(id.ok(), qPrintable(ExchangeFailureText(id)));
    QCOMPARE(id.frame, ecusim::DefaultIdentity());

    const ExchangeResult erase = RunUnitExchange(*unit.link, unit.clock, UnitCommand::EraseCodes);
    QVERIFY2(erase.ok(), qPrintable(ExchangeFailureText(erase)));
    QVERIFY(erase.stopAnswered);
    // The erase is proved by what the unit holds afterwards: 55 00 in place of the two codes.
    const ExchangeResult after = RunUnitExchange(*unit.link, unit.clock, UnitCommand::ReadCodes);
    QCOMPARE(after.frame, QByteArray::fromHex("5500"));
    // Each command went out with its 0xF0 and its stop, in order.
    QCOMPARE(unit.sim.received().mid(3), QByteArray::fromHex("D1F030D0F030C1F030D1F030"));
}

void TestLinkUnitExchangePty::faultModes_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<ExchangeFailure>("failure");
    QTest::addColumn<bool>("wakes");
    QTest::newRow("late: the echo misses its second")
        << Fault::Late << ExchangeFailure::NoEcho << false;
    QTest::newRow("garbage after the frame: the frame still counts")
        << Fault::Garbage << ExchangeFailure::None << true;
    QTest::newRow("wrong length byte: no list of pairs")
        << Fault::WrongLength << ExchangeFailure::WrongShape << true;
}

void TestLinkUnitExchangePty::faultModes()
{
    QFETCH(Fault, fault);
    QFETCH(bool, wakes);
    AwakeUnit unit(withCodes(fault));
    if (!unit.sim.start())
        QSKIP("no pseudo-terminal can be opened on this machine");
    QVERIFY(unit.begin(wakes));
    if (!wakes) // the late unit's answer to the wake-up is still on its way
        QTest::qWait(1700);
    // Started after the wake-up and its wait, so the five seconds bound the exchange alone.
    QElapsedTimer timer;
    timer.start();
    const ExchangeResult codes = RunUnitExchange(*unit.link, unit.clock, UnitCommand::ReadCodes);
    QTEST(codes.failure, "failure");
    QVERIFY(codes.stopSent);
    QVERIFY(timer.elapsed() < 5000);
}

QTEST_GUILESS_MAIN(TestLinkUnitExchangePty)
#include "tst_unitexchange_pty.moc"
