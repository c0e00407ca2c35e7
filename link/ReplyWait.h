#pragma once

namespace vortana {
struct AppContext;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// Waits up to one second on the channel (blocking in the OS, no events run)
// and puts what arrived into ReplyText, one " XX" per byte; only the bytes
// waiting at the first moment any arrive are taken. ReplyText is empty after a
// silent second. False when the channel is not open or a read fails.
bool WaitForReply(AppContext &ctx, link::SerialLink &link);

} // namespace vortana::NISSANRequestReceive
