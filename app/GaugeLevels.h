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

// The key of one bound in [Levels] of Local.Ini, "Gauge<N>.<Bound>" with N the
// gauge number 1 to 20 (ReadGaugeLevels reads them).
inline QString LevelKey(int gauge, const char *bound)
{
    return QStringLiteral("Gauge%1.%2").arg(gauge).arg(QLatin1String(bound));
}

// [ShiftLight] Rpm in Local.Ini: the engine speed at which the screen's
// border flashes; missing, empty or not above 0 keeps it off.
inline constexpr const char *kShiftLightSection = "ShiftLight";
inline constexpr const char *kShiftLightKey = "Rpm";
std::optional<double> ReadShiftLightRpm(const QString &localIniPath);

// [Gauges] PeakHold in Local.Ini: a flag; on, each gauge marks its highest
// reading and a tap on it shows the lowest, average and highest (a long press
// starts them over). Missing or off: neither.
inline constexpr const char *kGaugesSection = "Gauges";
inline constexpr const char *kPeakHoldKey = "PeakHold";
bool ReadPeakHold(const QString &localIniPath);

// Critical wins over warning. An Above bound is reached at its value (coolant
// at 110 with "critical above 110" is critical); a Below bound only under it
// (12.0 V with "warning below 12.0" is normal).
Level LevelOf(const GaugeLevels &levels, double value);

// A number that reads as a bound; empty for text that does not.
std::optional<double> ReadBound(const QString &text);

// The colours of the levels wherever a reading is drawn (gauges, graphs, the
// report page): amber and red that a driver reads as a warning and a danger at
// a glance.
struct LevelColour
{
    int red;
    int green;
    int blue;
    // "#rrggbb"
    QString name() const;
};
inline constexpr LevelColour kWarningColour{255, 160, 0};
inline constexpr LevelColour kCriticalColour{215, 0, 0};
inline constexpr const LevelColour &ColourOfLevel(bool critical)
{
    return critical ? kCriticalColour : kWarningColour;
}

} // namespace vortana
