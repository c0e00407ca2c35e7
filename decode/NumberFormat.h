#pragma once

#include <QString>

namespace vortana::ProcessPids {

// A number rounded to a whole count of 10^-decimals: what its text shows,
// held as integers so the text and the number read from it come from one
// rounding.
struct FixedNumber
{
    qint64 units = 0; // never negative
    bool negative = false;
    int decimals = 0; // 0 to 4

    // The number the text reads as: the nearest double to it, as reading
    // the text back would give.
    double value() const;
};

// Halves rounded away from zero, on the decimal value, so 0.015 gives 0.02
// although the double is a hair below it; a non-finite number gives 0.
FixedNumber RoundFixed(double value, int decimals);

// Fixed-point text with the number's digits after a "." (never the regional
// sign), at least one digit before it, a "-" only before a non-zero count.
QString FormatFixed(const FixedNumber &number);

// FormatFixed(RoundFixed(value, decimals)).
QString FormatNumber(double value, int decimals);

// The leading decimal number of a text: blanks, a sign, digits, a "." and
// digits; whatever follows is ignored and no number at all reads as 0.
double ReadBackNumber(const QString &text);

} // namespace vortana::ProcessPids
