/*
 * Turns pause texts into milliseconds, each row of kPauseRows supplying both the field to read and
 * the fallback.
 */
#include "LinkDelays.h"

namespace vortana::NISSANRequestReceive {

int DelayMs(const QString &text, int fallback)
{
    return ParsePauseMs(text.trimmed()).value_or(fallback);
}

int DelayMs(const LinkParameterTexts &params, int row)
{
    return DelayMs(params.*kPauseRows[row].field, kPauseRows[row].defaultMs);
}

LinkDelays ConvertDelays(const LinkParameterTexts &params)
{
    // Rows 0 to 4 fill D1 to D5 by position.
    return {DelayMs(params, 0), DelayMs(params, 1), DelayMs(params, 2), DelayMs(params, 3),
            DelayMs(params, 4)};
}

} // namespace vortana::NISSANRequestReceive
