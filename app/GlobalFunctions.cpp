/*
 * Formats errors, appends them to the home's log and shows them to the user, and writes journal
 * lines to standard error. LogError joins the parts: it logs first, then prompts, and shows the
 * box even if the append failed.
 */
#include "GlobalFunctions.h"

#include "AppContext.h"
#include "Paths.h"
#include "Prompter.h"
#include "SafeFile.h"

#include <cstdio>

namespace vortana {

QByteArray ErrorLogLine(const QString &moduleName, const QString &operationName,
                        const QString &description, qint32 number)
{
    QString line = moduleName + operationName + description;
    // Number 5 after "failed" gives "failed 5 " and CR LF; number -1 gives "failed-1 " and CR LF.
    if (number >= 0)
        line += QLatin1Char(' ');
    line += QString::number(number) + QStringLiteral(" \r\n");
    return line.toLocal8Bit();
}

QString ErrorMessage(const QString &description, qint32 number)
{
    return QStringLiteral("The following error has occured in your program: \r\n\r\n") +
           description + QStringLiteral("\r\n\r\nError Number: ") + QString::number(number);
}

bool AppendErrorLog(AppContext &app, const QString &moduleName, const QString &operationName,
                    const QString &description, qint32 number)
{
    return AppendWholeLine(HomeFile(app.home, QStringLiteral("ErrorLog.Txt")),
                           ErrorLogLine(moduleName, operationName, description, number));
}

void LogError(AppContext &app, const QString &moduleName, const QString &operationName,
              const QString &description, qint32 number, const QString &prompt, int buttons)
{
    // The line is in the file, whole, and the file closed before the box waits
    // for the user: a power cut while the box is up keeps the line.
    AppendErrorLog(app, moduleName, operationName, description, number);

    const int style = buttons == 0 ? MessageStyle::Error : buttons;
    // Trimming only decides whether the prompt is blank; a prompt with text is shown untrimmed.
    const QString message = prompt.trimmed().isEmpty() ? ErrorMessage(description, number) : prompt;
    // Without a prompter the log line is the only trace of the error.
    if (app.prompter)
        app.prompter->prompt(message, QStringLiteral("Error..."), style);
}

void WriteJournalLine(const QString &text)
{
    QString line = text;
    // CR LF goes first so that it becomes one blank; replacing LF first would leave the CR behind.
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    // The temporary byte array lives until the end of this statement, so its pointer stays valid
    // for fputs.
    std::fputs(QStringLiteral("vortana: %1\n").arg(line).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace vortana
