#include "DriveLevels.h"

#include "GaugeLevels.h"

namespace vortana::drivelog {

QList<QList<LevelBound>> BoundsOfColumns(const DriveRecord &record, const QString &localIniPath)
{
    bool english = false;
    for (const LogColumn &column : record.columns)
        english =
            english || column.unit == QLatin1String("MPH") || column.unit == QLatin1String("F");
    const LevelTable table = ReadGaugeLevels(localIniPath, english);
    QList<QList<LevelBound>> bounds;
    for (const LogColumn &column : record.columns) {
        QList<LevelBound> mine;
        if (column.gauge >= 1 && column.gauge <= int(table.size())) {
            const GaugeLevels &levels = table[size_t(column.gauge - 1)];
            if (levels.warningAbove)
                mine.append({*levels.warningAbove, true, false});
            if (levels.criticalAbove)
                mine.append({*levels.criticalAbove, true, true});
            if (levels.warningBelow)
                mine.append({*levels.warningBelow, false, false});
            if (levels.criticalBelow)
                mine.append({*levels.criticalBelow, false, true});
        }
        bounds.append(mine);
    }
    return bounds;
}

} // namespace vortana::drivelog
