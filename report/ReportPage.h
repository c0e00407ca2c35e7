#pragma once

#include "DriveLogReader.h"
#include "DriveSummary.h"

#include <QByteArray>
#include <QString>

namespace vortana::report {

// One self-contained HTML page: the summary, then a graph per gauge with its
// levels drawn and its warning and critical events marked. Inline styles and
// inline SVG only, nothing fetched from anywhere; laid out for a phone's width
// as well as a desk's. The heading names the page and heads it.
QByteArray ReportHtml(const drivelog::DriveRecord &record, const drivelog::DriveSummary &summary,
                      const QString &heading);

// "Drive 2026-12-31 09:50 CET"; an event capture as the review names it:
// "EVENT COOLANT CRITICAL 2026-12-31 09:50 CET".
QString ReportHeading(const drivelog::DriveRecord &record, const QString &logPath);

} // namespace vortana::report
