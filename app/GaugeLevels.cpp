#include "GaugeLevels.h"

#include "EnglishUnits.h"
#include "IniFile.h"

#include <algorithm>
#include <cmath>

namespace vortana {

namespace {

std::optional<double> boundOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The decoders' turns, so a level and a number meet in one unit.
double toEnglish(int gauge, double metric)
{
    if (gauge == kSpeedGauge)
        return ToMph(metric);
    if (std::find(kTemperatureGauges.begin(), kTemperatureGauges.end(), gauge) !=
        kTemperatureGauges.end())
        return ToFahrenheit(metric);
    return metric;
}

} // namespace

LevelTable ReadGaugeLevels(const QString &localIniPath, bool english)
{
    static const QString section = QStringLiteral("Levels");
    LevelTable table;
    for (int gauge = 1; gauge <= int(table.size()); ++gauge) {
        GaugeLevels &levels = table[gauge - 1];
        const auto read = [&](const char *bound) -> std::optional<double> {
            const auto value = boundOf(ReadIniValue(section, LevelKey(gauge, bound), localIniPath));
            if (value && english)
                return toEnglish(gauge, *value);
            return value;
        };
        levels.warningAbove = read("WarningAbove");
        levels.criticalAbove = read("CriticalAbove");
        levels.warningBelow = read("WarningBelow");
        levels.criticalBelow = read("CriticalBelow");
    }
    return table;
}

std::optional<double> ReadShiftLightRpm(const QString &localIniPath)
{
    const auto rpm = boundOf(ReadIniValue(QLatin1String(kShiftLightSection),
                                          QLatin1String(kShiftLightKey), localIniPath));
    if (rpm && *rpm > 0)
        return rpm;
    return std::nullopt;
}

Level LevelOf(const GaugeLevels &levels, double value)
{
    if ((levels.criticalAbove && value >= *levels.criticalAbove) ||
        (levels.criticalBelow && value < *levels.criticalBelow))
        return Level::Critical;
    if ((levels.warningAbove && value >= *levels.warningAbove) ||
        (levels.warningBelow && value < *levels.warningBelow))
        return Level::Warning;
    return Level::Normal;
}

} // namespace vortana
