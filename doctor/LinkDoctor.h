#pragma once

#include "DoctorOptions.h"
#include "DoctorReport.h"

#include <QString>

#include <functional>

namespace vortana {
class Clock;
class SettingsStore;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::doctor {

// The steps, in order; the progress callback is called after each one that ran.
enum class Step
{
    Open,
    Wake,
    Scan,
    Codes,
    Stream,
    Verdict,
};

struct DoctorServices
{
    Clock *clock = nullptr;                  // real time
    const SettingsStore *settings = nullptr; // the per-user store with the link parameters
    // Makes the channel to check, on the device the resolver gives for a port
    // number (a capture may be wrapped around it). The doctor owns it.
    std::function<link::SerialLink *(std::function<QString(int port)> resolver)> makeLink;
    std::function<bool()> interrupted; // Ctrl+C: end as soon as the unit is stopped
    // Asks whether to erase the stored codes, once they have been read; unset: yes.
    std::function<bool(const DoctorReport &)> confirmClear;
    std::function<void(Step, const DoctorReport &)> progress;
};

// Checks the whole link the way the program uses it: opens the port as the
// main menu does, wakes the unit and scans its registers with the program's
// handshake and scan, then opens the stream channel, sends the program's
// stream request and takes the frames with its receiver and decoders for the
// given seconds. Watches the traffic all the while and says, step by step,
// what happened and why the link does not work. Whatever happens after the
// port opened, the stream is ended with the stop byte and the port is closed.
// Runs an event loop while it watches the stream.
DoctorReport RunLinkDoctor(const DoctorOptions &setup, const DoctorServices &services);

} // namespace vortana::doctor
