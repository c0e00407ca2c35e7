#include "Flags.h"

#include <cmath>

namespace vortana {

std::optional<bool> ParseFlag(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = t.toDouble(&isNumber);
    // "nan" and "inf" convert too, but they are no numbers a flag can mean.
    if (!isNumber || !std::isfinite(number))
        return std::nullopt;
    return number != 0.0;
}

} // namespace vortana
