/*
 * Parses hex text into digits and bytes, with HexDigit() deciding for both other functions what
 * counts as a digit.
 */
#include "BitsOperation.h"

namespace vortana::BitsOperation {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

HexByte HexToByte(const QString &text)
{
    HexByte result;
    unsigned number = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        const int digit = HexDigit(c);
        if (digit < 0)
            break;
        number = number * 16 + static_cast<unsigned>(digit);
        // Checked after each digit, so number cannot overflow however long the text is: "1FF" runs
        // 1, 31, 511 and stops with ok false.
        if (number > 255) {
            result.ok = false;
            return result;
        }
    }
    result.value = static_cast<quint8>(number);
    // "0" and " 00" also give 0 and are marked invalid.
    result.invalid = result.value == 0 && text != QLatin1String("00");
    return result;
}

bool IsTwoHexDigits(const QString &text)
{
    return text.size() == 2 && HexDigit(text[0]) >= 0 && HexDigit(text[1]) >= 0;
}

} // namespace vortana::BitsOperation
