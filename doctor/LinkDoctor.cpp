#include "LinkDoctor.h"

#include "LinkVerdict.h"
#include "StreamTally.h"

#include "AppContext.h"
#include "BitsOperation.h"
#include "ChannelSteps.h"
#include "Clock.h"
#include "ConnectSession.h"
#include "Disconnect.h"
#include "EngineGaugeStates.h"
#include "EngineGaugeTable.h"
#include "FaultCodeMeanings.h"
#include "FaultCodes.h"
#include "GaugeDescription.h"
#include "Handshake.h"
#include "LinkDelays.h"
#include "LinkParameters.h"
#include "ObservedLink.h"
#include "OpenFailure.h"
#include "Paths.h"
#include "PortMap.h"
#include "PortProblem.h"
#include "ProcessPids.h"
#include "Prompter.h"
#include "StoredChoices.h"
#include "StreamReceiver.h"
#include "StreamRequest.h"
#include "UnitExchange.h"
#include "WatchingClock.h"
#include "WireProtocol.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace vortana::doctor {

namespace {

using namespace NISSANRequestReceive;

constexpr int kLineBytesPerSecond = 960; // 9600 baud, 8N1: ten bits a byte
constexpr int kTickMs = 50;
constexpr int kQuietMs = 40;     // after the stop: the frame under way and the answer are in
constexpr int kDrainMaxMs = 300; // after the stop: a unit that keeps talking is left alone

// Message boxes have no place here: the doctor reports what they would say.
class SilentPrompter final : public Prompter
{
public:
    Answer prompt(const QString &, const QString &, int) override { return Answer::Ok; }
};

QString unitOfGauge(int gauge, const UserChoices &choices)
{
    // The report names only the units that turn with the choice.
    const decode::GaugeDescription *description = decode::DescribeGauge(gauge);
    return description && description->turnsForEnglish() ? description->unit(choices) : QString();
}

// Everything one run holds; the steps below fill the report from it.
class Run
{
public:
    Run(const DoctorOptions &setup, const DoctorServices &services)
        : m_setup(setup), m_services(services)
    {}

    DoctorReport go();

private:
    void prepare();
    bool openPort();
    bool wake();
    void fillWake(bool woke);
    void codes();
    void fillCodes(const NISSANRequestReceive::CodesReading &reading);
    bool openStream();
    void stream();
    void drainAfterStop();
    void readGaugeValues();
    void stopUnit();
    void finish();
    void judge();
    void tell(Step step)
    {
        m_report.interrupted = interrupted();
        if (m_services.progress)
            m_services.progress(step, m_report);
    }
    bool interrupted() const { return m_services.interrupted && m_services.interrupted(); }
    void listenOn();

    // Where the handshake's traffic begins in the channel's log.
    qsizetype m_sendsBefore = 0;
    qsizetype m_readsBefore = 0;
    const DoctorOptions &m_setup;
    const DoctorServices &m_services;
    DoctorReport m_report;
    AppContext m_ctx;
    SilentPrompter m_prompter;
    PortMap m_ports;
    ObservedLink *m_link = nullptr;
    std::unique_ptr<ObservedLink> m_linkOwner;
    std::unique_ptr<WatchingClock> m_clock;
    decode::EngineGaugeStates m_gaugeStates;
    decode::EngineGauges &m_gauges = m_gaugeStates.gauges();
    bool m_paramsValid = true;
    bool m_stopped = false;
};

void Run::prepare()
{
    AppState &s = m_ctx.state;
    m_ctx.home = m_setup.home;
    m_ctx.prompter = &m_prompter;
    m_ctx.yieldEvents = [] { QCoreApplication::processEvents(); };

    LoadLinkParameters(s.params, *m_services.settings);
    const InitByteTexts &init = s.params.InitBytes;
    m_report.initBytes = init.Byte1 + init.Byte2 + init.Byte3;
    m_paramsValid = BitsOperation::IsTwoHexDigits(init.Byte1) &&
                    BitsOperation::IsTwoHexDigits(init.Byte2) &&
                    BitsOperation::IsTwoHexDigits(init.Byte3);
    for (int row = 0; row < int(kPauseRows.size()); ++row)
        m_report.pausesMs << DelayMs(s.params, row);

    const QString ini = HomeFile(m_setup.home, QStringLiteral("Local.Ini"));
    if (PathExists(ini))
        s.skin.LocalIniPath = ini;
    const StoredChoices stored = ReadStoredChoices(m_setup.home);
    const int port =
        m_setup.comPort >= 1 && m_setup.comPort <= 4 ? m_setup.comPort : stored.comPort;
    s.choices.ComPort = qint16(port);
    SetUnits(s.choices, stored.english);
    m_report.units = s.choices.TypeUnits == QLatin1String("2") ? QStringLiteral("english")
                                                               : QStringLiteral("metric");

    m_ports.setLocalIniPath(s.skin.LocalIniPath);
    if (!m_setup.device.isEmpty())
        m_ports.setOverride(m_setup.device);
    m_report.open.device = m_ports.deviceFor(port);
    m_report.open.comPort = m_setup.device.isEmpty() ? port : 0;

    m_gaugeStates.takeScreenRanges();
}

bool Run::openPort()
{
    OpenStep &step = m_report.open;
    step.ran = true;
    const PortMap &ports = m_ports;
    link::SerialLink *inner =
        m_services.makeLink([&ports](int port) { return ports.deviceFor(port); });
    m_linkOwner =
        std::make_unique<ObservedLink>(inner, *m_services.clock, [this] { return interrupted(); });
    m_link = m_linkOwner.get();
    m_clock = std::make_unique<WatchingClock>(*m_services.clock, *m_link);
    m_ctx.clock = m_clock.get();

    // As the main menu does on choosing the port.
    step.opened = OpenMainChannel(m_ctx, *m_link, m_ctx.state.choices.ComPort);
    if (step.opened)
        step.otherHolders = link::HoldersOf(step.device);
    if (!step.opened) {
        const OpenFailureReason why = ClassifyOpenFailure(LookAtDevice(step.device));
        step.failure = why.failure;
        step.reason = why.reason;
    }
    return step.opened;
}

void Run::fillWake(bool woke)
{
    WakeStep &step = m_report.wake;
    // The wake-up is the three sends the handshake begins with; its answer is
    // what the handshake read after them, before the scan's first probe.
    const auto &sent = m_link->sent();
    step.sent.clear();
    for (qsizetype i = m_sendsBefore; i < sent.size() && i < m_sendsBefore + 3; ++i)
        step.sent += sent[i].bytes;
    step.reply.clear();
    for (qsizetype i = m_readsBefore; i < m_link->reads().size(); ++i)
        step.reply += m_link->reads()[i].bytes;
    if (sent.size() >= m_sendsBefore + 3) {
        const qint64 lastWakeMs = sent[m_sendsBefore + 2].atMs;
        for (const ObservedLink::Arrival &arrival : m_link->arrivals()) {
            if (arrival.afterSends >= m_sendsBefore + 3) {
                step.answerMs = int(arrival.atMs - lastWakeMs);
                break;
            }
        }
    }
    step.ok = woke;
    step.echoOnly = !woke && !step.reply.isEmpty() && step.reply == step.sent;
}

// An answer that missed the handshake's pauses still tells a lot: the unit is
// there, and slow. Listen on for a while and keep what comes.
void Run::listenOn()
{
    WakeStep &step = m_report.wake;
    const auto &sent = m_link->sent();
    if (sent.size() < m_sendsBefore + 3 || !m_link->isOpen())
        return;
    const qint64 lastWakeMs = sent[m_sendsBefore + 2].atMs;
    const qint64 start = m_clock->nowMs();
    const qint64 end = start + m_setup.listenOnMs;
    m_link->setReadLength(0);
    std::optional<qint64> firstMs;
    for (qint64 now = start; now < end && !interrupted(); now = m_clock->nowMs()) {
        if (!firstMs) {
            // In slices, so Ctrl+C is seen within a tenth of a second.
            if (m_link->waitForBytes(int(qMin<qint64>(end - now, 100))))
                firstMs = m_clock->nowMs();
            continue;
        }
        // Take what follows the first byte within a short while, then stop.
        if (now - *firstMs >= 100)
            break;
        m_clock->pause(10);
    }
    if (firstMs) {
        if (const auto bytes = m_link->read())
            step.lateReply = *bytes;
        step.lateMs = int(*firstMs - lastWakeMs);
    }
    step.listenedMs = int(m_clock->nowMs() - start);
}

bool Run::wake()
{
    WakeStep &step = m_report.wake;
    step.ran = true;
    AppState &s = m_ctx.state;
    step.expected = quint8(255 - BitsOperation::HexToByte(s.params.InitBytes.Byte3).value);

    ConnectSession session;
    GaugeState progress;
    session.ProgressGauge = &progress;
    bool woke = false;
    bool scanned = false;
    qint64 scanStartMs = 0, scanStartPaused = 0, scanEndMs = -1, scanEndPaused = 0;
    session.hooks.woke = [&] {
        woke = true;
        fillWake(true);
        tell(Step::Wake);
        scanStartMs = m_clock->nowMs();
        scanStartPaused = m_clock->pausedMs();
        // The codes need no registers: the scan that follows is cut to none.
        if (m_setup.codes)
            session.registerCount = 0;
    };
    session.hooks.scanned = [&] {
        scanned = true;
        scanEndMs = m_clock->nowMs();
        scanEndPaused = m_clock->pausedMs();
    };

    m_sendsBefore = m_link->sent().size();
    m_readsBefore = m_link->reads().size();
    InitializeEcu(m_ctx, *m_link, session);

    if (!woke) {
        fillWake(false);
        if ((step.reply.isEmpty() || step.echoOnly) && !interrupted())
            listenOn();
        tell(Step::Wake);
        return false;
    }
    if (m_setup.codes)
        return scanned;

    ScanStep &scanStep = m_report.scan;
    scanStep.ran = true;
    scanStep.completed = scanned;
    if (scanEndMs < 0) {
        scanEndMs = m_clock->nowMs();
        scanEndPaused = m_clock->pausedMs();
    }
    scanStep.ms = scanEndMs - scanStartMs;
    scanStep.floorMs = scanEndPaused - scanStartPaused;
    for (int reg = 0; reg < kScanRegisterCount; ++reg) {
        if (s.registers.AvailableRegisters[reg])
            scanStep.offered << reg;
    }
    tell(Step::Scan);
    return scanned && !scanStep.offered.isEmpty();
}

// A reading of the unit into the report.
void Run::fillCodes(const CodesReading &reading)
{
    CodesStep &step = m_report.codes;
    step.read = reading.read();
    step.offered = reading.offered();
    const QString why = ExchangeFailureText(reading.codes);
    step.problem = step.read      ? QString()
                   : step.offered ? why
                                  : QStringLiteral("codes not offered: ") + why;
    step.codes = reading.faults();
    step.meanings.clear();
    for (const FaultCode &code : step.codes)
        step.meanings << FaultCodeMeaning(m_setup.home, code.number());
    step.identityRead = reading.identityRead();
    step.identity = reading.identity.frame;
    step.partNumber = IdentityPartNumber(reading.identity.frame);
    step.identityProblem = step.identityRead ? QString() : ExchangeFailureText(reading.identity);
}

// As the fault code screen does: its own opening of the port, the codes, the
// identity, and with --clear the erase and a second reading.
void Run::codes()
{
    CodesStep &step = m_report.codes;
    step.ran = true;
    if (!m_link->isOpen()) {
        m_link->setPortNumber(m_ctx.state.choices.ComPort);
        if (!m_link->open()) {
            step.problem = QStringLiteral("the port did not open again");
            tell(Step::Codes);
            return;
        }
    }
    const UnitExchange::Limits limits = ExchangeLimits(m_ctx.state.params);
    fillCodes(ReadCodesAndIdentity(*m_link, *m_clock, limits));
    if (m_setup.codes && m_setup.clear && step.read && !interrupted()) {
        step.clearAsked = true;
        step.clearConfirmed = !m_services.confirmClear || m_services.confirmClear(m_report);
        if (step.clearConfirmed && !interrupted()) {
            ExchangeResult erase;
            const CodesReading after = EraseAndReadAgain(*m_link, *m_clock, &erase, limits);
            fillCodes(after);
            step.cleared = ErasedAsRead(after);
            step.clearProblem = EraseFailureText(erase, after);
        }
    }
    tell(Step::Codes);
}

// The stream channel opened and the request made, as DATA 1 does; false, with
// the step filled in, where there is no stream to watch.
bool Run::openStream()
{
    StreamStep &step = m_report.stream;
    AppState &s = m_ctx.state;
    step.ran = true;

    // As DATA 1 does: the stream channel on the same port, one byte a read.
    s.link.LinkActive = true;
    const StreamStart start = OpenStreamChannel(m_ctx, *m_link);
    if (start == StreamStart::NotOpened) {
        if (!interrupted()) {
            const OpenFailureReason why = ClassifyOpenFailure(LookAtDevice(m_report.open.device));
            step.reopenFailure = why.failure;
            step.reopenReason = why.reason;
        }
        return false;
    }
    const bool requested = start == StreamStart::Requested;
    for (int reg = 0; reg < kScanRegisterCount; ++reg) {
        if (s.registers.RequestedRegisters[reg])
            step.requested << reg;
    }
    step.choseGauges = s.registers.ChooseGauges;
    step.gaugesWithoutData =
        NISSANRequestReceive::GaugesLeftWithoutData(m_report.scan.offered, s.registers);
    step.frameBytes = 2 + int(step.requested.size());
    step.lineFramesPerSecond = double(kLineBytesPerSecond) / step.frameBytes;
    if (!requested || step.requested.isEmpty()) {
        step.lineDropped = !m_link->isOpen();
        return false;
    }

    return true;
}

void Run::stream()
{
    StreamStep &step = m_report.stream;
    AppState &s = m_ctx.state;
    if (!openStream()) {
        tell(Step::Stream);
        return;
    }

    // From here every byte is counted: the stream is long, the log stays short.
    m_link->setKeepLog(false);
    const qint64 readBase = m_link->bytesRead();
    const qint64 discardBase = m_link->bytesDiscarded();
    StreamCounts counts;
    counts.startMs = m_clock->nowMs();
    const qint64 startMs = counts.startMs;
    // Logged before it went out, so no byte of the stream can have come earlier.
    counts.requestSentMs = m_link->sent().isEmpty() ? startMs : m_link->sent().constLast().atMs;

    bool counting = true;
    const auto onNotification = [&] {
        if (!counting) {
            OnReceiveNotification(m_ctx, *m_link, m_gauges);
            return;
        }
        const ReceiverState before = CurrentReceiverState(s.rx);
        const qint64 readBefore = m_link->bytesRead();
        const bool frame = OnReceiveNotification(m_ctx, *m_link, m_gauges);
        const bool took = m_link->bytesRead() > readBefore;
        if (frame) {
            counts.lastFrameMs = m_clock->nowMs();
            if (step.frames++ == 0) {
                counts.readAtFirst = m_link->bytesRead() - readBase;
                counts.discardedAtFirst = m_link->bytesDiscarded() - discardBase;
            }
        } else if (took && step.frames > 0 && before == ReceiverState::Synced &&
                   m_link->lastByteRead() != kSyncByte &&
                   CurrentReceiverState(s.rx) == ReceiverState::Hunting) {
            ++step.wrongLengthFrames;
        }
    };
    const QMetaObject::Connection connection =
        QObject::connect(m_link, &link::SerialLink::receiveNotification, onNotification);

    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (interrupted() || !m_link->isOpen() ||
            m_clock->nowMs() - startMs >= qint64(m_setup.seconds) * 1000)
            loop.quit();
    });
    tick.start(kTickMs);
    loop.exec();
    tick.stop();

    counts.endMs = m_clock->nowMs();
    step.lineDropped = !m_link->isOpen();
    counts.read = m_link->bytesRead() - readBase;
    counts.discarded = m_link->bytesDiscarded() - discardBase;
    if (CurrentReceiverState(s.rx) == ReceiverState::Synced)
        counts.underway = 1;
    else if (CurrentReceiverState(s.rx) == ReceiverState::Collecting)
        counts.underway = 2 + s.rx.FrameByteCount;
    TallyStream(step, counts);

    // Stop the unit, then let the receiver take the frame it was sending when
    // the stop came: the last frame the unit sent is the one the gauges show,
    // and the one a capture of this run ends with. Nothing more is counted.
    counting = false;
    stopUnit();
    if (!interrupted() && m_link->isOpen())
        drainAfterStop();
    QObject::disconnect(connection);
    readGaugeValues();
    tell(Step::Stream);
}

// Until the line has been quiet a moment, or for a unit that keeps talking no longer
// than the drain's bound.
void Run::drainAfterStop()
{
    QEventLoop loop;
    qint64 lastRead = m_link->bytesRead();
    qint64 quietSince = m_clock->nowMs();
    const qint64 drainEnd = quietSince + kDrainMaxMs;
    QTimer drain;
    QObject::connect(&drain, &QTimer::timeout, [&] {
        const qint64 now = m_clock->nowMs();
        if (m_link->bytesRead() != lastRead) {
            lastRead = m_link->bytesRead();
            quietSince = now;
        }
        if (now - quietSince >= kQuietMs || now >= drainEnd || !m_link->isOpen())
            loop.quit();
    });
    drain.start(kQuietMs / 4);
    loop.exec();
}

// What the gauges of the requested registers show at the end, by gauge number.
void Run::readGaugeValues()
{
    const AppState &s = m_ctx.state;
    StreamStep &step = m_report.stream;
    for (const ProcessPids::DecoderRow &row : ProcessPids::kDecoderRows) {
        if (row.gauge == 0 || !s.registers.RequestedRegisters[row.code])
            continue;
        const GaugeState *gauge = m_gauges.gauge(row.gauge);
        step.values << GaugeReading{
            row.gauge, QString::fromLatin1(decode::kEngineGauges[row.gauge - 1].caption),
            gauge ? gauge->Text() : QString(), unitOfGauge(row.gauge, s.choices)};
    }
    std::sort(step.values.begin(), step.values.end(),
              [](const GaugeReading &a, const GaugeReading &b) { return a.gauge < b.gauge; });
}

// The stop byte goes out on the wrapped channel, which no interruption refuses.
void Run::stopUnit()
{
    link::SerialLink *channel = m_link->inner();
    m_stopped = true;
    m_report.stopSent = channel->isOpen() && channel->sendByte(kStopByte);
}

// The unit is told to stop and the port is closed, whatever came before.
void Run::finish()
{
    if (!m_link)
        return;
    link::SerialLink *channel = m_link->inner();
    if (!m_stopped) {
        // A port the scan's hand-over closed has already told the unit to stop.
        m_report.stopSent = m_link->lastByteSent() == kStopByte;
        if (channel->isOpen()) {
            stopUnit();
            m_services.clock->pause(30);
        }
    }
    if (channel->isOpen())
        channel->discard();
    DISCONNECTED(m_ctx, *m_link, nullptr);
    if (channel->isOpen())
        channel->close();
}

void Run::judge()
{
    m_report.interrupted = interrupted();
    JudgeLink(m_report, m_setup.codes, m_paramsValid);
    tell(Step::Verdict);
}

DoctorReport Run::go()
{
    prepare();
    if (m_report.open.device.isEmpty()) {
        m_report.open.ran = true;
        m_report.open.failure = Failure::NoDevice;
        m_report.open.reason =
            QStringLiteral("no device is set for COM %1").arg(m_ctx.state.choices.ComPort);
        tell(Step::Open);
    } else if (openPort()) {
        tell(Step::Open);
        const bool streamable = wake();
        if (m_report.wake.ok && (m_setup.codes || m_report.scan.completed) && !interrupted())
            codes();
        if (streamable && !m_setup.codes)
            stream();
    } else {
        tell(Step::Open);
    }
    finish();
    judge();
    return m_report;
}

} // namespace

DoctorReport RunLinkDoctor(const DoctorOptions &setup, const DoctorServices &services)
{
    Run run(setup, services);
    return run.go();
}

} // namespace vortana::doctor
