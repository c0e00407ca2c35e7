/*
 * Reads gauge settings from ini text and sorts readings into levels. Numeric settings pass through
 * ReadBound, so text that is no finite number counts as not set, while the peak hold flag goes
 * through ParseFlag. LevelOf works on bounds already read and touches no file.
 */
#include "GaugeLevels.h"

#include "Flags.h"
#include "IniFile.h"

#include <cmath>

namespace vortana {

std::optional<double> ReadBound(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString LevelColour::name() const
{
    // Two hex digits each, padded with zeros: 255, 160, 0 becomes "#ffa000".
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'));
}

std::optional<double> ReadShiftLightRpm(const QString &localIniPath)
{
    const auto rpm = ReadBound(ReadIniValue(QLatin1String(kShiftLightSection),
                                            QLatin1String(kShiftLightKey), localIniPath));
    if (rpm && *rpm > 0)
        return rpm;
    return std::nullopt;
}

bool ReadPeakHold(const QString &localIniPath)
{
    return ParseFlag(ReadIniValue(QLatin1String(kGaugesSection), QLatin1String(kPeakHoldKey),
                                  localIniPath))
        .value_or(false);
}

Level LevelOf(const GaugeLevels &levels, double value)
{
    // Tested before the warning bounds, since a value past a critical bound is often past the
    // warning one too.
    if ((levels.criticalAbove && value >= *levels.criticalAbove) ||
        (levels.criticalBelow && value < *levels.criticalBelow))
        return Level::Critical;
    if ((levels.warningAbove && value >= *levels.warningAbove) ||
        (levels.warningBelow && value < *levels.warningBelow))
        return Level::Warning;
    return Level::Normal;
}

} // namespace vortana
