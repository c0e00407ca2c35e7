/*
 * Turns one drive log into an HTML page on disk and tells the outcome by a line of text and an
 * exit status. RunReport settles the output path, has ReportOfLog read the log and build the whole
 * page in memory, and only then replaces the output file, so a log that cannot be read leaves an
 * existing page as it was.
 */
#include "ReportMain.h"

#include "DriveLevels.h"
#include "DriveLogReader.h"
#include "DrivePresentation.h"
#include "DriveSummary.h"
#include "OutputGuard.h"
#include "Paths.h"
#include "ReportPage.h"
#include "SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace vortana::report {

namespace {
void say(FILE *stream, const QString &text)
{
    // fputs takes bytes, so the text is first put into the locale's 8-bit encoding.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
} // namespace

QString DefaultReportPath(const QString &log)
{
    const QFileInfo info(log);
    // Only a csv suffix is dropped, and only the last one: trip.1.CSV gives trip.1.html, while
    // trip.log gives trip.log.html.
    const QString base = info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    return info.dir().filePath(base + QStringLiteral(".html"));
}

std::optional<QByteArray> ReportOfLog(const QString &log, const QString &home, QString *error)
{
    const std::optional<drivelog::DriveRecord> record = drivelog::ReadDriveLogFile(log, error);
    if (!record)
        return std::nullopt;
    // The bounds are matched to the columns this record has, so the log must be read first.
    const auto bounds =
        drivelog::BoundsOfColumns(*record, HomeFile(home, QStringLiteral("Local.Ini")));
    const drivelog::DriveSummary summary = drivelog::Summarise(*record, bounds);
    return ReportHtml(*record, summary, ReportHeading(*record, log));
}

int RunReport(const ReportOptions &options)
{
    // A page named after the log goes beside it, in the home's Logs too; one the
    // user named was checked with the command line.
    const QString output =
        options.output.isEmpty() ? DefaultReportPath(options.log) : options.output;
    if (options.output.isEmpty()) {
        if (const QString why =
                OutputFileProblem(QStringLiteral("The report"), output, QString(), {options.log});
            !why.isEmpty()) {
            say(stderr, QStringLiteral("vortana: %1\n").arg(why));
            return kRefusedExit;
        }
    }
    QString error;
    const std::optional<QByteArray> page = ReportOfLog(options.log, options.home, &error);
    if (!page) {
        say(stderr, QStringLiteral("vortana: %1\n").arg(error));
        return 1;
    }
    if (!ReplaceFileContents(output, *page, &error)) {
        say(stderr,
            QStringLiteral("vortana: the report %1 could not be written: %2\n").arg(output, error));
        return 1;
    }
    say(stdout, QStringLiteral("vortana: report written to %1\n").arg(output));
    return 0;
}

} // namespace vortana::report
