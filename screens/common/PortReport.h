#pragma once

#include <QString>

namespace vortana {
struct AppContext;
} // namespace vortana

namespace vortana::link {
struct PortProblem;
} // namespace vortana::link

namespace vortana::screens {

// The line that says why a port would not open: the port, then the reason,
// which names the device (and, for a device this user may not open, how to
// be let in).
QString PortProblemLine(int comPort, const link::PortProblem &problem);

// Tells why a screen's channel could not open its port: one line to standard
// error and, when toErrorLog, one whole line to ErrorLog.Txt in the home. The
// screen's own dialog, if any, is its business. Returns the line.
QString ReportPortProblem(AppContext &app, const QString &screen, const QString &operation,
                          int comPort, const link::PortProblem &problem, bool toErrorLog = true);

} // namespace vortana::screens
