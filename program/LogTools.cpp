/*
 * Runs the two command-line jobs on a drive log: deriving a speed factor and exporting to another
 * format. Both send results to standard output and reasons to standard error, and return the
 * process's exit status. Neither needs an application object, since main() calls them before one
 * is made.
 */
#include "LogTools.h"

#include "DriveLogReader.h"
#include "OutputGuard.h"
#include "SafeFile.h"
#include "SpeedCalibration.h"

#include <QBuffer>
#include <QFile>

#include <cstdio>

namespace vortana::program {

namespace {

void say(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

constexpr int kRefused = 2; // as a refused -o

} // namespace

int RunCalibrateSpeed(const QString &log)
{
    QString why;
    const std::optional<drivelog::DriveRecord> record = drivelog::ReadDriveLogFile(log, &why);
    if (!record) {
        say(stderr, QStringLiteral("vortana: %1\n").arg(why));
        return 1;
    }
    const std::optional<drivelog::SpeedCalibration> calibration =
        drivelog::CalibrateSpeed(*record, &why);
    if (!calibration) {
        say(stderr, QStringLiteral("vortana: no speed factor from %1: %2\n").arg(log, why));
        return 1;
    }
    // The factor appears twice: four decimals to read, three in the line to copy. 1.03456 gives
    // 1.0346 and SpeedFactor=1.035.
    say(stdout, QStringLiteral("GPS speed / speed gauge: median %1 over %2 s of steady driving "
                               "(%3 stretches)\n"
                               "Put this in the [Car] section of Local.Ini:\n"
                               "[Car]\n"
                               "SpeedFactor=%4\n")
                    .arg(calibration->factor, 0, 'f', 4)
                    .arg(calibration->seconds, 0, 'f', 1)
                    .arg(calibration->stretches)
                    .arg(calibration->factor, 0, 'f', 3));
    return 0;
}

int RunExport(const QString &log, drivelog::ExportFormat format, const QString &output)
{
    const QString path = output.isEmpty() ? drivelog::DefaultExportPath(log, format) : output;
    // This refusal comes before the log is opened, so status 2 means that no export was begun.
    if (output.isEmpty()) {
        // One the user named was checked with the command line.
        if (const QString why =
                OutputFileProblem(QStringLiteral("The export"), path, QString(), {log});
            !why.isEmpty()) {
            say(stderr, QStringLiteral("vortana: %1\n").arg(why));
            return kRefused;
        }
    }
    QFile in(log);
    if (!in.open(QIODevice::ReadOnly)) {
        say(stderr, QStringLiteral("vortana: cannot read %1: %2\n").arg(log, in.errorString()));
        return 1;
    }
    // The whole export is built in memory first, so a log that fails halfway never touches an
    // existing file at path. The cost is memory for the complete output.
    QByteArray contents;
    QBuffer out(&contents);
    out.open(QIODevice::WriteOnly);
    QString why;
    if (!drivelog::ExportDriveLog(in, out, format, &why)) {
        say(stderr, QStringLiteral("vortana: %1 is no drive log: %2\n").arg(log, why));
        return 1;
    }
    // Reached only with a complete export; a failure here returns 1, as an unreadable log does.
    if (!ReplaceFileContents(path, contents, &why)) {
        say(stderr,
            QStringLiteral("vortana: the export %1 could not be written: %2\n").arg(path, why));
        return 1;
    }
    say(stdout, QStringLiteral("vortana: export written to %1\n").arg(path));
    return 0;
}

} // namespace vortana::program
