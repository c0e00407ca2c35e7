#pragma once

#include <QString>

namespace vortana::doctor {

// How `vortana --diagnose` and `vortana --codes` were asked to run: the command
// line fills it, and the check runs with it as it is.
struct DoctorOptions
{
    QString home;       // the runtime home: Local.Ini with the port, its device and the units
    QString device;     // --port DEVICE; empty: the device of the chosen port
    int comPort = 0;    // --com N, 1 to 4; 0: the port stored in Local.Ini
    int seconds = 10;   // --seconds S: how long the stream is watched
    bool json = false;  // --json: one JSON object at the end instead of text
    QString recordPath; // --record FILE
    // --codes: only the fault codes and the identity, no register scan and no
    // stream; a link whose codes cannot be read fails.
    bool codes = false;
    bool clear = false;    // --clear: with codes, erase them (once confirmed) and read again
    bool yes = false;      // --yes: erase without asking
    int listenOnMs = 2000; // how long to wait on for an answer that missed the handshake
};

} // namespace vortana::doctor
