/*
 * Turns reply bytes into spaced hex text and the end of such text back into a byte, and tells
 * which registers stay out of requests.
 */
#include "WireProtocol.h"

#include "BitsOperation.h"

namespace vortana::NISSANRequestReceive {

void AppendReplyHex(QString &replyText, const QByteArray &bytes)
{
    replyText.reserve(replyText.size() + 3 * bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<quint8>(c);
        replyText += QLatin1Char(' ');
        replyText += QLatin1Char(BitsOperation::HexDigitChar(byte >> 4));
        replyText += QLatin1Char(BitsOperation::HexDigitChar(byte));
    }
}

std::optional<quint8> LastReplyByte(const QString &replyText)
{
    // Text of blanks alone counts as empty too; a reply ending in 00 10 gives 0x10.
    if (replyText.trimmed().isEmpty())
        return std::nullopt;
    const auto byte = BitsOperation::HexToByte(replyText.right(2));
    return byte.value;
}

bool IsNeverRequested(int reg)
{
    return reg == 0x0E || reg == 0x10 || reg == 0x18 || reg == 0x19 || reg == 0x20;
}

} // namespace vortana::NISSANRequestReceive
