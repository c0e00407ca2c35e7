#include "LinkEntries.h"

#include "BitsOperation.h"

namespace vortana::screens {

namespace {

bool isTwoHexDigits(const QString &text)
{
    if (text.size() != 2)
        return false;
    return BitsOperation::HexDigit(text[0]) >= 0 && BitsOperation::HexDigit(text[1]) >= 0;
}

bool isDelay(const QString &text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

LinkEntries DefaultLinkEntries()
{
    return {{QStringLiteral("FF"), QStringLiteral("FF"), QStringLiteral("EF")},
            {QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"),
             QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("25")}};
}

std::optional<QString> LinkEntriesProblem(const LinkEntries &entries)
{
    for (int i = 0; i < int(entries.bytes.size()); ++i) {
        if (!isTwoHexDigits(entries.bytes[i]))
            return QStringLiteral("INIT BYTE %1: USE TWO HEX DIGITS").arg(i + 1);
    }
    for (int i = 0; i < int(entries.delays.size()); ++i) {
        if (!isDelay(entries.delays[i]))
            return QStringLiteral("D%1: USE A WHOLE NUMBER 0 TO 999").arg(i + 1);
    }
    return std::nullopt;
}

} // namespace vortana::screens
