/*
 * Reopens the serial port for two uses: the main channel, where a stop byte goes out and leftover
 * input is dropped, and the stream channel, which ends with the stream request.
 */
#include "ChannelSteps.h"

#include "AppContext.h"
#include "Clock.h"
#include "SerialLink.h"
#include "StreamRequest.h"
#include "WireProtocol.h"

namespace vortana::NISSANRequestReceive {

bool OpenMainChannel(AppContext &ctx, link::SerialLink &link, int port)
{
    if (link.isOpen())
        link.close();
    if (!link.setPortNumber(port) || !link.open())
        return false;
    // An unsent stop byte still returns true, as the port is open.
    if (!link.sendByte(kStopByte))
        return true;
    // Bytes that arrive during these 30 ms go with the discard below.
    if (ctx.clock)
        ctx.clock->pause(30);
    link.discard();
    return true;
}

StreamStart OpenStreamChannel(AppContext &ctx, link::SerialLink &link)
{
    AppState &s = ctx.state;
    if (link.isOpen())
        link.close();
    link.setPortNumber(s.choices.ComPort);
    if (!link.open())
        return StreamStart::NotOpened;
    link.setReadLength(1);
    link.setReceiveThreshold(1);
    // A partial frame from an earlier run must not run into the new stream.
    s.rx.FrameText.clear();
    s.rx.FrameLength = 0;
    s.registers.ChooseGauges = ReadChooseGauges(s.skin.LocalIniPath);
    return StreamRequest(ctx, link) ? StreamStart::Requested : StreamStart::NotRequested;
}

} // namespace vortana::NISSANRequestReceive
