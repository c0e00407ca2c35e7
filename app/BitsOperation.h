#pragma once

#include <QString>

namespace vortana::BitsOperation {

struct HexByte
{
    quint8 value = 0;
    bool invalid = false; // the byte is 0 and the text was not exactly "00"
    bool ok = true;       // false when the number does not fit in a byte
};

// Reads hex digits (either case, blanks ignored) up to the first other
// character: "FF" 255, "a5" 165, "00" 0, "" and "G1" 0 invalid, "1G" 1.
HexByte HexToByte(const QString &text);

// The value of one hex digit, -1 for any other character.
int HexDigit(QChar c);

// Exactly two hex digits, either case, nothing around them: one byte as the
// link parameters hold it.
bool IsTwoHexDigits(const QString &text);

// The upper-case hex digit of a value 0 to 15, for texts built a byte at a time.
constexpr char HexDigitChar(int value)
{
    return "0123456789ABCDEF"[value & 0x0F];
}

} // namespace vortana::BitsOperation
