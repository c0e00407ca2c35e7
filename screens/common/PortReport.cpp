/*
 * Turns a failed port open into one line of text that goes to the error log on request, to the
 * journal in either case, and back to the caller.
 */
#include "PortReport.h"

#include "AppContext.h"
#include "GlobalFunctions.h"
#include "PortProblem.h"

namespace vortana::screens {

QString PortProblemLine(int comPort, const link::PortProblem &problem)
{
    // The reason goes in last, so a percent sign and digit inside it are not taken for a place
    // marker.
    return QStringLiteral("COM %1 would not open: %2").arg(comPort).arg(problem.reason);
}

QString ReportPortProblem(AppContext &app, const QString &screen, const QString &operation,
                          int comPort, const link::PortProblem &problem, bool toErrorLog)
{
    const QString line = PortProblemLine(comPort, problem);
    if (toErrorLog)
        AppendErrorLog(app, screen, operation, QStringLiteral(": ") + line, 0);
    WriteJournalLine(line);
    return line;
}

} // namespace vortana::screens
