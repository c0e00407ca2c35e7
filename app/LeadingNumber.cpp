/*
 * Finds the longest prefix of the text that forms a decimal number by moving an end index over
 * sign, digits, point and exponent, then converts just that prefix. The C locale keeps the point
 * as decimal separator whatever the user's language.
 */
#include "LeadingNumber.h"

#include <QLocale>

#include <limits>

namespace vortana {

namespace {
// ASCII digits only; digits of other scripts end the number.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

double LeadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    qsizetype digits = 0;
    while (end < t.size() && isDigit(t[end])) {
        ++end;
        ++digits;
    }
    if (end < t.size() && t[end] == QLatin1Char('.')) {
        ++end;
        while (end < t.size() && isDigit(t[end])) {
            ++end;
            ++digits;
        }
    }
    // Counts digits on both sides of the point, so ".5" is a number while "-", "." and "abc" give
    // 0.
    if (digits == 0)
        return 0.0;
    // An exponent counts only with at least one digit after it.
    if (end < t.size() && (t[end] == QLatin1Char('e') || t[end] == QLatin1Char('E'))) {
        // A separate index looks ahead, so "5em" still ends after the 5, while "5e2m" moves the
        // end past the 2 and gives 500.
        qsizetype e = end + 1;
        if (e < t.size() && (t[e] == QLatin1Char('-') || t[e] == QLatin1Char('+')))
            ++e;
        if (e < t.size() && isDigit(t[e])) {
            while (e < t.size() && isDigit(t[e]))
                ++e;
            end = e;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t.left(end), &ok);
    if (ok)
        return value;
    // Overflow: the sign still tells which way it went out of range.
    return t.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                          : std::numeric_limits<double>::infinity();
}

} // namespace vortana
