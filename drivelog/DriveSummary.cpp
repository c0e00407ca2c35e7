/*
 * Works out a drive's figures from its record and words some of them. Summarise passes over the
 * rows once per column for lowest, highest, average and time at each level, then counts the
 * started events, takes the trip and fuel from tripOf and keeps the best time per run.
 * CarSummaryFacts turns the trip and the runs into name and value pairs, and GraphSpan gives the
 * range a gauge's graph covers. An empty cell comes out of the record as NaN and is skipped
 * throughout.
 */
#include "DriveSummary.h"

#include "CarReadings.h"
#include "GaugeDescription.h"
#include "NumberFormat.h"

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
    // Levels widen the span even if not reached: readings from 80 to 95 with a bound at 110 give
    // 80 to 110.
    for (const BoundTime &over : gauge.overLevels) {
        span.low = std::min(span.low, over.bound.value);
        span.high = std::max(span.high, over.bound.value);
    }
    // A gauge that stood still at 5, with no levels, gets 4 to 6, so that scaling by the span does
    // not divide by zero.
    if (span.high - span.low < 1e-9) {
        span.low -= 1;
        span.high += 1;
    }
    return span;
}

namespace {

int columnOfHeader(const DriveRecord &record, const QString &caption)
{
    for (int c = 0; c < record.columns.size(); ++c) {
        if (record.columns[c].caption == caption)
            return c;
    }
    return -1;
}

std::optional<TripSummary> tripOf(const DriveRecord &record)
{
    const int trip = columnOfHeader(record, car::RowOf(car::CarReading::Trip).caption());
    if (trip < 0)
        return std::nullopt;
    std::optional<double> first, last;
    for (qsizetype r = 0; r < record.rowCount(); ++r) {
        const double value = record.value(r, trip);
        if (std::isnan(value))
            continue;
        // value_or keeps the first number once it is set, while last moves on with each reading.
        first = first.value_or(value);
        last = value;
    }
    if (!last)
        return std::nullopt;
    // The distance is the last count less the first, 1234.56 - 1222.26 = 12.30, and is held at 0
    // if the count ends lower than it began.
    TripSummary summary{*last, std::max(0.0, *last - *first), record.columns[trip].unit, {}};
    // The fuel: the flow of each row held until the next row, as the levels' times are.
    const int flow = columnOfHeader(record, car::RowOf(car::CarReading::FuelFlow).caption());
    if (flow >= 0) {
        double litres = 0;
        // Stops one row short, since each step needs the next row's time. A flow of 7.2 litres an
        // hour held for 10 s adds 7.2 * 10 / 3600 = 0.02 litres.
        for (qsizetype r = 0; r + 1 < record.rowCount(); ++r) {
            const double lph = record.value(r, flow);
            if (!std::isnan(lph))
                litres += lph * std::max(0.0, record.seconds[r + 1] - record.seconds[r]) / 3600;
        }
        summary.litres = litres;
    }
    return summary;
}

} // namespace

DriveSummary Summarise(const DriveRecord &record, const QList<QList<LevelBound>> &bounds)
{
    DriveSummary summary;
    summary.length = record.length();
    const qsizetype rows = record.rowCount();
    for (int c = 0; c < record.columns.size(); ++c) {
        GaugeSummary gauge;
        gauge.column = c;
        // value(c) gives an empty list for an index past the end, so bounds may be shorter than
        // the columns.
        for (const LevelBound &bound : bounds.value(c))
            gauge.overLevels.append({bound, 0.0});
        double sum = 0;
        for (qsizetype r = 0; r < rows; ++r) {
            const double reading = record.value(r, c);
            if (std::isnan(reading))
                continue;
            // The first reading sets both ends; starting from the struct's zeros would give a
            // gauge that stayed above 0 a false lowest.
            if (gauge.readings == 0) {
                gauge.lowest = gauge.highest = reading;
            } else {
                gauge.lowest = std::min(gauge.lowest, reading);
                gauge.highest = std::max(gauge.highest, reading);
            }
            ++gauge.readings;
            sum += reading;
            // A time that steps back counts as 0 rather than taking seconds away. With readings
            // 112, 108 and 115 at 0, 1 and 3 s, a bound above 110 gets 1 s: the first row's span,
            // and nothing for the last row.
            const double held =
                r + 1 < rows ? std::max(0.0, record.seconds[r + 1] - record.seconds[r]) : 0.0;
            for (BoundTime &over : gauge.overLevels) {
                if (over.bound.reachedBy(reading))
                    over.seconds += held;
            }
        }
        // A plain mean over the readings, not weighted by how long each was held.
        if (gauge.readings > 0)
            gauge.average = sum / double(gauge.readings);
        if (record.columns[c].gauge == decode::SpeedGauge() && gauge.readings > 0) {
            summary.topSpeed = gauge.highest;
            summary.speedUnit = record.columns[c].unit;
        }
        summary.gauges.append(gauge);
    }
    for (const LogEvent &event : record.events) {
        // An event's end is in the list too; counting starts alone keeps one event from counting
        // twice.
        if (event.start)
            ++(event.critical ? summary.criticals : summary.warnings);
    }
    summary.trip = tripOf(record);
    for (const LogRun &run : record.runs) {
        // A run already listed keeps its place and only its time can fall, which keeps the order
        // of first finish.
        auto best = std::find_if(summary.bestRuns.begin(), summary.bestRuns.end(),
                                 [&](const BestRun &b) { return b.name == run.name; });
        if (best == summary.bestRuns.end())
            summary.bestRuns.append({run.name, run.time});
        else
            best->seconds = std::min(best->seconds, run.time);
    }
    return summary;
}

QList<std::pair<QString, QString>> CarSummaryFacts(const DriveSummary &summary)
{
    QList<std::pair<QString, QString>> facts;
    if (const std::optional<TripSummary> &trip = summary.trip) {
        facts.append(
            {QStringLiteral("Trip"), QStringLiteral("%1 %2, %3 in this drive")
                                         .arg(ProcessPids::FormatNumber(trip->total, 2), trip->unit,
                                              ProcessPids::FormatNumber(trip->distance, 2))});
        // Fuel is listed only under a trip, and only when a flow column gave litres a value.
        if (trip->litres)
            facts.append({QStringLiteral("Fuel"),
                          ProcessPids::FormatNumber(*trip->litres, 2) + QStringLiteral(" L")});
    }
    for (const BestRun &run : summary.bestRuns)
        facts.append({QStringLiteral("Best ") + run.name,
                      ProcessPids::FormatNumber(run.seconds, 2) + QStringLiteral(" s")});
    return facts;
}

} // namespace vortana::drivelog
