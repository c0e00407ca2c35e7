#pragma once

#include <QString>
#include <QStringList>

namespace vortana {

// What a file the program writes on a user's word (a capture, a report page, an
// export) may be, checked before anything starts: never one of the home's own
// files, never one of the run's inputs, never a symbolic link (whose target
// would be replaced), and only a regular file or a name not yet taken. Returns
// the reason as one sentence that names the option and the path, or an empty
// text when the file may be written. An empty home skips the home's files (a
// page the program names itself, beside a drive log of the home's Logs).
QString OutputFileProblem(const QString &option, const QString &path, const QString &home,
                          const QStringList &inputs = {});

} // namespace vortana
