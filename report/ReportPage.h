#pragma once

#include "DriveLogReader.h"
#include "DriveSummary.h"

#include <QByteArray>
#include <QString>

namespace vortana::report {

// One self-contained HTML page: the summary, then a graph per gauge with its
// levels drawn and its warning and critical events marked. Inline styles and
// inline SVG only, nothing fetched from anywhere; laid out for a phone's width
// as well as a desk's.
QByteArray ReportHtml(const drivelog::DriveRecord &record, const drivelog::DriveSummary &summary,
                      const QString &title);

} // namespace vortana::report
