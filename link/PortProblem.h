#pragma once

#include <QString>
#include <QStringList>

namespace vortana::link {

// What was found out about a device that would not open.
struct PortFacts
{
    QString device;
    bool exists = false;
    int accessErrno = 0;     // access(2) for reading and writing; 0: allowed
    int openErrno = 0;       // a plain open(2) for reading and writing; 0: it opened
    bool noTerminal = false; // no character device, or one that opened and is no terminal
    QString group;           // the group that owns the device
    bool inGroup = false;    // this user owns the device or is in its group already
    // The device's group may read and write it; joining the group helps only then.
    bool groupMayReadWrite = true;
    QStringList holders; // "name (pid N)" of the programs that have this device open
};

// Why a port did not open, one kind per remedy, and the reason in words for
// people: it names the device, and for a device the user may not open it says
// which group to join and how.
struct PortProblem
{
    enum class Kind
    {
        Missing,      // no device is set, the device file is not there, or nothing is behind it
        NoPermission, // the device is there and this user may not open it
        Busy,         // another program holds the port
        NotSerial,    // the path is there but is no serial device (a file, a pipe, /dev/zero)
        Other,        // it would not open for another reason
    };
    Kind kind = Kind::Other;
    QString device;
    QString reason;
};

// Missing, no serial device at all, not allowed (with the group to join), or a
// terminal there and openable by this user, so another program holds it (a lock
// or an exclusive open).
PortProblem ClassifyPortProblem(const PortFacts &facts);

// Looks at the device as it is now: call it right after an open failed, so the
// facts are those of the failure.
PortFacts LookAtPort(const QString &device);

// The programs that have the device open, "name (pid N)", this one left out;
// for a pseudo-terminal, the program at its other end (the simulated unit
// there) is the line itself, not a holder.
QStringList HoldersOf(const QString &device);

// Both of the above.
PortProblem DescribePortProblem(const QString &device);

} // namespace vortana::link
