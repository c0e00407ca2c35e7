/*
 * Turns a drive's record and its summary into what is shown: titles, lengths, summary rows, axis
 * steps and a thinned trace. The functions share no drive state and work only from their
 * arguments. SummaryRows builds each row with ColumnTitle, ReadingText and LengthText, and
 * TopSpeedText uses ReadingText too, so a change to one of those shows in the rows as well.
 * ThinTrace goes to the record's rows directly and relies on their times not running backwards.
 */
#include "DrivePresentation.h"

#include "GaugeDescription.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vortana::drivelog {

QString DriveTitle(const DriveRecord &record, const QString &logPath)
{
    if (record.started)
        return record.started->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm t"));
    return QFileInfo(logPath).completeBaseName();
}

QString EventCaption(const QString &logPath)
{
    // The start is "yyyy-MM-dd_HH-mm-ss", maybe with "-N": the caption follows the
    // first underscore after the date's own.
    const QString base = QFileInfo(logPath).completeBaseName();
    // In "2026-12-31_09-50-05_coolant-critical" the date's underscore is at 10, so the search from
    // 11 finds the one at 19. Without a second underscore indexOf gives -1 and the whole name is
    // the caption.
    return base.mid(base.indexOf(u'_', 11) + 1).replace(u'-', u' ').toUpper();
}

QString EventTitle(const QString &caption)
{
    return QStringLiteral("EVENT ") + caption;
}

QString ColumnTitle(const LogColumn &column)
{
    // The screen's captions end in their unit after a dash: " - (Volts)", " - {C}", " - KPH".
    static const QRegularExpression screenUnit(QStringLiteral("\\s+-\\s+\\S+$"));
    QString caption = column.caption;
    // The pattern needs spaces on both sides of the dash and none after the unit, so a hyphen
    // inside a name stays.
    caption.remove(screenUnit);
    return column.unit.isEmpty() ? caption : QStringLiteral("%1 [%2]").arg(caption, column.unit);
}

QString LengthText(double seconds)
{
    // Held to a hundred years: a damaged log's time must not overflow the count.
    const qint64 whole = seconds > 0 ? qint64(std::floor(std::min(seconds, 3.2e9))) : 0;
    // 3725 s gives h 1, m 62 % 60 = 2 and s 5, shown as "1 h 02 min": from an hour on the seconds
    // are dropped.
    const qint64 h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    if (h > 0)
        return QStringLiteral("%1 h %2 min").arg(h).arg(m, 2, 10, QLatin1Char('0'));
    if (m > 0)
        return QStringLiteral("%1 min %2 s").arg(m).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 s").arg(s);
}

double MinutesBetweenMarks(double lengthSeconds)
{
    if (!std::isfinite(lengthSeconds) || lengthSeconds <= 0)
        return 0;
    const double minutes = lengthSeconds / 60;
    // The steps must stay in rising order, as the first that fits is taken: 50 minutes make 10
    // steps of 5, too many, but 5 steps of 10. The list lasts up to 1920 minutes.
    for (const double step : {0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 240.0})
        if (minutes / step <= 8)
            return step;
    // A damaged log's length: still no more than eight marks.
    return std::ceil(minutes / 8);
}

QString ReadingText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

std::optional<QString> TopSpeedText(const DriveRecord &record, const DriveSummary &summary)
{
    if (!summary.topSpeed)
        return std::nullopt;
    const int column = record.columnOfGauge(decode::SpeedGauge());
    const int decimals = column >= 0 ? record.columns[column].decimals : 0;
    return QStringLiteral("%1 %2").arg(ReadingText(*summary.topSpeed, decimals), summary.speedUnit);
}

QList<SummaryRow> SummaryRows(const DriveRecord &record, const DriveSummary &summary)
{
    QList<SummaryRow> rows;
    for (const GaugeSummary &gauge : summary.gauges) {
        const LogColumn &column = record.columns[gauge.column];
        SummaryRow row;
        row.gauge = ColumnTitle(column);
        // Without a reading the texts stay empty, so the zeros a GaugeSummary starts with are not
        // shown as measured values.
        row.read = gauge.readings > 0;
        if (row.read) {
            const int d = column.decimals;
            row.lowest = ReadingText(gauge.lowest, d);
            row.average = ReadingText(gauge.average, d);
            row.highest = ReadingText(gauge.highest, d);
            for (const BoundTime &over : gauge.overLevels) {
                // A level the readings never reached says nothing of the drive.
                if (!over.bound.reachedBy(over.bound.above ? gauge.highest : gauge.lowest))
                    continue;
                row.levels << QStringLiteral("%1 %2: %3")
                                  .arg(over.bound.name(), ReadingText(over.bound.value, d),
                                       LengthText(over.seconds));
            }
        }
        rows.append(row);
    }
    return rows;
}

QList<TraceSpan> ThinTrace(const DriveRecord &record, int column, double length, int spans)
{
    QList<TraceSpan> out;
    const qsizetype rows = record.rowCount();
    qsizetype r = 0;
    // r runs on from span to span, so the rows are passed once in all, and the loop ends early
    // when none are left.
    for (int index = 0; index < spans && r < rows; ++index) {
        // Worked out from the index, so rounding does not add up: a length of 100 in 4 spans ends
        // them at 25, 50, 75 and 100. A row exactly at an end belongs to the earlier span, and the
        // last span takes whatever rows remain, even past length.
        const double end = length * (index + 1) / spans;
        TraceSpan span;
        span.index = index;
        // With the bounds crossed, the first reading sets both low and high; if they are still
        // crossed after the rows, the span had no reading.
        span.low = std::numeric_limits<double>::infinity();
        span.high = -span.low;
        bool gap = false;
        for (; r < rows && (record.seconds[size_t(r)] <= end || index == spans - 1); ++r) {
            const double v = record.value(r, column);
            if (std::isnan(v)) {
                gap = true;
                continue;
            }
            if (v < span.low) {
                span.low = v;
                span.lowAt = record.seconds[size_t(r)];
            }
            if (v > span.high) {
                span.high = v;
                span.highAt = record.seconds[size_t(r)];
            }
        }
        if (span.low <= span.high) {
            out.append(span);
        } else if (gap) {
            span.broken = true;
            out.append(span);
        }
    }
    return out;
}

} // namespace vortana::drivelog
