#pragma once

#include "UnitExchange.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vortana::NISSANRequestReceive {

// One stored fault as the unit reports it.
struct FaultCode
{
    quint8 code = 0; // shown as its two hex digits: 0x13 is code "13"
    int starts = 0;  // engine starts since it was last seen; 0: present now

    bool presentNow() const { return starts == 0; }
    // "13"
    QString number() const;
    friend bool operator==(const FaultCode &, const FaultCode &) = default;
};

// The code a unit sends alone when it has none stored.
inline constexpr quint8 kNoMalfunction = 0x55;

// What is said before the stored codes are erased, a sentence each, in the
// order to be read; the codes screen shows it in capitals, a line each, and
// the terminal on one line before its [y/N].
QStringList EraseWarning();

// "present now", "last seen 1 start ago", "last seen 3 starts ago".
QString FaultCodeState(const FaultCode &fault);

// A frame as the unit answers 0xD1: at least one pair, and only whole pairs.
bool IsCodePairsFrame(const QByteArray &frame);
// Every code/starts pair of a frame, "no malfunction" among them; a byte after
// the last whole pair is no pair.
QList<FaultCode> CodePairsOf(const QByteArray &frame);

// The faults in a frame of code/starts pairs, in the unit's order, without
// the "no malfunction" code: an empty list means none is stored.
QList<FaultCode> FaultCodesOf(const QByteArray &frame);

// The identity frame's bytes in hex, "04 88 ...", whatever its length.
QString IdentityHex(const QByteArray &identity);
// The part number the identity reads as, "0488 23710-50F00": bytes 2 and 3 as
// hex digits, the last five as characters. Only the 22-byte identity has that
// shape; empty for any other length, or where the characters are not letters
// and digits.
QString IdentityPartNumber(const QByteArray &identity);

// The result of an exchange that never ran because the line had gone.
inline ExchangeResult NotAsked(UnitCommand command)
{
    ExchangeResult result;
    result.command = command;
    result.failure = ExchangeFailure::LineGone;
    return result;
}

// What an awake unit told about its stored codes and itself, in one visit.
struct CodesReading
{
    ExchangeResult codes;
    // Not asked for when the line went away over the codes.
    ExchangeResult identity = NotAsked(UnitCommand::ReadIdentity);

    bool read() const { return codes.ok(); }
    // False for a unit that did not answer 0xD1 at all: it has no codes to offer.
    bool offered() const { return codes.failure != ExchangeFailure::NoEcho; }
    QList<FaultCode> faults() const
    {
        return read() ? FaultCodesOf(codes.frame) : QList<FaultCode>{};
    }
    bool identityRead() const { return identity.ok(); }
};

// The order of the exchanges of one visit to the unit, whoever runs them: the
// codes, then the identity (not asked once the line has gone); for an erase,
// the erase first, and the reading only when the erase was answered.
class VisitPlan
{
public:
    enum class Kind
    {
        Read,
        EraseAndRead,
    };
    explicit VisitPlan(Kind kind);

    // The next command to run; nothing once the visit is over.
    std::optional<UnitCommand> next() const { return m_next; }
    // The result of the command next() gave.
    void took(const ExchangeResult &result);

    const CodesReading &reading() const { return m_reading; }
    const ExchangeResult &erase() const { return m_erase; }

private:
    std::optional<UnitCommand> m_next;
    CodesReading m_reading;
    ExchangeResult m_erase = NotAsked(UnitCommand::EraseCodes);
};

// The stored codes, then the identity, on an open channel; each exchange ends
// with the stop, so the unit is left listening.
CodesReading ReadCodesAndIdentity(link::SerialLink &link, Clock &clock,
                                  const UnitExchange::Limits &limits = {});

// Erases the stored codes and reads them again: only the second reading tells
// what the unit now holds. The erase's own result is in `erase`.
CodesReading EraseAndReadAgain(link::SerialLink &link, Clock &clock,
                               ExchangeResult *erase = nullptr,
                               const UnitExchange::Limits &limits = {});

// An erase is done only when the reading after it shows no code (or 55 alone):
// a unit that echoes the erase and keeps its codes has erased nothing.
bool ErasedAsRead(const CodesReading &after);

// Why an erase is not done, for people: the erase's own failure, the reading
// after it that failed, or "the unit kept its codes: 13, 08".
QString EraseFailureText(const ExchangeResult &erase, const CodesReading &after);

} // namespace vortana::NISSANRequestReceive
