#include "GpsColumns.h"

#include "EnglishUnits.h"

#include <cmath>

namespace vortana::gps {

QStringList GpsHeaders(const QString &speedUnit)
{
    return {QStringLiteral("LAT [deg]"), QStringLiteral("LON [deg]"),
            QStringLiteral("GPS SPEED [%1]").arg(speedUnit), QStringLiteral("GPS FIX")};
}

double SpeedInUnit(double metresPerSecond, const QString &speedUnit)
{
    const double kph = metresPerSecond * 3.6;
    return speedUnit == QLatin1String("MPH") ? ToMph(kph) : kph;
}

void AppendGpsCells(QByteArray &line, const std::optional<GpsFix> &fix, const QString &speedUnit)
{
    if (!fix) {
        line += ",,,,";
        return;
    }
    line += ',';
    line += QByteArray::number(fix->latitude, 'f', 7);
    line += ',';
    line += QByteArray::number(fix->longitude, 'f', 7);
    line += ',';
    if (std::isfinite(fix->speed))
        line += QByteArray::number(SpeedInUnit(fix->speed, speedUnit), 'f', 1);
    line += ',';
    line += QByteArray::number(fix->mode);
}

} // namespace vortana::gps
