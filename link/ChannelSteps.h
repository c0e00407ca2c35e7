#pragma once

namespace vortana {
struct AppContext;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// The steps the main menu, the data menu and the link doctor take on a channel
// alike, so the doctor checks the link the way the screens use it.

// The main menu's channel on choosing a port: the port (re)opened, whatever a run
// before left streaming told to stop, and the line left quiet. True when the port
// is open; why it did not open is the channel's openProblem().
bool OpenMainChannel(AppContext &ctx, link::SerialLink &link, int port);

enum class StreamStart
{
    NotOpened,    // the port would not open: openProblem() says why
    NotRequested, // open, but the stream request did not go out
    Requested,    // receive notifications are on and frames may come
};

// DATA 1's stream channel: the chosen port (re)opened, one byte a read, the
// receiver emptied and the stream request sent.
StreamStart OpenStreamChannel(AppContext &ctx, link::SerialLink &link);

} // namespace vortana::NISSANRequestReceive
