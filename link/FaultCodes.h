#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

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

// "present now", "last seen 1 start ago", "last seen 3 starts ago".
QString FaultCodeState(const FaultCode &fault);

// The faults in a frame of code/starts pairs, in the unit's order, without
// the "no malfunction" code: an empty list means none is stored.
QList<FaultCode> FaultCodesOf(const QByteArray &frame);

// The identity frame's bytes in hex, "04 88 ...".
QString IdentityHex(const QByteArray &identity);
// The part number the identity reads as, "0488 23710-50F00": bytes 2 and 3 as
// hex digits, the last five as characters. Empty where they are not letters
// and digits, or the frame is too short to hold one.
QString IdentityPartNumber(const QByteArray &identity);

} // namespace vortana::NISSANRequestReceive
