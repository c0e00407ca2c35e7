#pragma once

#include <QString>

#include <array>
#include <optional>

namespace vortana {

// How far a gauge's reading is from harm.
enum class Level
{
    Normal,
    Warning,
    Critical,
};

// The levels of one gauge, in the units its number is shown in; a missing
// bound is never crossed.
struct GaugeLevels
{
    std::optional<double> warningAbove;
    std::optional<double> criticalAbove;
    std::optional<double> warningBelow;
    std::optional<double> criticalBelow;

    bool any() const { return warningAbove || criticalAbove || warningBelow || criticalBelow; }
};

// Index: gauge number - 1.
using LevelTable = std::array<GaugeLevels, 20>;

// [Levels] of Local.Ini: one key per gauge and bound, "Gauge<N>.<Bound>" with
// N the gauge number 1 to 20 and Bound one of WarningAbove, CriticalAbove,
// WarningBelow, CriticalBelow; the value a metric number ("12.0"). A missing,
// empty or unreadable value sets no level. When english is true the
// temperature gauges' levels are turned into degrees Fahrenheit and the
// speed's into miles per hour, as their numbers are.
LevelTable ReadGaugeLevels(const QString &localIniPath, bool english);

// The key of one bound in [Levels], as ReadGaugeLevels reads it.
inline QString LevelKey(int gauge, const char *bound)
{
    return QStringLiteral("Gauge%1.%2").arg(gauge).arg(QLatin1String(bound));
}

// [ShiftLight] Rpm in Local.Ini: the engine speed at which the screen's
// border flashes; missing, empty or not above 0 keeps it off.
inline constexpr const char *kShiftLightSection = "ShiftLight";
inline constexpr const char *kShiftLightKey = "Rpm";
std::optional<double> ReadShiftLightRpm(const QString &localIniPath);

// Critical wins over warning. An Above bound is reached at its value (coolant
// at 110 with "critical above 110" is critical); a Below bound only under it
// (12.0 V with "warning below 12.0" is normal).
Level LevelOf(const GaugeLevels &levels, double value);

// The gauges whose levels and numbers turn with the units.
inline constexpr int kSpeedGauge = 5;
inline constexpr std::array<int, 3> kTemperatureGauges{10, 12, 13};

inline constexpr int kEngineSpeedGauge = 1;

} // namespace vortana
