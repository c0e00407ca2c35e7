/*
 * Converts between the link's named parameter texts and the screen's arrays of box texts, and
 * checks such texts before they are used. Both conversions walk kPauseRows, so the row order of
 * that table decides which pause goes with which delay box.
 */
#include "LinkEntries.h"

#include "BitsOperation.h"
#include "LinkParameters.h"

namespace vortana::screens {

LinkEntries ToEntries(const LinkParameterTexts &params)
{
    LinkEntries e;
    e.bytes = {params.InitBytes.Byte1, params.InitBytes.Byte2, params.InitBytes.Byte3};
    // delays has six slots, so kPauseRows must not grow past six rows without it.
    for (int i = 0; i < int(kPauseRows.size()); ++i)
        e.delays[i] = params.*kPauseRows[i].field;
    return e;
}

LinkParameterTexts ToParameters(const LinkEntries &entries)
{
    LinkParameterTexts params;
    params.InitBytes = {entries.bytes[0], entries.bytes[1], entries.bytes[2]};
    for (int i = 0; i < int(kPauseRows.size()); ++i)
        params.*kPauseRows[i].field = entries.delays[i];
    return params;
}

LinkEntries DefaultLinkEntries()
{
    return ToEntries(DefaultLinkParameters());
}

std::optional<QString> LinkEntriesProblem(const LinkEntries &entries)
{
    // Bytes are checked before delays and the first failure returns.
    for (int i = 0; i < int(entries.bytes.size()); ++i) {
        if (!BitsOperation::IsTwoHexDigits(entries.bytes[i]))
            return QStringLiteral("INIT BYTE %1: USE TWO HEX DIGITS").arg(i + 1);
    }
    for (int i = 0; i < int(entries.delays.size()); ++i) {
        if (!ParsePauseMs(entries.delays[i]))
            return QStringLiteral("D%1: USE A WHOLE NUMBER 0 TO 999").arg(i + 1);
    }
    return std::nullopt;
}

} // namespace vortana::screens
