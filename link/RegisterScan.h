#pragma once

#include "ConnectSession.h"

namespace vortana {
struct AppContext;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// Probes registers 0 to 35 after a good handshake: 0x5A must be answered by
// 0xA5, then the register number is recorded in AvailableRegisters only when
// it really comes back (a silent second is no echo), then 0x30. Each answer
// is awaited at most one second. Ends by clearing Connecting, warning
// "Unable To Scan Valid Register" ("AUTO SCAN", style 48) through the
// Prompter when nothing was found, and ConnectingGood. A channel that fails
// mid-scan ends the attempt as a failed handshake does: "INITIALIZING
// FAILED" on the gauge and the failure timer switched on to report it.
void ScanRegisters(AppContext &ctx, link::SerialLink &link, ConnectSession &session);

// The hand-over to the data menu: LinkActive on, "SCANNING SUCCESS...", the
// main menu's channel closed, then hooks.closeMainMenu and hooks.showDataMenu
// 30 ms apart. Each step runs even when an earlier one failed.
void ConnectingGood(AppContext &ctx, link::SerialLink &link, ConnectSession &session);

} // namespace vortana::NISSANRequestReceive
