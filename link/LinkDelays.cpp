#include "LinkDelays.h"

#include "AppState.h"

namespace vortana::NISSANRequestReceive {

int DelayMs(const QString &text, int fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 3)
        return fallback;
    int value = 0;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fallback;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= kMaxDelayMs ? value : fallback;
}

LinkDelays ConvertDelays(const AppState &state)
{
    LinkDelays d;
    d.D1 = DelayMs(state.D1, kDefaultInitDelayMs);
    d.D2 = DelayMs(state.D2, kDefaultInitDelayMs);
    d.D3 = DelayMs(state.D3, kDefaultInitDelayMs);
    d.D4 = DelayMs(state.D4, kDefaultScanDelayMs);
    d.D5 = DelayMs(state.D5, kDefaultScanDelayMs);
    return d;
}

} // namespace vortana::NISSANRequestReceive
