#pragma once

#include "GaugeLevels.h"

namespace vortana::decode {

// [Levels] of Local.Ini: one key per gauge and bound (LevelKey), Bound one of
// WarningAbove, CriticalAbove, WarningBelow, CriticalBelow; the value a metric
// number ("12.0"). A missing, empty or unreadable value sets no level. When
// english is true the levels of a gauge that turns for English units turn as
// its numbers do.
LevelTable ReadGaugeLevels(const QString &localIniPath, bool english);

} // namespace vortana::decode
