/*
 * Turns the gauge levels of Local.Ini into a list of bounds for each log column. The record's
 * units are settled first, because the level table is read once, in one unit system, for all
 * columns. The result runs parallel to record.columns, so one index serves both.
 */
#include "DriveLevels.h"

#include "GaugeDescription.h"
#include "GaugeLevelsFile.h"

namespace vortana::drivelog {

bool RecordedInEnglish(const DriveRecord &record)
{
    for (const LogColumn &column : record.columns) {
        for (const decode::GaugeDescription &gauge : decode::GaugeDescriptions()) {
            if (gauge.turnsForEnglish() && column.unit == QLatin1String(gauge.englishUnit))
                return true;
        }
    }
    return false;
}

QList<QList<LevelBound>> BoundsOfColumns(const DriveRecord &record, const QString &localIniPath)
{
    const LevelTable table = decode::ReadGaugeLevels(localIniPath, RecordedInEnglish(record));
    QList<QList<LevelBound>> bounds;
    for (const LogColumn &column : record.columns) {
        QList<LevelBound> mine;
        // Gauges count from 1 and the table from 0. A column outside the range still gets an empty
        // list, which keeps the indexes aligned.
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
