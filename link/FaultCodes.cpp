#include "FaultCodes.h"

namespace vortana::NISSANRequestReceive {

namespace {
constexpr int kVersionLength = 5;
constexpr int kShortestIdentity = 3 + kVersionLength;
} // namespace

QString FaultCode::number() const
{
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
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
    if (identity.size() < kShortestIdentity)
        return {};
    const QByteArray version = identity.right(kVersionLength);
    for (const char c : version) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
            return {};
    }
    return QStringLiteral("%1 23710-%2")
        .arg(QString::fromLatin1(identity.mid(1, 2).toHex().toUpper()),
             QString::fromLatin1(version));
}

CodesReading ReadCodesAndIdentity(SerialLink &link, Clock &clock)
{
    CodesReading reading;
    reading.codes = RunUnitExchange(link, clock, UnitCommand::ReadCodes);
    if (reading.codes.failure != ExchangeFailure::LineGone)
        reading.identity = RunUnitExchange(link, clock, UnitCommand::ReadIdentity);
    return reading;
}

CodesReading EraseAndReadAgain(SerialLink &link, Clock &clock, ExchangeResult *erase)
{
    const ExchangeResult erased = RunUnitExchange(link, clock, UnitCommand::EraseCodes);
    if (erase)
        *erase = erased;
    CodesReading reading;
    reading.codes = erased;
    if (erased.ok())
        reading = ReadCodesAndIdentity(link, clock);
    return reading;
}

} // namespace vortana::NISSANRequestReceive
