#pragma once

#include <QString>

namespace vortana {
struct AppState;
}

namespace vortana::NISSANRequestReceive {

inline constexpr int kMaxDelayMs = 999;
inline constexpr int kDefaultInitDelayMs = 100; // D1 to D3
inline constexpr int kDefaultScanDelayMs = 25;  // D4 to D6

// A pause text as whole milliseconds 0 to 999 (blanks around it allowed);
// anything else, the empty text included, gives the fallback, so an entry
// typed wrongly never stalls the link.
int DelayMs(const QString &text, int fallback);

// The pauses of one connection attempt, converted from the texts D1 to D5
// (the stream request reads D6 itself).
struct LinkDelays
{
    int D1 = kDefaultInitDelayMs;
    int D2 = kDefaultInitDelayMs;
    int D3 = kDefaultInitDelayMs;
    int D4 = kDefaultScanDelayMs;
    int D5 = kDefaultScanDelayMs;
};

LinkDelays ConvertDelays(const AppState &state);

} // namespace vortana::NISSANRequestReceive
