/*
 * Holds the table that describes the computed readings, and reads their warning and critical
 * levels from the ini file. A row's levelsKey links the two: CarLevelKey joins it with a bound's
 * name, and ReadCarLevels looks that key up under [Levels].
 */
#include "CarReadings.h"

namespace vortana::car {

// INJ DUTY's two sides share their levels: one injector size, one limit.
const std::array<CarReadingRow, kCarReadingCount> kCarReadings{{
    {CarReading::TrueSpeed,
     {0, "TRUE SPEED", decode::GaugeRole::Speed, "KPH", "MPH"},
     "TrueSpeed",
     1,
     0,
     250},
    {CarReading::Gear, {0, "GEAR", decode::GaugeRole::Reading, "", ""}, nullptr, 0, 0, 8},
    {CarReading::InjDutyLeft,
     {0, "INJ DUTY (LH)", decode::GaugeRole::Reading, "%", "%"},
     "InjDuty",
     1,
     0,
     100},
    {CarReading::InjDutyRight,
     {0, "INJ DUTY (RH)", decode::GaugeRole::Reading, "%", "%"},
     "InjDuty",
     1,
     0,
     100},
    {CarReading::FuelFlow,
     {0, "FUEL FLOW", decode::GaugeRole::Reading, "L/h", "L/h"},
     "FuelFlow",
     2,
     0,
     100},
    {CarReading::Economy,
     {0, "ECONOMY", decode::GaugeRole::Reading, "L/100km", "MPG"},
     nullptr,
     1,
     0,
     40},
    {CarReading::Trip, {0, "TRIP", decode::GaugeRole::Reading, "km", "mi"}, nullptr, 2, 0, 1000},
}};

// The brackets are left out when the unit is empty, so GEAR stays "GEAR" while TRUE SPEED becomes
// "TRUE SPEED [MPH]" in English units.
QString CarReadingRow::header(bool english) const
{
    const QString u = unit(english);
    const QString text = caption();
    return u.isEmpty() ? text : QStringLiteral("%1 [%2]").arg(text, u);
}

// Needs a row whose levelsKey is not null; ReadCarLevels returns before calling it for the others.
QString CarLevelKey(const CarReadingRow &row, const char *bound)
{
    return QStringLiteral("%1.%2").arg(QLatin1String(row.levelsKey), QLatin1String(bound));
}

} // namespace vortana::car

#include "IniFile.h"

#include <cmath>

namespace vortana::car {

GaugeLevels ReadCarLevels(const CarReadingRow &row, const QString &localIniPath, bool english)
{
    GaugeLevels levels;
    if (!row.levelsKey)
        return levels;
    const auto read = [&](const char *bound) -> std::optional<double> {
        bool ok = false;
        const double value =
            ReadIniValue(QStringLiteral("Levels"), CarLevelKey(row, bound), localIniPath)
                .trimmed()
                .toDouble(&ok);
        // A missing, malformed or non-finite bound stays none by itself and leaves the other three
        // in force.
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        // The file holds the bounds in metric units whatever the display uses, so they are
        // converted here to be compared with the number as shown.
        return english ? row.description.toEnglish(value) : value;
    };
    levels.warningAbove = read("WarningAbove");
    levels.criticalAbove = read("CriticalAbove");
    levels.warningBelow = read("WarningBelow");
    levels.criticalBelow = read("CriticalBelow");
    return levels;
}

} // namespace vortana::car
