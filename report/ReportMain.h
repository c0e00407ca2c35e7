#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vortana::report {

struct ReportOptions
{
    QString log;    // the drive log to report on
    QString output; // the page to write; empty: the log's path with .html for .csv
    QString home;   // whose Local.Ini gives the levels
};

// The page's path when none is given: beside the log, named after it.
QString DefaultReportPath(const QString &log);

// The page of a drive log, its levels from the home's Local.Ini; none, with the
// reason in error, when the log cannot be read.
std::optional<QByteArray> ReportOfLog(const QString &log, const QString &home,
                                      QString *error = nullptr);

// The exit status of a page refused before the log is read (a link, a folder,
// the log itself), as a refused -o is.
inline constexpr int kRefusedExit = 2;

// Reads the log, writes the page and says where on standard output; a log that
// cannot be read or a page that cannot be written is one line on standard
// error with the reason. Returns the exit status: 0 written, 1 not, 2 refused.
int RunReport(const ReportOptions &options);

} // namespace vortana::report
