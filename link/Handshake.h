#pragma once

#include "ConnectSession.h"

namespace vortana {
struct AppContext;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// The CONNECT press: wakes the unit with InitBytes (pauses D1 to D3) on the
// main menu's channel and, when the last byte received is 255 minus Byte3,
// runs ScanRegisters. Blocks the calling thread without running events. A
// wrong or missing answer leaves "INITIALIZING FAILED" on the gauge; any
// failure leaves the failure timer on and Connecting set, so the timer's
// InializeTimerFired reports it.
void InitializeEcu(AppContext &ctx, link::SerialLink &link, ConnectSession &session);

// The failure timer firing: gauge "VORTANA" at 45, the timer off, the message
// dialog "INITIALIZE FAILED" (waited for), then Connecting cleared. The timer
// is switched off before the dialog opens, and a call while the dialog is
// still open is ignored, so each attempt reports once.
void InializeTimerFired(AppContext &ctx, ConnectSession &session);

inline const QString kInitializeFailedMessage = QStringLiteral("INITIALIZE FAILED");

} // namespace vortana::NISSANRequestReceive
