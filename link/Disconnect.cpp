/*
 * LinkActive is cleared before either channel is closed, so code that runs during a close already
 * sees the link as down.
 */
#include "Disconnect.h"

#include "AppContext.h"
#include "SerialLink.h"

namespace vortana::NISSANRequestReceive {

void DISCONNECTED(AppContext &ctx, link::SerialLink &streamLink, link::SerialLink *codesLink)
{
    ctx.state.link.LinkActive = false;
    if (streamLink.isOpen())
        streamLink.close();
    if (codesLink && codesLink->isOpen())
        codesLink->close();
}

} // namespace vortana::NISSANRequestReceive
