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

QString FormatNumber(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    double units = std::floor(scaled);
    if (scaled - units >= 0.5 - kHalfTolerance)
        units += 1.0;
    if (units > 1e15)
        units = 1e15;

    // Digits of the whole count of 10^-decimals, then the point slid in.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<qint64>(units));
    int length = static_cast<int>(end - digits);

    char text[32];
    int out = 0;
    if (value < 0 && units != 0)
        text[out++] = '-';
    const int leadingZeros = std::max(0, decimals + 1 - length);
    const int total = leadingZeros + length;
    for (int i = 0; i < total; ++i) {
        if (decimals > 0 && i == total - decimals)
            text[out++] = '.';
        text[out++] = i < leadingZeros ? '0' : digits[i - leadingZeros];
    }
    return QString::fromLatin1(text, out);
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
