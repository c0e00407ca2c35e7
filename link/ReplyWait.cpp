/*
 * Alternates between counting the waiting bytes and blocking in the channel until something
 * arrives or the time is up. True covers silence too, so callers must look at ReplyText.
 */
#include "ReplyWait.h"

#include "AppContext.h"
#include "Clock.h"
#include "SerialLink.h"
#include "WireProtocol.h"

namespace vortana::NISSANRequestReceive {

bool WaitForReply(AppContext &ctx, link::SerialLink &link)
{
    ctx.state.rx.ReplyText.clear();
    const qint64 start = ctx.clock->nowMs();
    for (;;) {
        const auto waiting = link.waitingCount();
        if (!waiting)
            return false;
        if (*waiting > 0) {
            const auto bytes = link.read();
            if (!bytes)
                return false;
            AppendReplyHex(ctx.state.rx.ReplyText, *bytes);
            return true;
        }
        const qint64 elapsed = ctx.clock->nowMs() - start;
        if (elapsed >= kReplyTimeoutMs)
            return true;
        // The result can go unused: the next turn counts again, and after 300 of 1000 ms waits at
        // most 700.
        link.waitForBytes(static_cast<int>(kReplyTimeoutMs - elapsed));
    }
}

} // namespace vortana::NISSANRequestReceive
