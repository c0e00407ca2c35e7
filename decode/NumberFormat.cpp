#include "NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vortana::ProcessPids {

namespace {
// Every reading is a whole byte count scaled by factors of at most three
// decimals, so a fraction this close to one half is a half in decimal terms.
constexpr double kHalfTolerance = 1e-6;

constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
} // namespace

double FixedNumber::value() const
{
    // Both integers are exact in a double and the division rounds once, to
    // the double nearest the decimal number: what reading its text gives.
    const double magnitude = double(units) / kPowersOfTen[std::clamp(decimals, 0, 4)];
    return negative && units != 0 ? -magnitude : magnitude;
}

FixedNumber RoundFixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    if (!std::isfinite(value))
        return {0, false, decimals};
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    double units = std::floor(scaled);
    if (scaled - units >= 0.5 - kHalfTolerance)
        units += 1.0;
    if (units > 1e15)
        units = 1e15;
    return {static_cast<qint64>(units), value < 0 && units != 0, decimals};
}

QString FormatFixed(const FixedNumber &number)
{
    const int decimals = std::clamp(number.decimals, 0, 4);
    // Digits of the whole count of 10^-decimals, then the point slid in.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number.units);
    int length = static_cast<int>(end - digits);

    char16_t text[32];
    int out = 0;
    if (number.negative && number.units != 0)
        text[out++] = u'-';
    const int leadingZeros = std::max(0, decimals + 1 - length);
    const int total = leadingZeros + length;
    for (int i = 0; i < total; ++i) {
        if (decimals > 0 && i == total - decimals)
            text[out++] = u'.';
        text[out++] = i < leadingZeros ? u'0' : char16_t(digits[i - leadingZeros]);
    }
    return QString(reinterpret_cast<const QChar *>(text), out);
}

QString FormatNumber(double value, int decimals)
{
    return FormatFixed(RoundFixed(value, decimals));
}

double ReadBackNumber(const QString &text)
{
    char buffer[64];
    int length = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool point = false;
    bool anyDigit = false;
    for (; i < n && length < static_cast<int>(sizeof buffer) - 1; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            buffer[length++] = static_cast<char>(c);
            anyDigit = true;
        } else if (c == u'.' && !point) {
            buffer[length++] = '.';
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    double number = 0.0;
    std::from_chars(buffer, buffer + length, number);
    return negative ? -number : number;
}

} // namespace vortana::ProcessPids
