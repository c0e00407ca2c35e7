#include "AppContext.h"
#include "Clock.h"
#include "Disconnect.h"
#include "EngineGaugeStates.h"
#include "EngineGauges.h"
#include "ForwardingLink.h"
#include "Handshake.h"
#include "PortMap.h"
#include "PtyServer.h"
#include "QtSerialLink.h"
#include "StreamReceiver.h"
#include "StreamRequest.h"
#include "TestServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <functional>
#include <future>
#include <memory>

using namespace vortana;
using namespace vortana::NISSANRequestReceive;
using vortana::ecusim::EcuOptions;
using vortana::ecusim::Fault;

namespace {
// The simulated unit on its own thread, recording every byte it sends, so
// the test thread may block in the handshake and the scan.
class Simulator : public QThread
{
public:
    explicit Simulator(const EcuOptions &options) : m_options(options) {}
    ~Simulator() override
    {
        quit();
        wait();
    }

    QString begin()
    {
        auto path = m_ready.get_future();
        start();
        return path.get();
    }
    QByteArray sent() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sent;
    }
    QByteArray heard() const
    {
        QMutexLocker lock(&m_mutex);
        return m_server ? m_server->received() : QByteArray();
    }

protected:
    void run() override
    {
        ecusim::PtyServer server(m_options);
        QObject::connect(
            &server, &ecusim::PtyServer::bytesSent, &server,
            [this](const QByteArray &bytes) {
                QMutexLocker lock(&m_mutex);
                m_sent += bytes;
            },
            Qt::DirectConnection);
        QString error;
        if (!server.start(&error)) {
            m_ready.set_value(QString());
            return;
        }
        {
            QMutexLocker lock(&m_mutex);
            m_server = &server;
        }
        m_ready.set_value(server.slavePath());
        exec();
        QMutexLocker lock(&m_mutex);
        m_server = nullptr;
    }

private:
    EcuOptions m_options;
    std::promise<QString> m_ready;
    mutable QMutex m_mutex;
    QByteArray m_sent;
    ecusim::PtyServer *m_server = nullptr;
};

constexpr int kFrameLength = 19;

// The frames in the unit's output from the first sync byte on, read back to
// back as a well-behaved unit sends them: data bytes only. *end is where the
// last whole frame ends.
QList<QByteArray> framesIn(const QByteArray &wire, qsizetype *end = nullptr)
{
    QList<QByteArray> frames;
    qsizetype i = wire.indexOf(char(0xFF));
    qsizetype last = 0;
    while (i >= 0 && i + 2 + kFrameLength <= wire.size()) {
        if (quint8(wire[i]) == 0xFF && quint8(wire[i + 1]) == kFrameLength) {
            frames << wire.mid(i + 2, kFrameLength);
            i += 2 + kFrameLength;
            last = i;
        } else {
            ++i;
        }
    }
    if (end)
        *end = last;
    return frames;
}

// The unit has stopped streaming: its output ends with whole frames and then
// its answer to the stop byte, and it sends nothing more.
bool answeredStop(const QByteArray &wire)
{
    qsizetype end = 0;
    framesIn(wire, &end);
    return wire.size() == end + 1 && quint8(wire.back()) == 0xCF;
}

// What the gauges must show for one frame of registers 00-0D, 0F, 11, 12,
// 13, 14 in this order, by the unit's own scaling.
QStringList expectedTexts(const QByteArray &f)
{
    auto b = [&](int i) { return int(quint8(f[i])); };
    return {
        QString::number(qRound((b(0) * 256 + b(1)) * 12.5 + 1e-9)), // rpm, halves up
        QString::number(b(8) - 50),                                 // coolant, metric
        QString::number(b(11) * 2),                                 // speed, km/h
        QString::number(b(12) * 0.08, 'f', 2),                      // battery
    };
}

// The real channel, counting the bytes the receiver throws away unread: a program held
// up for a second (a busy machine) finds a backlog and drops it, frames and all, as it
// must; the count tells those frames from frames lost otherwise.
class CountingLink : public link::ForwardingLink
{
public:
    explicit CountingLink(const link::QtSerialLink::DeviceResolver &resolver)
        : link::ForwardingLink(new link::QtSerialLink(resolver))
    {}
    bool discard() override
    {
        discarded += waitingCount().value_or(0);
        return link::ForwardingLink::discard();
    }
    qint64 discarded = 0;
};

struct PtyRig : test::TestServices
{
    AppContext ctx;
    PortMap ports;
    GaugeState progress;
    ConnectSession session;
    decode::EngineGaugeStates states;
    decode::EngineGauges &gauges = states.gauges();
    QStringList events;
    QList<QStringList> shown; // gauge texts after every frame handed on
    std::unique_ptr<link::QtSerialLink> mainLink;
    std::unique_ptr<CountingLink> streamLink;

    explicit PtyRig(const QString &device)
    {
        ports.setOverride(device);
        wire(ctx, {.time = Time::System, .yield = Yield::RunEvents});
        AppState &s = ctx.state;
        s.params.InitBytes = {QStringLiteral("FF"), QStringLiteral("FF"), QStringLiteral("EF")};
        s.params.D1 = s.params.D2 = s.params.D3 = QStringLiteral("100");
        s.params.D4 = s.params.D5 = s.params.D6 = QStringLiteral("25");
        s.choices.TemperatureUnit = QStringLiteral("C");
        s.choices.SpeedUnit = QStringLiteral("KPH");
        session.ProgressGauge = &progress;
        session.hooks.startInitializeTimer = [this] { events << QStringLiteral("timer on"); };
        session.hooks.stopInitializeTimer = [this] { events << QStringLiteral("timer off"); };
        session.hooks.showMessageDialog = [this](const QString &t) { events << t; };
        session.hooks.closeMainMenu = [this] { events << QStringLiteral("close main menu"); };
        session.hooks.showDataMenu = [this] { events << QStringLiteral("show data menu"); };
        const auto resolver = [this](int port) { return ports.deviceFor(port); };
        mainLink = std::make_unique<link::QtSerialLink>(resolver);
        streamLink = std::make_unique<CountingLink>(resolver);
    }
    QString text(int gauge) const { return states.at(gauge).Text(); }

    bool connect()
    {
        if (!mainLink->open())
            return false;
        InitializeEcu(ctx, *mainLink, session);
        return events.contains(QStringLiteral("show data menu"));
    }

    // DATA 1: the stream channel opened on the same port, the request sent.
    bool startStream()
    {
        if (!streamLink->open())
            return false;
        streamLink->setReadLength(1);
        QObject::connect(streamLink.get(), &link::SerialLink::receiveNotification, [this] {
            if (OnReceiveNotification(ctx, *streamLink, gauges))
                shown << QStringList{text(1), text(12), text(5), text(9)};
        });
        const bool requested = StreamRequest(ctx, *streamLink);
        streamLink->discarded = 0; // what the request itself cleared is no frame
        return requested;
    }

    // Closing the engine data screen: stop byte, channel closed once everything
    // the unit sent has drained into the gauges. The unit hears the stop only
    // when its thread gets the processor, and on a busy machine that may be long
    // after the byte went out, so the wait is for what the unit did, not for a
    // time: first its answer to the stop (the frame under way comes before it),
    // then nothing left waiting on the line for a while. The deadline only ends
    // a wait that would otherwise hang; the frame counts then tell what was lost.
    void stopStream(const std::function<bool()> &unitStopped)
    {
        streamLink->sendByte(0x30);
        QElapsedTimer drain;
        drain.start();
        while (drain.elapsed() < kDrainLimitMs && !unitStopped())
            QTest::qWait(20);
        int quiet = 0;
        while (drain.elapsed() < kDrainLimitMs && quiet < 5) {
            QTest::qWait(50);
            quiet = streamLink->waitingCount().value_or(0) == 0 ? quiet + 1 : 0;
        }
        streamLink->close();
    }
    static constexpr int kDrainLimitMs = 60'000;
};
} // namespace

class TestLinkPty : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void connectsScansAndStreamsAMinute();
    void handshakeFaults_data();
    void handshakeFaults();
    void streamFaults_data();
    void streamFaults();
};

void TestLinkPty::init()
{
    Simulator probe{EcuOptions{}};
    if (probe.begin().isEmpty())
        QSKIP("no pseudo-terminal can be opened on this machine");
}

void TestLinkPty::connectsScansAndStreamsAMinute()
{
    Simulator sim{EcuOptions{}};
    PtyRig rig(sim.begin());

    QVERIFY(rig.connect());
    QCOMPARE(rig.events,
             (QStringList{"timer on", "timer off", "close main menu", "show data menu"}));
    QVERIFY(!rig.ctx.state.link.Connecting);
    QVERIFY(!rig.mainLink->isOpen());
    // The unit offers every register a gauge reads and their second bytes.
    const QList<int> offered = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                0x0B, 0x0C, 0x0D, 0x0F, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x21, 0x22, 0x23};
    for (int r = 0; r < 36; ++r)
        QCOMPARE(rig.ctx.state.registers.AvailableRegisters[r], offered.contains(r));

    const qsizetype heardBefore = sim.heard().size();
    const qsizetype sentBefore = sim.sent().size();
    QVERIFY(rig.startStream());
    // What the unit had sent by the time the request's answers were dropped.
    const qsizetype sentByDiscard = sim.sent().size() - sentBefore;
    QByteArray request;
    for (int r : {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                  0x0D, 0x0F, 0x11, 0x12, 0x13, 0x14})
        request += QByteArray::fromHex("5A") + char(r);
    request += QByteArray::fromHex("F0");
    QCOMPARE(sim.heard().mid(heardBefore), request);

    QTest::qWait(60 * 1000);
    rig.stopStream([&] { return answeredStop(sim.sent().mid(sentBefore)); });

    const QList<QByteArray> frames = framesIn(sim.sent().mid(sentBefore));
    QVERIFY2(frames.size() > 50 * 40, qPrintable(QString::number(frames.size())));
    // Dropping the unit's answers to the request may cut the frame then
    // under way (and drops any the unit had finished before, which only a
    // heavily loaded machine lets it send); every frame after it reaches the
    // gauges, in order.
    const qsizetype mayBeDropped = framesIn(sim.sent().mid(sentBefore, sentByDiscard)).size() + 1;
    const qsizetype skipped = frames.size() - rig.shown.size();
    QVERIFY2(skipped >= 0 && skipped <= mayBeDropped,
             qPrintable(QStringLiteral("%1 of %2").arg(skipped).arg(mayBeDropped)));
    for (qsizetype i = 0; i < rig.shown.size(); ++i)
        QCOMPARE(rig.shown[i], expectedTexts(frames[i + skipped]));
    QCOMPARE(rig.text(14), QStringLiteral("N/A")); // 0x14 came without its second byte
    // A warm-up from the cold start, at a battery voltage an engine runs at.
    const double coolantFirst = rig.shown.first()[1].toDouble();
    const double coolantLast = rig.shown.last()[1].toDouble();
    QVERIFY(coolantFirst >= 10 && coolantFirst <= 30);
    QVERIFY(coolantLast >= coolantFirst);
    QVERIFY(rig.shown.last()[3].toDouble() > 11 && rig.shown.last()[3].toDouble() < 15.5);

    DISCONNECTED(rig.ctx, *rig.streamLink, nullptr);
    QVERIFY(!rig.ctx.state.link.LinkActive);
}

void TestLinkPty::handshakeFaults_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("silent") << int(Fault::Silent);
    QTest::newRow("wrong wake-up answer") << int(Fault::WrongWakeReply);
    QTest::newRow("late answer") << int(Fault::Late);
}

void TestLinkPty::handshakeFaults()
{
    QFETCH(int, fault);
    EcuOptions options;
    options.fault = Fault(fault);
    Simulator sim(options);
    PtyRig rig(sim.begin());

    QVERIFY(!rig.connect());
    QCOMPARE(rig.progress.Text(), QStringLiteral("INITIALIZING FAILED"));
    QCOMPARE(rig.events, QStringList{"timer on"});
    QVERIFY(rig.ctx.state.link.Connecting);
    InializeTimerFired(rig.ctx, rig.session);
    QCOMPARE(rig.events.constLast(), QStringLiteral("INITIALIZE FAILED"));
    QVERIFY(!rig.ctx.state.link.Connecting);
    QVERIFY(!rig.ctx.state.link.LinkActive);
}

void TestLinkPty::streamFaults_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("garbage between frames") << int(Fault::Garbage);
    QTest::newRow("wrong lengths") << int(Fault::WrongLength);
    QTest::newRow("flood") << int(Fault::Flood);
    QTest::newRow("hang-up") << int(Fault::HangUp);
}

void TestLinkPty::streamFaults()
{
    QFETCH(int, fault);
    EcuOptions options;
    options.fault = Fault(fault);
    Simulator sim(options);
    PtyRig rig(sim.begin());
    rig.ctx.state.params.D4 = rig.ctx.state.params.D5 = rig.ctx.state.params.D6 =
        QStringLiteral("0");

    QVERIFY(rig.connect());
    const qsizetype sentBefore = sim.sent().size();
    QVERIFY(rig.startStream());
    QTest::qWait(3000);
    if (Fault(fault) == Fault::HangUp) {
        // The line is gone: the frames before it were shown, then nothing.
        QVERIFY(rig.shown.size() >= 3 && rig.shown.size() <= options.hangUpAfterFrames);
        // The channel closes once the program has read all that came before the
        // drop; a busy machine may get there late, so wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.streamLink->isOpen(), 15000);
        const qsizetype before = rig.shown.size();
        QTest::qWait(300);
        QCOMPARE(rig.shown.size(), before);
        DISCONNECTED(rig.ctx, *rig.streamLink, nullptr);
        QVERIFY(!rig.streamLink->isOpen());
        return;
    }
    // Garbage and wrong lengths break the frames up: here the stop is answered
    // once the unit has heard it and its last byte is the answer.
    rig.stopStream(
        [&] { return sim.heard().endsWith(char(0x30)) && sim.sent().endsWith(char(0xCF)); });

    const QList<QByteArray> frames = framesIn(sim.sent().mid(sentBefore));
    QVERIFY(!rig.shown.isEmpty());
    // Whatever was thrown away, each frame shown is one the unit sent, in order.
    qsizetype at = 0;
    for (const QStringList &texts : rig.shown) {
        while (at < frames.size() && expectedTexts(frames[at]) != texts)
            ++at;
        QVERIFY2(at < frames.size(), "a frame was shown that the unit never sent");
        ++at;
    }
    // Frames the program dropped with a backlog it came to late count as lost by the
    // machine's load, not by the fault (a frame of the stream is 2 + 19 bytes, a spoilt
    // one 2 + 20: at most this many whole frames were in the bytes dropped).
    const qsizetype late = qsizetype(rig.streamLink->discarded / (2 + kFrameLength)) + 1;
    const qsizetype good = frames.size() - (rig.streamLink->discarded > 0 ? late : 0);
    switch (Fault(fault)) {
    case Fault::Garbage: // stray bytes never sync: nothing is lost
        QVERIFY2(rig.shown.size() >= good - 1,
                 qPrintable(QString::number(good - rig.shown.size())));
        break;
    case Fault::WrongLength: // the spoilt frames are skipped, the others shown
        QVERIFY(rig.shown.size() >= good - 2);
        break;
    default: // flood: the backlog is dropped and the stream picks up again
        QVERIFY(rig.shown.size() > options.floodAfterFrames + 10);
        break;
    }
}

QTEST_GUILESS_MAIN(TestLinkPty)
#include "tst_pty.moc"
