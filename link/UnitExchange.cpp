/*
 * Carries one command to the unit and back: the command byte, its inverse as echo, 0xF0, the
 * answer, then the stop. UnitExchange is a state machine that moves through Echo, then Frame or
 * (for an erase) Settle, then Stop and Done; take() and elapse() advance it and hand back the
 * bytes to send. RunUnitExchange is the loop around it that works the port and the clock, and it
 * must report a failed send, since the machine cannot see one. Frames pass through the stream
 * receiver's framing, and verdict() judges the one kept.
 */
#include "UnitExchange.h"

#include "Clock.h"
#include "FaultCodes.h"
#include "LinkDelays.h"
#include "SerialLink.h"
#include "StreamReceiver.h"
#include "WireProtocol.h"

#include <array>

namespace vortana::NISSANRequestReceive {

namespace {
constexpr quint8 kStopAnswer = quint8(~kStopByte); // 0xCF
// A unit forgets a code after about 50 starts without it; a count well past that is noise.
constexpr int kMostStarts = 63;
// The floor of the quiet time after the stop, whatever the pauses.
constexpr int kShortestQuietMs = 100;

QString hexByte(quint8 byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

bool rightShape(UnitCommand command, const QByteArray &frame)
{
    switch (command) {
    case UnitCommand::ReadCodes:
        return IsCodePairsFrame(frame);
    case UnitCommand::ReadIdentity:
        return !frame.isEmpty();
    case UnitCommand::EraseCodes:
        return true;
    }
    return false;
}

// Both hex digits must be 0 to 9: 0x34 passes, 0x3A fails on its low digit. 0x00 is refused too.
bool decimalDigits(quint8 byte)
{
    return byte != 0 && (byte >> 4) <= 9 && (byte & 0x0F) <= 9;
}
} // namespace

quint8 CommandByte(UnitCommand command)
{
    switch (command) {
    case UnitCommand::ReadCodes:
        return kReadCodesByte;
    case UnitCommand::EraseCodes:
        return kEraseCodesByte;
    case UnitCommand::ReadIdentity:
        return kReadIdentityByte;
    }
    return kReadCodesByte;
}

QString CommandName(UnitCommand command)
{
    return hexByte(CommandByte(command));
}

QString ExchangeFailureText(const ExchangeResult &result)
{
    const QString name = CommandName(result.command);
    switch (result.failure) {
    case ExchangeFailure::None:
        return QStringLiteral("%1 answered").arg(name);
    case ExchangeFailure::NoEcho:
        return QStringLiteral("the unit did not answer %1 (nothing came back within a second)")
            .arg(name);
    case ExchangeFailure::WrongEcho:
        return QStringLiteral("the unit answered %1 with %2, not %3")
            .arg(name, hexByte(result.echo.value_or(0)),
                 hexByte(quint8(~CommandByte(result.command))));
    case ExchangeFailure::NoFrame:
        return QStringLiteral("the unit echoed %1 but sent no whole frame after it").arg(name);
    case ExchangeFailure::WrongShape:
        return QStringLiteral("the unit's answer to %1 held %2 bytes, not pairs of code and "
                              "starts")
            .arg(name)
            .arg(result.frame.size());
    case ExchangeFailure::Noisy:
        return QStringLiteral("the line is noisy: no codes read");
    case ExchangeFailure::LineGone:
        return QStringLiteral("the line went away during %1").arg(name);
    }
    return {};
}

UnitExchange::UnitExchange(UnitCommand command, Limits limits) : m_limits(limits)
{
    m_result.command = command;
}

QByteArray UnitExchange::begin(qint64 nowMs)
{
    m_phase = Phase::Echo;
    m_deadlineMs = nowMs + m_limits.echoMs;
    return QByteArray(1, char(CommandByte(m_result.command)));
}

// The frames go through the stream's own framing, with the length byte
// taken as it comes: these frames are as long as the unit has things to say.
bool UnitExchange::frameByte(quint8 byte)
{
    // TakeByte accepts only a length equal to ExpectedLength, so the length byte is made the
    // expected one just before it is handed over. A length of 0 has no data byte to complete the
    // frame, so it is reported here as a whole, empty frame.
    if (CurrentReceiverState(m_rx) == ReceiverState::Synced && byte != kSyncByte) {
        if (byte == 0) {
            ResetToHunting(m_rx);
            return true;
        }
        m_rx.ExpectedLength = byte;
    }
    return TakeByte(m_rx, true, byte);
}

QByteArray UnitExchange::take(quint8 byte, qint64 nowMs)
{
    switch (m_phase) {
    case Phase::Echo: {
        const quint8 command = CommandByte(m_result.command);
        // A cable that echoes what it sends hands our own byte back first.
        if (byte == command && !m_result.echo)
            return {};
        m_result.echo = byte;
        // The cast cuts the int that ~ yields back to a byte: 0xD1 must be met by 0x2E.
        if (byte != quint8(~command))
            return stop(ExchangeFailure::WrongEcho, nowMs);
        const bool erase = m_result.command == UnitCommand::EraseCodes;
        m_phase = erase ? Phase::Settle : Phase::Frame;
        m_deadlineMs = nowMs + (erase ? m_limits.eraseMs : m_limits.frameMs);
        return QByteArray(1, char(kEndOfRequest));
    }
    case Phase::Frame:
        // frameTaken runs only on a completed frame; a false from it keeps the phase, and the
        // deadline set at the echo still holds.
        if (!frameByte(byte) || !frameTaken(QByteArray::fromHex(m_rx.FrameText.toLatin1())))
            return {};
        return stop(verdict(), nowMs);
    case Phase::Settle:
        // The answer to an erase is not judged, but its framing is followed so that Stop can tell
        // a 0xCF inside a frame from the stop's answer.
        frameByte(byte);
        return {};
    case Phase::Stop:
        // The frame under way is finished first; a 0xCF inside it is data.
        if (byte == kStopAnswer && CurrentReceiverState(m_rx) == ReceiverState::Hunting) {
            m_result.stopAnswered = true;
            m_phase = Phase::Done;
            return {};
        }
        // A unit finishes the frame under way: the second of a pair may come now.
        if (frameByte(byte) && m_pending &&
            frameTaken(QByteArray::fromHex(m_rx.FrameText.toLatin1()))) {
            m_pending = false;
            m_result.failure = verdict();
        }
        // Each byte restarts the quiet time, but not beyond the bound: with the default limits and
        // a stop at 5000, a byte at 5060 moves the deadline to 5160, and no byte moves it past
        // 6000.
        m_deadlineMs = qMin(nowMs + m_limits.quietMs, m_stopBoundMs);
        return {};
    case Phase::Done:
        return {};
    }
    return {};
}

QByteArray UnitExchange::elapse(qint64 nowMs)
{
    if (m_phase == Phase::Done || nowMs < m_deadlineMs)
        return {};
    switch (m_phase) {
    case Phase::Echo:
        return stop(ExchangeFailure::NoEcho, nowMs);
    case Phase::Frame:
        if (m_frames == 0)
            return stop(ExchangeFailure::NoFrame, nowMs);
        // Frames came but none twice yet: the stop may still bring the second.
        m_pending = true;
        return stop(ExchangeFailure::Noisy, nowMs);
    case Phase::Settle:
        return stop(ExchangeFailure::None, nowMs);
    case Phase::Stop:
    case Phase::Done:
        m_phase = Phase::Done;
        return {};
    }
    return {};
}

// A unit repeats its codes frame until the stop, so two alike in a row tell a
// frame from noise that happens to look like one; one frame does for the rest.
bool UnitExchange::frameTaken(const QByteArray &data)
{
    m_rx.FrameText.clear();
    if (m_result.command != UnitCommand::ReadCodes) {
        m_result.frame = data;
        m_agreed = true;
        return true;
    }
    // m_result.frame starts out empty, so without the count an empty first frame would seem to
    // agree with an earlier one. Frames A, B, B agree at the third; with the default limit, six
    // that never repeat end the reading with m_agreed false, which verdict() calls Noisy.
    m_agreed = m_frames > 0 && data == m_result.frame;
    m_result.frame = data;
    ++m_frames;
    return m_agreed || m_frames >= m_limits.codeFrames;
}

ExchangeFailure UnitExchange::verdict() const
{
    if (!m_agreed)
        return ExchangeFailure::Noisy;
    // Tested before PlausibleCodesFrame, which refuses wrong shapes as well: the other way round,
    // a bad shape would be reported as Noisy.
    if (!rightShape(m_result.command, m_result.frame))
        return ExchangeFailure::WrongShape;
    if (m_result.command == UnitCommand::ReadCodes && !PlausibleCodesFrame(m_result.frame))
        return ExchangeFailure::Noisy;
    return ExchangeFailure::None;
}

QByteArray UnitExchange::stop(ExchangeFailure failure, qint64 nowMs)
{
    m_result.failure = failure;
    m_result.stopSent = true;
    m_phase = Phase::Stop;
    m_stopBoundMs = nowMs + m_limits.stopMs;
    m_deadlineMs = qMin(nowMs + m_limits.quietMs, m_stopBoundMs);
    return QByteArray(1, char(kStopByte));
}

void UnitExchange::stopSentAs(bool sent)
{
    if (!sent && m_phase == Phase::Stop) {
        m_result.stopSent = false;
        lineGone();
    }
}

void UnitExchange::lineGone()
{
    // In the stop phase the failure field already holds the outcome, so a port lost while waiting
    // for 0xCF does not overwrite it.
    if (m_phase != Phase::Stop)
        m_result.failure = ExchangeFailure::LineGone;
    m_phase = Phase::Done;
}

bool PlausibleCodesFrame(const QByteArray &frame)
{
    if (!IsCodePairsFrame(frame))
        return false;
    std::array<bool, 256> seen{};
    for (qsizetype i = 0; i < frame.size(); i += 2) {
        const quint8 code = quint8(frame[i]);
        // Past the shape test, the bytes 12 05 34 00 pass; a second 12, a code of 1A or a count of
        // 64 (0x40) rejects the whole frame.
        if (!decimalDigits(code) || seen[code] || quint8(frame[i + 1]) > kMostStarts)
            return false;
        seen[code] = true;
    }
    return true;
}

UnitExchange::Limits ExchangeLimits(const LinkParameterTexts &params)
{
    UnitExchange::Limits limits;
    limits.quietMs = kShortestQuietMs;
    // The longest pause wins: with pauses of 20 and 150 ms the quiet time is 150, with none above
    // 100 the floor stays.
    for (int row = 0; row < int(kPauseRows.size()); ++row)
        limits.quietMs = qMax(limits.quietMs, DelayMs(params, row));
    return limits;
}

ExchangeResult RunUnitExchange(link::SerialLink &link, Clock &clock, UnitCommand command,
                               UnitExchange::Limits limits)
{
    UnitExchange exchange(command, limits);
    link.setReceiveThreshold(0);
    link.setReadLength(0);
    if (!link.isOpen() || !link.discard()) {
        exchange.lineGone();
        return exchange.result();
    }
    const auto send = [&](const QByteArray &bytes) {
        if (bytes.isEmpty())
            return;
        const bool sent = link.send(bytes);
        // Among the bytes the exchange hands out, only stop() yields 0x30, so the value alone
        // tells a stop. A failed stop keeps the outcome already found, while any other failed send
        // becomes LineGone.
        if (bytes.size() == 1 && quint8(bytes[0]) == kStopByte)
            exchange.stopSentAs(sent);
        else if (!sent)
            exchange.lineGone();
    };
    send(exchange.begin(clock.nowMs()));
    while (!exchange.finished()) {
        // Worked out afresh each round, so a unit that keeps sending cannot hold off elapse():
        // with no time left, waiting bytes are not read first.
        const qint64 wait = exchange.deadlineMs() - clock.nowMs();
        if (wait > 0 && link.waitForBytes(int(wait))) {
            const auto bytes = link.read();
            if (!bytes) {
                exchange.lineGone();
                break;
            }
            for (const char c : *bytes) {
                send(exchange.take(quint8(c), clock.nowMs()));
                if (exchange.finished())
                    break;
            }
        } else if (!link.isOpen()) {
            exchange.lineGone();
        } else {
            send(exchange.elapse(clock.nowMs()));
        }
    }
    return exchange.result();
}

} // namespace vortana::NISSANRequestReceive
