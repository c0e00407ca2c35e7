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
    ResetToHunting(state.rx);
    state.rx.FrameLength = 0;
    state.rx.FrameByteCount = 0;
    state.rx.ExpectedLength = 0;
    std::fill_n(state.registers.RequestedRegisters.begin(), kScanRegisterCount, false);

    if (!link.isOpen() || !state.link.LinkActive)
        return false;

    QByteArray request;
    for (int reg = 0; reg < kScanRegisterCount; ++reg) {
        if (!state.registers.AvailableRegisters[reg])
            continue;
        // The limit comes before the never-requested list, so such a register
        // past the limit is switched off as well.
        if (state.rx.ExpectedLength >= kMaxRequestedRegisters) {
            state.registers.AvailableRegisters[reg] = false;
            continue;
        }
        if (!state.link.LinkActive)
            return false;
        if (IsNeverRequested(reg))
            continue;
        state.registers.RequestedRegisters[reg] = true;
        request += static_cast<char>(kRegisterCommand);
        request += static_cast<char>(reg);
        ++state.rx.ExpectedLength;
    }
    request += static_cast<char>(kEndOfRequest);

    const int pauseMs = DelayMs(state.params, 5);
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
