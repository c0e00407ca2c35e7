#pragma once

#include <QString>

namespace vortana {

struct AppContext;

// The line LogError appends: module, operation and description joined, then
// the number (a blank before it unless negative), a blank and CR LF.
QByteArray ErrorLogLine(const QString &moduleName, const QString &operationName,
                        const QString &description, qint32 number);

// The message LogError shows when its prompt is blank.
QString ErrorMessage(const QString &description, qint32 number);

// Appends the error's line to ErrorLog.Txt in the home folder, for failures the
// user is told of in another way; false when the line is not there.
bool AppendErrorLog(AppContext &app, const QString &moduleName, const QString &operationName,
                    const QString &description, qint32 number);

// Appends the error to ErrorLog.Txt in the home folder (a failure to write is
// ignored) and shows a message box titled "Error...", style 16 when buttons is 0.
void LogError(AppContext &app, const QString &moduleName, const QString &operationName,
              const QString &description, qint32 number, const QString &prompt = QString(),
              int buttons = 0);

// Writes "vortana: " and the text to standard error as one line, at once: a
// car computer started at boot has no one watching its screen, and its
// journal is where what the program said is read afterwards.
void WriteJournalLine(const QString &text);

} // namespace vortana
