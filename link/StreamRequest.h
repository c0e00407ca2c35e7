#pragma once

#include <QList>
#include <QString>

#include <array>

namespace vortana {
struct AppContext;
struct RegisterTables;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// Resets the receiver, chooses up to 19 of the recorded registers in
// ascending order (never 0x0E, 0x10, 0x18, 0x19, 0x20; recorded registers past
// the limit are switched off in AvailableRegisters), sends 0x5A r for each and
// 0xF0, pausing D6 ms after every byte, drops the unit's answers to the
// request and switches receive notifications on. The stream channel must be
// open with read length 1. Nothing is sent while LinkActive is off; on any
// failure notifications stay off. True when the request went out.
//
// With ChooseGauges set the request asks instead for the registers that feed
// a gauge, both bytes of a two-byte value or neither, gauge by gauge in gauge
// order while they fit in 19 (sent in ascending order, as frames are cut);
// AvailableRegisters is left as the scan found it.
bool StreamRequest(AppContext &ctx, link::SerialLink &link);

// The registers the gauges-first request asks for, of those offered.
std::array<bool, 36> GaugeRegisters(const RegisterTables &registers);

// Gauges whose registers the unit offered (as the scan found them: the
// described request switches off those past its limit) but the request left
// out or asked for without the second byte, by gauge number.
QList<int> GaugesLeftWithoutData(const QList<int> &offered, const RegisterTables &registers);

// [Stream] Choose in Local.Ini: "Gauges" (in any letter case) chooses the
// gauges' registers; anything else, or nothing, the described request.
bool ReadChooseGauges(const QString &localIniPath);

} // namespace vortana::NISSANRequestReceive
