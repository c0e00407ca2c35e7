#pragma once

namespace vortana {
struct AppContext;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// Ends the link when the data menu closes: LinkActive off, then the stream
// channel and the second channel (may be null) closed when found open. Sends
// nothing; the stop byte belongs to the engine data screen's close.
void DISCONNECTED(AppContext &ctx, link::SerialLink &streamLink, link::SerialLink *codesLink);

} // namespace vortana::NISSANRequestReceive
