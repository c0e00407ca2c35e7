#pragma once

#include "DoctorReport.h"

#include <QString>
#include <QStringList>

namespace vortana::doctor {

// Why a port did not open, for the report.
struct OpenFailureReason
{
    Failure failure;
    QString reason;
};

// What was found out about a device that would not open.
struct DeviceFacts
{
    QString device;
    bool exists = false;
    int accessErrno = 0; // access(2) for reading and writing; 0: allowed
    int openErrno = 0;   // a plain open(2) for reading and writing; 0: it opened
    QString group;       // the group that owns the device
    QStringList holders; // "name (pid N)" of the programs that have it open
};

// Missing, not allowed (with the group to join), or there and openable by this
// user, so another program holds it (a lock or an exclusive open).
OpenFailureReason ClassifyOpenFailure(const DeviceFacts &facts);

// Looks at the device as it is now.
DeviceFacts LookAtDevice(const QString &device);

} // namespace vortana::doctor
