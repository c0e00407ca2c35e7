/*
 * Turns the unit's raw answers into fault codes and identity text, and runs the exchanges that
 * fetch them. Both entry points go through runPlan, which asks a VisitPlan for a command, runs it
 * on the link and feeds the result back until no command is left. The plan alone decides the order
 * and the early endings. Success of an erase is judged afterwards from the reading that follows
 * it.
 */
#include "FaultCodes.h"

namespace vortana::NISSANRequestReceive {

namespace {
constexpr int kVersionLength = 5;
constexpr int kIdentityLength = 22; // the one length whose part number is known
} // namespace

QString FaultCode::number() const
{
    // Padded to two digits, so code 8 reads "08" and 0x13 reads "13".
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

QStringList EraseWarning()
{
    return {QStringLiteral("Erase the stored fault codes?"),
            QStringLiteral("The engine must be off, the ignition on."),
            QStringLiteral("Some units forget what they have learned as well.")};
}

QString FaultCodeState(const FaultCode &fault)
{
    if (fault.presentNow())
        return QStringLiteral("present now");
    return fault.starts == 1 ? QStringLiteral("last seen 1 start ago")
                             : QStringLiteral("last seen %1 starts ago").arg(fault.starts);
}

bool IsCodePairsFrame(const QByteArray &frame)
{
    return !frame.isEmpty() && frame.size() % 2 == 0;
}

QList<FaultCode> CodePairsOf(const QByteArray &frame)
{
    QList<FaultCode> pairs;
    // Five bytes give the pairs at 0 and 2, and byte 4 is dropped. The casts keep a starts byte of
    // 0x80 at 128, not -128 where char is signed.
    for (qsizetype i = 0; i + 1 < frame.size(); i += 2)
        pairs << FaultCode{quint8(frame[i]), quint8(frame[i + 1])};
    return pairs;
}

QList<FaultCode> FaultCodesOf(const QByteArray &frame)
{
    QList<FaultCode> codes = CodePairsOf(frame);
    codes.removeIf([](const FaultCode &fault) { return fault.code == kNoMalfunction; });
    return codes;
}

QString IdentityHex(const QByteArray &identity)
{
    return QString::fromLatin1(identity.toHex(' ').toUpper());
}

QString IdentityPartNumber(const QByteArray &identity)
{
    if (identity.size() != kIdentityLength)
        return {};
    const QByteArray version = identity.right(kVersionLength);
    for (const char c : version) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
            return {};
    }
    // Index 0 is left out: 04 88 at indexes 1 and 2 and a tail of "50F00" give "0488 23710-50F00".
    return QStringLiteral("%1 23710-%2")
        .arg(QString::fromLatin1(identity.mid(1, 2).toHex().toUpper()),
             QString::fromLatin1(version));
}

VisitPlan::VisitPlan(Kind kind)
    : m_next(kind == Kind::Read ? UnitCommand::ReadCodes : UnitCommand::EraseCodes)
{}

void VisitPlan::took(const ExchangeResult &result)
{
    // Cleared first, so a visit ends unless a case below names a next command; this is what stops
    // the loop in runPlan.
    m_next.reset();
    switch (result.command) {
    case UnitCommand::EraseCodes:
        m_erase = result;
        // The erase result stands in for the codes until a reading replaces it, so after a failed
        // erase read() is false too.
        m_reading.codes = result;
        if (result.ok())
            m_next = UnitCommand::ReadCodes;
        break;
    case UnitCommand::ReadCodes:
        m_reading.codes = result;
        // A failed codes reading still leads to the identity, since a unit that refuses one
        // command may answer the other.
        if (result.failure != ExchangeFailure::LineGone)
            m_next = UnitCommand::ReadIdentity;
        break;
    case UnitCommand::ReadIdentity:
        m_reading.identity = result;
        break;
    }
}

namespace {
VisitPlan runPlan(VisitPlan::Kind kind, link::SerialLink &link, Clock &clock,
                  const UnitExchange::Limits &limits)
{
    VisitPlan plan(kind);
    while (const std::optional<UnitCommand> command = plan.next())
        plan.took(RunUnitExchange(link, clock, *command, limits));
    return plan;
}
} // namespace

CodesReading ReadCodesAndIdentity(link::SerialLink &link, Clock &clock,
                                  const UnitExchange::Limits &limits)
{
    return runPlan(VisitPlan::Kind::Read, link, clock, limits).reading();
}

CodesReading EraseAndReadAgain(link::SerialLink &link, Clock &clock, ExchangeResult *erase,
                               const UnitExchange::Limits &limits)
{
    const VisitPlan plan = runPlan(VisitPlan::Kind::EraseAndRead, link, clock, limits);
    if (erase)
        *erase = plan.erase();
    return plan.reading();
}

bool ErasedAsRead(const CodesReading &after)
{
    // An answered erase whose reading never ran would also leave codes.ok() true; checking the
    // command keeps that from counting as a reading.
    return after.read() && after.codes.command == UnitCommand::ReadCodes &&
           after.faults().isEmpty();
}

QString EraseFailureText(const ExchangeResult &erase, const CodesReading &after)
{
    if (!erase.ok())
        return ExchangeFailureText(erase);
    if (!after.read())
        return ExchangeFailureText(after.codes);
    QStringList kept;
    for (const FaultCode &fault : after.faults())
        kept << fault.number();
    // Empty when nothing failed and no code remains.
    return kept.isEmpty() ? QString()
                          : QStringLiteral("the unit kept its codes: %1").arg(kept.join(u", "));
}

} // namespace vortana::NISSANRequestReceive
