#pragma once

#include <QString>

namespace vortana::ProcessPids {

// Fixed-point text with `decimals` digits after a "." (never the regional
// sign), at least one digit before it, halves rounded away from zero.
// Rounding works on the decimal value, so 0.015 gives "0.02" although the
// double is a hair below it.
QString FormatNumber(double value, int decimals);

// The leading decimal number of a text: blanks, a sign, digits, a "." and
// digits; whatever follows is ignored and no number at all reads as 0.
double ReadBackNumber(const QString &text);

} // namespace vortana::ProcessPids
