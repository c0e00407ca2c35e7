#include "StreamRequest.h"

#include "AppContext.h"
#include "Clock.h"
#include "LinkDelays.h"
#include "SerialLink.h"
#include "StreamReceiver.h"
#include "WireProtocol.h"

namespace vortana::NISSANRequestReceive {

bool StreamRequest(AppContext &ctx, SerialLink &link)
{
    AppState &state = ctx.state;
    link.setReceiveThreshold(0);
    ResetToHunting(state);
    state.FrameLength = 0;
    state.FrameByteCount = 0;
    state.ExpectedLength = 0;
    std::fill_n(state.RequestedRegisters.begin(), kScanRegisterCount, false);

    if (!link.isOpen() || !state.LinkActive)
        return false;

    QByteArray request;
    for (int reg = 0; reg < kScanRegisterCount; ++reg) {
        if (!state.AvailableRegisters[reg])
            continue;
        // The limit comes before the never-requested list, so such a register
        // past the limit is switched off as well.
        if (state.ExpectedLength >= kMaxRequestedRegisters) {
            state.AvailableRegisters[reg] = false;
            continue;
        }
        if (!state.LinkActive)
            return false;
        if (IsNeverRequested(reg))
            continue;
        state.RequestedRegisters[reg] = true;
        request += static_cast<char>(kRegisterCommand);
        request += static_cast<char>(reg);
        ++state.ExpectedLength;
    }
    request += static_cast<char>(kEndOfRequest);

    const int pauseMs = DelayMs(state.D6, kDefaultScanDelayMs);
    for (const char byte : request) {
        if (!link.sendByte(static_cast<quint8>(byte)))
            return false;
        ctx.clock->pause(pauseMs);
    }
    if (!link.discard())
        return false;
    link.setReceiveThreshold(1);
    return true;
}

} // namespace vortana::NISSANRequestReceive
