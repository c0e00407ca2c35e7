#pragma once

#include <QString>
#include <QStringList>

namespace vortana::program {

// The exit status when no window system can be opened: the display is missing, not the
// program broken, and a unit restarting it gives up after a few tries.
inline constexpr int kNoDisplayExit = 3;

// Why the window system the program would open cannot work, judged before Qt tries: a
// platform plugin that fails to start aborts the whole process. Empty when it may work
// (or only Qt can tell). `arguments` are the program's own, `-platform NAME` among them.
QString DisplayProblem(const QStringList &arguments);

// From here until the application object exists, a platform that Qt cannot start ends
// the program with one line and kNoDisplayExit instead of an abort and its core dump.
void CatchDisplayFailure(const QStringList &arguments);
void EndDisplayCatch();

} // namespace vortana::program
