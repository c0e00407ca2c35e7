#include "DriveSummary.h"

#include "GaugeDescription.h"

#include <algorithm>
#include <cmath>

namespace vortana::drivelog {

QString LevelBound::name() const
{
    return QStringLiteral("%1 %2").arg(critical ? QStringLiteral("critical")
                                                : QStringLiteral("warning"),
                                       above ? QStringLiteral("above") : QStringLiteral("below"));
}

ValueSpan GraphSpan(const GaugeSummary &gauge)
{
    ValueSpan span{gauge.lowest, gauge.highest};
    for (const BoundTime &over : gauge.overLevels) {
        span.low = std::min(span.low, over.bound.value);
        span.high = std::max(span.high, over.bound.value);
    }
    if (span.high - span.low < 1e-9) {
        span.low -= 1;
        span.high += 1;
    }
    return span;
}

DriveSummary Summarise(const DriveRecord &record, const QList<QList<LevelBound>> &bounds)
{
    DriveSummary summary;
    summary.length = record.length();
    const qsizetype rows = record.rowCount();
    for (int c = 0; c < record.columns.size(); ++c) {
        GaugeSummary gauge;
        gauge.column = c;
        for (const LevelBound &bound : bounds.value(c))
            gauge.overLevels.append({bound, 0.0});
        double sum = 0;
        for (qsizetype r = 0; r < rows; ++r) {
            const double reading = record.value(r, c);
            if (std::isnan(reading))
                continue;
            if (gauge.readings == 0) {
                gauge.lowest = gauge.highest = reading;
            } else {
                gauge.lowest = std::min(gauge.lowest, reading);
                gauge.highest = std::max(gauge.highest, reading);
            }
            ++gauge.readings;
            sum += reading;
            const double held =
                r + 1 < rows ? std::max(0.0, record.seconds[r + 1] - record.seconds[r]) : 0.0;
            for (BoundTime &over : gauge.overLevels) {
                if (over.bound.reachedBy(reading))
                    over.seconds += held;
            }
        }
        if (gauge.readings > 0)
            gauge.average = sum / double(gauge.readings);
        if (record.columns[c].gauge == SpeedGauge() && gauge.readings > 0) {
            summary.topSpeed = gauge.highest;
            summary.speedUnit = record.columns[c].unit;
        }
        summary.gauges.append(gauge);
    }
    for (const LogEvent &event : record.events) {
        if (event.start)
            ++(event.critical ? summary.criticals : summary.warnings);
    }
    return summary;
}

} // namespace vortana::drivelog
