#pragma once

#include "LeadingNumber.h"

#include <QString>

#include <optional>

namespace vortana::skin {

// The strict conversions of layout values. A number is the whole text as a
// finite single-precision value: blanks around it and a decimal fraction
// (with ".") are allowed, anything else fails, the empty text included.
std::optional<float> ParseNumber(const QString &text);
// A number rounded to the nearest whole number, halves to even, within 16 bits.
std::optional<qint16> ParseInteger(const QString &text);
// "True" or "False" in any letter case, or a number (0 false, any other true).
std::optional<bool> ParseLayoutFlag(const QString &text);

} // namespace vortana::skin
