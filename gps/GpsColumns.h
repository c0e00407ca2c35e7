#pragma once

#include "GpsClient.h"

#include <QByteArray>
#include <QStringList>

namespace vortana::gps {

// The drive log's GPS columns, in order: latitude and longitude in degrees (7
// digits after the point, a centimetre), speed over ground in the speed
// gauge's unit, and the kind of fix (2 or 3 dimensions).
QStringList GpsHeaders(const QString &speedUnit);
inline constexpr int kGpsColumns = 4;

// The speed over ground in the speed gauge's unit ("KPH" or "MPH"), turned as the
// gauge's number is, so the two compare without a bias.
double SpeedInUnit(double metresPerSecond, const QString &speedUnit);

// Appends one cell per GPS column, each after a comma; all empty without a fix.
void AppendGpsCells(QByteArray &line, const std::optional<GpsFix> &fix, const QString &speedUnit);

} // namespace vortana::gps
