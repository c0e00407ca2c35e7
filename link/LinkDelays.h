#pragma once

#include "LinkParameters.h"

#include <QString>

namespace vortana::NISSANRequestReceive {

// A pause text as whole milliseconds 0 to 999 (blanks around it allowed);
// anything else, the empty text included, gives the fallback, so an entry
// typed wrongly never stalls the link.
int DelayMs(const QString &text, int fallback);

// The pause of one row of kPauseRows, converted from its text.
int DelayMs(const LinkParameterTexts &params, int row);

// The pauses of one connection attempt, converted from the texts D1 to D5
// (the stream request reads D6 itself).
struct LinkDelays
{
    int D1 = kPauseRows[0].defaultMs;
    int D2 = kPauseRows[1].defaultMs;
    int D3 = kPauseRows[2].defaultMs;
    int D4 = kPauseRows[3].defaultMs;
    int D5 = kPauseRows[4].defaultMs;
};

LinkDelays ConvertDelays(const LinkParameterTexts &params);

} // namespace vortana::NISSANRequestReceive
