#pragma once

#include "GaugeState.h"
#include "GpsClient.h"

#include <QStringList>

#include <array>

namespace vortana::gps {

// The speed over ground in the speed gauge's unit ("KPH" or "MPH"), turned as the
// gauge's number is, so the two compare without a bias.
double SpeedInUnit(double metresPerSecond, const QString &speedUnit);

// The drive log's GPS columns, each a reading as a gauge's state is, so the log
// writes them as it writes a gauge: latitude and longitude in degrees (7 digits
// after the point, a centimetre), speed over ground in the speed gauge's unit,
// and the kind of fix (2 or 3 dimensions). All empty without a fix.
class GpsReadings
{
public:
    static constexpr int kCount = 4;

    explicit GpsReadings(QString speedUnit) : m_speedUnit(std::move(speedUnit)) {}

    // "LAT [deg]", "LON [deg]", "GPS SPEED [KPH]", "GPS FIX"
    QStringList headers() const;
    const GaugeState &state(int column) const { return m_states[size_t(column)]; }

    // Called for every row; the texts are made again only when the fix changed.
    void show(const std::optional<GpsFix> &fix);

private:
    const QString m_speedUnit;
    std::optional<GpsFix> m_shown;
    std::array<GaugeState, kCount> m_states;
};

} // namespace vortana::gps
