#pragma once

#include "DoctorReport.h"
#include "PortProblem.h"

#include <QString>

namespace vortana::doctor {

// Why a port did not open, for the report.
struct OpenFailureReason
{
    Failure failure;
    QString reason;
};

// The facts are the program's own, shared with the main menu and the data menu.
using DeviceFacts = link::PortFacts;

// The program's classification in the report's failure classes.
OpenFailureReason ClassifyOpenFailure(const DeviceFacts &facts);

// Looks at the device as it is now.
inline DeviceFacts LookAtDevice(const QString &device)
{
    return link::LookAtPort(device);
}

} // namespace vortana::doctor
