#pragma once

#include "DriveLogReader.h"
#include "DriveSummary.h"

#include <QByteArray>
#include <QString>

namespace vortana::report {

// The drive's name as the review and the report give it: its start in UTC from
// the start line, else the log's file name (an older log is named by its start).
QString DriveTitle(const drivelog::DriveRecord &record, const QString &logPath);

// "1 h 02 min", "12 min 05 s", "42 s".
QString LengthText(double seconds);

// One self-contained HTML page: the summary, then a graph per gauge with its
// levels drawn and its warning and critical events marked. Inline styles and
// inline SVG only, nothing fetched from anywhere; laid out for a phone's width
// as well as a desk's.
QByteArray ReportHtml(const drivelog::DriveRecord &record, const drivelog::DriveSummary &summary,
                      const QString &title);

} // namespace vortana::report
