#pragma once

#include "DriveLogReader.h"
#include "DriveSummary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vortana::drivelog {

// How a drive is shown, the same on the review screen and on the report page.

// The drive's name: its start from the start line in the local time of the one
// who looks, with the zone's name ("2026-12-31 09:50 CET"; the log keeps UTC),
// else the log's file name (an older log is named by its start).
QString DriveTitle(const DriveRecord &record, const QString &logPath);

// An event capture's trigger, what its name carries after the start:
// "COOLANT CRITICAL" for 2026-12-31_09-50-05_coolant-critical.csv.
QString EventCaption(const QString &logPath);

// How a capture is named beside its start: "EVENT COOLANT CRITICAL".
QString EventTitle(const QString &caption);

// A column's name with one unit: the gauge's caption without the unit the screen
// writes after it, then the log's own unit ("TPS [V]" for "TPS - (%) [V]").
QString ColumnTitle(const LogColumn &column);

// "1 h 02 min", "12 min 05 s", "42 s".
QString LengthText(double seconds);

// The minutes between a time axis' marks: at most eight across a drive of this
// length, whatever it is; 0 (no marks) for a length that is none.
double MinutesBetweenMarks(double lengthSeconds);

// A reading with the digits after the point its column shows.
QString ReadingText(double value, int decimals);

// "123 KPH", in the speed column's digits; empty when no speed was logged.
std::optional<QString> TopSpeedText(const DriveRecord &record, const DriveSummary &summary);

// One gauge's line of the summary, as text.
struct SummaryRow
{
    QString gauge;     // the column's header
    bool read = false; // false: the gauge showed nothing all drive
    QString lowest;
    QString average; // in the readings' own digits
    QString highest;
    QStringList levels; // "warning above 110: 12 s", one per level the drive reached
};
QList<SummaryRow> SummaryRows(const DriveRecord &record, const DriveSummary &summary);

// A trace thinned to at most a given number of equal spans of time from 0 to
// length: each span's lowest and highest reading and when they came, so spikes
// survive at any width. A span without a reading but with an empty cell breaks
// the trace; a span with neither is left out.
struct TraceSpan
{
    int index = 0;       // of the span, 0 to spans - 1
    bool broken = false; // no reading, the trace breaks here
    double lowAt = 0;
    double low = 0;
    double highAt = 0;
    double high = 0;
};
QList<TraceSpan> ThinTrace(const DriveRecord &record, int column, double length, int spans);

} // namespace vortana::drivelog
