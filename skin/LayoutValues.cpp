/*
 * Turns the text of a layout value into a number, a whole number or a flag, giving nullopt when
 * the text does not convert. ParseNumber does the reading; the whole-number and flag conversions
 * build on it and so share its character filter and its refusal of empty text.
 */
#include "LayoutValues.h"

#include "Rounding.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vortana::skin {

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

std::optional<float> ParseNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only sign, digits, one point and an exponent: no "inf", "nan", hex or grouping.
    for (const QChar c : t) {
        if (!isDigit(c) && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('+') && c != QLatin1Char('e') && c != QLatin1Char('E'))
            return std::nullopt;
    }
    bool ok = false;
    const float value = QLocale::c().toFloat(t, &ok);
    // An exponent can pass the character filter and still overflow: "1e99" does not fit a float
    // and ends here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint16> ParseInteger(const QString &text)
{
    const std::optional<float> number = ParseNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = RoundHalfEven(*number);
    // The range is tested after rounding, so 32767.4 still gives 32767, while 32767.5 rounds to
    // 32768 and fails.
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(rounded);
}

std::optional<bool> ParseLayoutFlag(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<float> number = ParseNumber(t);
    if (!number)
        return std::nullopt;
    return *number != 0.0f;
}

} // namespace vortana::skin
