/*
 * Looks up four bounds for each described gauge and fills the slot at its number less one, so the
 * table's order matches the gauges' order.
 */
#include "GaugeLevelsFile.h"

#include "GaugeDescription.h"
#include "IniFile.h"

namespace vortana::decode {

LevelTable ReadGaugeLevels(const QString &localIniPath, bool english)
{
    static const QString section = QStringLiteral("Levels");
    LevelTable table;
    for (const GaugeDescription &gauge : GaugeDescriptions()) {
        GaugeLevels &levels = table[size_t(gauge.number - 1)];
        const auto read = [&](const char *bound) -> std::optional<double> {
            const auto value =
                ReadBound(ReadIniValue(section, LevelKey(gauge.number, bound), localIniPath));
            // An absent bound must stay absent rather than be converted; a temperature bound of
            // 100 becomes 212, while a voltage comes back unchanged.
            if (value && english)
                return gauge.toEnglish(*value);
            return value;
        };
        levels.warningAbove = read("WarningAbove");
        levels.criticalAbove = read("CriticalAbove");
        levels.warningBelow = read("WarningBelow");
        levels.criticalBelow = read("CriticalBelow");
    }
    return table;
}

} // namespace vortana::decode
