/*
 * Builds the drive's path from the LAT, LON and GPS SPEED columns. TrackOf walks the rows in
 * order, drops those without a usable position, joins repeats and adds up the distance as points
 * are appended; GpsDistanceText words that distance. DriveTrack::at searches the finished points
 * by time and so depends on the row order they were added in.
 */
#include "DriveTrack.h"

#include <algorithm>
#include <cmath>

namespace vortana::drivelog {

namespace {

constexpr double kEarthMetres = 6371008.8; // the mean radius
constexpr double kRadians = M_PI / 180;

int columnOf(const DriveRecord &record, QLatin1String caption)
{
    for (int c = 0; c < record.columns.size(); ++c) {
        if (record.columns[c].caption == caption)
            return c;
    }
    return -1;
}

// Haversine: exact enough at any distance, and well-behaved at a few metres.
double metresBetween(const TrackPoint &a, const TrackPoint &b)
{
    const double dLat = (b.latitude - a.latitude) * kRadians;
    const double dLon = (b.longitude - a.longitude) * kRadians;
    const double h = std::pow(std::sin(dLat / 2), 2) + std::cos(a.latitude * kRadians) *
                                                           std::cos(b.latitude * kRadians) *
                                                           std::pow(std::sin(dLon / 2), 2);
    // Rounding can push the root just above 1, where asin would give NaN and spoil the whole sum.
    return 2 * kEarthMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace

// Needs at least one point, which a track from TrackOf has. With points at 0, 10 and 20 s, 15
// gives the one at 10; a time before the first point gives the first. The reference lasts only as
// long as points is unchanged.
const TrackPoint &DriveTrack::at(double seconds) const
{
    const auto after =
        std::upper_bound(points.begin(), points.end(), seconds,
                         [](double s, const TrackPoint &p) { return s < p.seconds; });
    return after == points.begin() ? points.front() : *(after - 1);
}

std::optional<DriveTrack> TrackOf(const DriveRecord &record)
{
    const int lat = columnOf(record, QLatin1String("LAT"));
    const int lon = columnOf(record, QLatin1String("LON"));
    const int speed = columnOf(record, QLatin1String("GPS SPEED"));
    if (lat < 0 || lon < 0)
        return std::nullopt;
    DriveTrack track;
    if (speed >= 0)
        track.speedUnit = record.columns[speed].unit;
    for (qsizetype r = 0; r < record.rowCount(); ++r) {
        const TrackPoint point{record.seconds[size_t(r)], record.value(r, lat),
                               record.value(r, lon),
                               speed >= 0 ? record.value(r, speed) : std::nan("")};
        if (std::isnan(point.latitude) || std::isnan(point.longitude) ||
            std::abs(point.latitude) > 90 || std::abs(point.longitude) > 180)
            continue;
        // Taken before repeats are dropped, so a higher speed logged at an unchanged position
        // still counts.
        if (std::isfinite(point.speed))
            track.topSpeed = std::max(track.topSpeed, point.speed);
        if (!track.points.isEmpty()) {
            const TrackPoint &last = track.points.last();
            // The point kept is the first at that position, with the time and speed of that row.
            if (last.latitude == point.latitude && last.longitude == point.longitude)
                continue;
            track.metres += metresBetween(last, point);
        }
        track.points.append(point);
    }
    if (track.points.isEmpty())
        return std::nullopt;
    return track;
}

std::optional<QString> GpsDistanceText(const DriveRecord &record)
{
    const std::optional<DriveTrack> track = TrackOf(record);
    if (!track)
        return std::nullopt;
    // The unit follows the speed column: 12300 m read "7.6 mi" with MPH, and "12.3 km" with any
    // other unit or no speed column.
    if (track->speedUnit == QLatin1String("MPH"))
        return QStringLiteral("%1 mi").arg(track->metres / 1609.344, 0, 'f', 1);
    return QStringLiteral("%1 km").arg(track->metres / 1000, 0, 'f', 1);
}

} // namespace vortana::drivelog
