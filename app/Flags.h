#pragma once

#include <QString>

#include <optional>

namespace vortana {

// A flag text as files hold it: "True" or "False" in any letter case, or a
// finite number (0 off, anything else on). Anything else is no flag.
std::optional<bool> ParseFlag(const QString &text);

inline QString FlagText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace vortana
