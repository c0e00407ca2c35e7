/*
 * Derives a correction factor for the gauge's speed by comparing it row by row with the GPS speed.
 * CalibrateSpeed walks the drive once, growing a stretch while both speeds stay steady, and its
 * close lambda turns each stretch that lasted long enough into one ratio per row. The factor is
 * the median of the pooled ratios, so a few odd rows barely move it.
 */
#include "SpeedCalibration.h"

#include "EnglishUnits.h"
#include "GaugeDescription.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vortana::drivelog {

namespace {

// The lowest and highest of a stretch's readings of one speed.
struct Span
{
    double low = 0;
    double high = 0;

    void start(double v) { low = high = v; }
    void take(double v)
    {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The share is measured from the lowest reading, not the previous one, so a slow drift ends a
    // stretch too: at 0.02 a low of 100 allows a high of 102.
    bool steady(double share) const { return high <= low * (1 + share); }
};

} // namespace

std::optional<SpeedCalibration> CalibrateSpeed(const DriveRecord &record, QString *why,
                                               const SpeedCalibrationRules &rules)
{
    auto fail = [&](const QString &text) {
        if (why)
            *why = text;
        return std::nullopt;
    };
    const int gauge = record.columnOfGauge(decode::SpeedGauge());
    int gps = -1;
    for (int c = 0; c < record.columns.size(); ++c) {
        if (record.columns[c].caption == QLatin1String("GPS SPEED"))
            gps = c;
    }
    if (gauge < 0)
        return fail(QStringLiteral("the log has no SPEED column"));
    if (gps < 0)
        return fail(QStringLiteral("the log has no GPS SPEED column (a drive with [GPS] Enabled)"));
    // One minimum serves both columns and the ratio is not converted, so the GPS speed has to be
    // in the gauge's unit.
    const bool mph = record.columns[gauge].unit == QLatin1String("MPH");
    const double minimum = mph ? ToMph(rules.minimumKph) : rules.minimumKph;

    std::vector<double> ratios;
    SpeedCalibration result;
    // A stretch runs from row `from` while both speeds stay above the minimum
    // and within the steady share; it counts once it has lasted long enough.
    qsizetype from = -1;
    Span gaugeSpan, gpsSpan;
    auto close = [&](qsizetype end) { // rows from..end-1
        if (from < 0 || end - from < 2)
            return;
        const double length = record.seconds[size_t(end - 1)] - record.seconds[size_t(from)];
        if (length < rules.steadySeconds)
            return;
        for (qsizetype r = from; r < end; ++r)
            ratios.push_back(record.value(r, gps) / record.value(r, gauge));
        result.seconds += length;
        ++result.stretches;
    };
    for (qsizetype r = 0; r < record.rowCount(); ++r) {
        const double v = record.value(r, gauge);
        const double g = record.value(r, gps);
        // Negated as a whole, so that a NaN in either speed ends the stretch too.
        if (!(v > minimum && g > minimum)) {
            close(r);
            from = -1;
            continue;
        }
        if (from >= 0) {
            Span nextGauge = gaugeSpan, nextGps = gpsSpan;
            nextGauge.take(v);
            nextGps.take(g);
            if (nextGauge.steady(rules.steadyShare) && nextGps.steady(rules.steadyShare)) {
                gaugeSpan = nextGauge;
                gpsSpan = nextGps;
                continue;
            }
            close(r);
        }
        // The row that broke the last stretch opens the next; close(r) left it out.
        from = r;
        gaugeSpan.start(v);
        gpsSpan.start(g);
    }
    // A stretch still running at the last row has no later row to close it.
    close(record.rowCount());
    if (ratios.empty())
        return fail(QStringLiteral("the log has no steady stretch: both speeds above %1 %2, "
                                   "changing by no more than %3 % for %4 s")
                        .arg(minimum, 0, 'f', mph ? 1 : 0)
                        .arg(mph ? QStringLiteral("mph") : QStringLiteral("km/h"))
                        .arg(rules.steadyShare * 100, 0, 'g', 3)
                        .arg(rules.steadySeconds, 0, 'g', 3));
    // With 0.96, 0.98, 1.00 and 1.02 the middle is 1.00; the largest of those before it is 0.98,
    // so the factor is 0.99.
    const auto middle = ratios.begin() + qsizetype(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    result.factor = *middle;
    if (ratios.size() % 2 == 0)
        result.factor = (result.factor + *std::max_element(ratios.begin(), middle)) / 2;
    return result;
}

} // namespace vortana::drivelog
