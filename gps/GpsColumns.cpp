/*
 * Turns the latest fix into the four column texts of the drive log, remembering the fix last shown
 * to avoid needless formatting.
 */
#include "GpsColumns.h"

#include "EnglishUnits.h"

#include <cmath>

namespace vortana::gps {

double SpeedInUnit(double metresPerSecond, const QString &speedUnit)
{
    // 10 m/s gives 36 km/h; any unit other than exactly "MPH" stays in km/h.
    const double kph = metresPerSecond * 3.6;
    return speedUnit == QLatin1String("MPH") ? ToMph(kph) : kph;
}

QStringList GpsReadings::headers() const
{
    return {QStringLiteral("LAT [deg]"), QStringLiteral("LON [deg]"),
            QStringLiteral("GPS SPEED [%1]").arg(m_speedUnit), QStringLiteral("GPS FIX")};
}

void GpsReadings::show(const std::optional<GpsFix> &fix)
{
    // A first call without a fix also ends here, since m_shown starts empty.
    if (fix == m_shown)
        return;
    m_shown = fix;
    if (!fix) {
        for (GaugeState &state : m_states)
            state.setText(QString());
        return;
    }
    m_states[0].setText(QString::number(fix->latitude, 'f', 7));
    m_states[1].setText(QString::number(fix->longitude, 'f', 7));
    m_states[2].setText(std::isfinite(fix->speed)
                            ? QString::number(SpeedInUnit(fix->speed, m_speedUnit), 'f', 1)
                            : QString());
    m_states[3].setText(QString::number(fix->mode));
}

} // namespace vortana::gps
