#pragma once

#include "DriveSummary.h"

#include <QList>
#include <QString>

namespace vortana::drivelog {

// Each column's levels from [Levels] of Local.Ini, in the units the log was
// written in: English when its speed or a temperature reads MPH or F.
QList<QList<LevelBound>> BoundsOfColumns(const DriveRecord &record, const QString &localIniPath);

} // namespace vortana::drivelog
