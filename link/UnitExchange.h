#pragma once

#include "AppState.h"
#include "LinkParameters.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vortana {
class Clock;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// The commands beyond the register stream that an awake unit answers in the
// same pattern: the command, its bit-inverse back, 0xF0, frames until the stop.
enum class UnitCommand
{
    ReadCodes,    // 0xD1: pairs of code and engine starts since last seen
    EraseCodes,   // 0xC1: what comes back is not to be relied on
    ReadIdentity, // 0xD0: 22 bytes holding the part number (later units: more)
};

quint8 CommandByte(UnitCommand command);
// "D1", "C1", "D0".
QString CommandName(UnitCommand command);

enum class ExchangeFailure
{
    None,
    NoEcho,     // nothing came back to the command
    WrongEcho,  // something other than its bit-inverse came back
    NoFrame,    // the echo came, no whole frame followed
    WrongShape, // a whole frame came that cannot be what was asked for
    Noisy,      // frames came, but no two in a row agreed on codes a unit could hold
    LineGone,   // the port went away or refused a send
};

struct ExchangeResult
{
    UnitCommand command = UnitCommand::ReadCodes;
    ExchangeFailure failure = ExchangeFailure::None;
    std::optional<quint8> echo; // the first byte back, where one came
    QByteArray frame;           // the data bytes of the frame taken (codes: two alike in a row)
    bool stopSent = false;      // the stop byte went out after the command
    bool stopAnswered = false;  // and the unit answered it with 0xCF
    bool ok() const { return failure == ExchangeFailure::None; }
};

// One line for people: what went wrong, with the bytes that showed it.
QString ExchangeFailureText(const ExchangeResult &result);

// The exchange of one command, without any I/O: bytes and the time go in,
// bytes to send come out. Every phase has a bound, so a silent, babbling or
// vanished unit ends it; whatever happened after the command went out, the
// stop byte is sent and the unit's 0xCF (or a quiet line) awaited, so the
// next command finds the unit listening.
class UnitExchange
{
public:
    struct Limits
    {
        int echoMs = 1000;  // from the command to its echo
        int frameMs = 1500; // from 0xF0 to a whole frame (a frame of 255 bytes takes 270 ms)
        int eraseMs = 200;  // the unit's time to erase, between 0xF0 and the stop
        int quietMs = 100;  // after the stop: a line this quiet has said all
        int stopMs = 1000;  // after the stop: the most we listen for the 0xCF
        int codeFrames = 6; // codes frames read before a line that never repeats one is noise
    };

    explicit UnitExchange(UnitCommand command) : UnitExchange(command, Limits{}) {}
    UnitExchange(UnitCommand command, Limits limits);

    // The command byte, to send at nowMs.
    QByteArray begin(qint64 nowMs);
    // A byte received at nowMs; returns what to send now.
    QByteArray take(quint8 byte, qint64 nowMs);
    // No byte came up to nowMs; returns what to send now (the stop, when a bound passed).
    QByteArray elapse(qint64 nowMs);
    // The channel failed: the exchange ends as it stands.
    void lineGone();
    // The stop went out (false: the send failed, which ends the exchange).
    void stopSentAs(bool sent);

    bool finished() const { return m_phase == Phase::Done; }
    // When elapse() must be called if no byte comes first.
    qint64 deadlineMs() const { return m_deadlineMs; }
    const ExchangeResult &result() const { return m_result; }

private:
    enum class Phase
    {
        Echo,
        Frame,
        Settle,
        Stop,
        Done
    };

    QByteArray stop(ExchangeFailure failure, qint64 nowMs);
    bool frameByte(quint8 byte);
    // A whole frame's data: true once the exchange has the frame it needs.
    bool frameTaken(const QByteArray &data);
    ExchangeFailure verdict() const;

    Limits m_limits;
    ExchangeResult m_result;
    StreamReceiverState m_rx;
    Phase m_phase = Phase::Echo;
    qint64 m_deadlineMs = 0;
    qint64 m_stopBoundMs = 0;
    int m_frames = 0;
    bool m_agreed = false;  // the last two frames were alike
    bool m_pending = false; // the stop went out before the codes frames agreed
};

// The bounds of an exchange for the pauses the user set: a unit slow enough to
// need a longer pause is given as long to go quiet after the stop.
UnitExchange::Limits ExchangeLimits(const LinkParameterTexts &params);

// A codes frame a unit can send: pairs of a code (two decimal digits, as the
// codes are told) and the starts since it was seen, each code once, no count
// past what a unit keeps before it forgets.
bool PlausibleCodesFrame(const QByteArray &frame);

// Runs one exchange on an open channel, blocking without running events (as
// the handshake does): waiting bytes dropped first, read length 0,
// notifications off. Ends within the exchange's bounds whatever the unit does.
ExchangeResult RunUnitExchange(link::SerialLink &link, Clock &clock, UnitCommand command,
                               UnitExchange::Limits limits = {});

} // namespace vortana::NISSANRequestReceive
