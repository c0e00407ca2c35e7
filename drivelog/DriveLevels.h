#pragma once

#include "DriveSummary.h"

#include <QList>
#include <QString>

namespace vortana::drivelog {

// True when the log was written in English units: a column reads in the
// English unit of a gauge that turns for them (MPH, F).
bool RecordedInEnglish(const DriveRecord &record);

// Each column's levels from [Levels] of Local.Ini, in the units the log was
// written in: English when its speed or a temperature reads MPH or F.
QList<QList<LevelBound>> BoundsOfColumns(const DriveRecord &record, const QString &localIniPath);

} // namespace vortana::drivelog
