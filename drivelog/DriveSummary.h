#pragma once

#include "DriveLogReader.h"
#include "GaugeLevels.h"

#include <QList>
#include <QString>

#include <optional>

namespace vortana::drivelog {

// One warning or critical bound of a gauge, in the units of its column. An
// above bound is reached at its value, a below bound only under it.
struct LevelBound
{
    double value = 0;
    bool above = true;
    bool critical = false;

    bool reachedBy(double reading) const { return above ? reading >= value : reading < value; }
    // "warning above", "critical below", ...
    QString name() const;
};

struct BoundTime
{
    LevelBound bound;
    double seconds = 0;
};

struct GaugeSummary
{
    int column = 0;
    qsizetype readings = 0; // rows with a number
    double lowest = 0;
    double average = 0; // of the readings
    double highest = 0;
    QList<BoundTime> overLevels; // one per bound of the gauge, in the order given
};

// The car's trip over the drive, from its computed columns: the trip's count
// at the end, how far it went in this drive and, with the fuel flow logged,
// the fuel this drive used.
struct TripSummary
{
    double total = 0;
    double distance = 0;
    QString unit; // "km" or "mi"
    std::optional<double> litres;
};

// The best time of one standing-start run in the drive.
struct BestRun
{
    QString name;
    double seconds = 0;
};

struct DriveSummary
{
    double length = 0; // seconds from the start to the last row
    std::optional<double> topSpeed;
    QString speedUnit;
    QList<GaugeSummary> gauges; // one per column, in column order
    int warnings = 0;           // warning events that started
    int criticals = 0;          // critical events that started
    std::optional<TripSummary> trip;
    QList<BestRun> bestRuns; // in the order each run first finished
};

// The trip and the best runs as name and value, for the summaries and the report:
// {"Trip", "1234.56 km, 12.30 in this drive"}, {"Fuel", "0.52 L"}, {"Best 0-100 km/h", "6.53 s"}.
QList<std::pair<QString, QString>> CarSummaryFacts(const DriveSummary &summary);

// Each row's reading holds until the next row's time, so the time at or over
// a level is the sum of those spans; the last row holds for no time. bounds
// gives each column's levels by column index (missing entries have none).
DriveSummary Summarise(const DriveRecord &record, const QList<QList<LevelBound>> &bounds = {});

// The numbers a graph of the gauge spans: its readings and its levels, never
// an empty span.
struct ValueSpan
{
    double low = 0;
    double high = 0;
};
ValueSpan GraphSpan(const GaugeSummary &gauge);

} // namespace vortana::drivelog
