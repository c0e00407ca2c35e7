#include "CarReadings.h"

namespace vortana::car {

// INJ DUTY's two sides share their levels: one injector size, one limit.
const std::array<CarReadingRow, kCarReadingCount> kCarReadings{{
    {CarReading::TrueSpeed, "TRUE SPEED", "KPH", "MPH", "TrueSpeed", 1, 0, 250},
    {CarReading::Gear, "GEAR", "", "", nullptr, 0, 0, 8},
    {CarReading::InjDutyLeft, "INJ DUTY (LH)", "%", "%", "InjDuty", 1, 0, 100},
    {CarReading::InjDutyRight, "INJ DUTY (RH)", "%", "%", "InjDuty", 1, 0, 100},
    {CarReading::FuelFlow, "FUEL FLOW", "L/h", "L/h", "FuelFlow", 2, 0, 100},
    {CarReading::Economy, "ECONOMY", "L/100km", "MPG", nullptr, 1, 0, 40},
    {CarReading::Trip, "TRIP", "km", "mi", nullptr, 2, 0, 1000},
}};

QString CarReadingRow::unit(bool english) const
{
    return QString::fromLatin1(english ? englishUnit : metricUnit);
}

QString CarReadingRow::header(bool english) const
{
    const QString u = unit(english);
    const QString text = QString::fromLatin1(caption);
    return u.isEmpty() ? text : QStringLiteral("%1 [%2]").arg(text, u);
}

QString CarLevelKey(const CarReadingRow &row, const char *bound)
{
    return QStringLiteral("%1.%2").arg(QLatin1String(row.levelsKey), QLatin1String(bound));
}

} // namespace vortana::car

#include "EnglishUnits.h"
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
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        return english && row.reading == CarReading::TrueSpeed ? ToMph(value) : value;
    };
    levels.warningAbove = read("WarningAbove");
    levels.criticalAbove = read("CriticalAbove");
    levels.warningBelow = read("WarningBelow");
    levels.criticalBelow = read("CriticalBelow");
    return levels;
}

} // namespace vortana::car
