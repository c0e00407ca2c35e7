#pragma once

#include "DriveLogReader.h"

#include <QList>
#include <QString>

#include <optional>

namespace vortana::drivelog {

// Where a drive went, from the log's GPS columns: one point per change of
// position (the log repeats the latest fix at every row), with the GPS speed
// there (NaN when none).
struct TrackPoint
{
    double seconds = 0;
    double latitude = 0;
    double longitude = 0;
    double speed = 0;
};

struct DriveTrack
{
    QList<TrackPoint> points;
    double metres = 0;   // along the points, on the earth's surface
    QString speedUnit;   // of the GPS SPEED column: "KPH" or "MPH"
    double topSpeed = 0; // the highest GPS speed, 0 without one

    // The point the drive was at, at a time: the last one at or before it.
    const TrackPoint &at(double seconds) const;
};

// None when the log has no LAT and LON columns or no row with a fix.
std::optional<DriveTrack> TrackOf(const DriveRecord &record);

// "12.3 km", or "7.6 mi" for a log in English units; none without a track.
std::optional<QString> GpsDistanceText(const DriveRecord &record);

} // namespace vortana::drivelog
