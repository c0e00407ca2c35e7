#pragma once

#include "CaptureFormat.h"
#include "Course.h"
#include "FaultCodes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <bitset>
#include <optional>

namespace vortana::ecusim {

// Ways the simulated unit can misbehave, one at a time.
enum class Fault
{
    None,
    Silent,         // never answers anything
    WrongWakeReply, // answers the wake-up with a wrong byte and stays asleep
    Late,           // every answer leaves lateDelayMs after the byte that asked for it
    Garbage,        // stray bytes (never 0xFF) after every badFrameEvery-th frame
    WrongLength,    // every badFrameEvery-th frame carries a length byte one too high
    Flood,          // after floodAfterFrames frames, floodBytes of frames arrive at once
    HangUp,         // drops the line after hangUpAfterFrames frames of a data stream
    NoisyCodes,     // echoes 0xD1, then random bytes (0xFF among them) until the stop
    KeepsCodes,     // echoes 0xC1 and erases nothing
};

// One bit per register number the unit echoes when probed.
using capture::RegisterSet;

// A stored fault: its code and the engine starts since it was last seen (0: now).
using StoredCode = NISSANRequestReceive::FaultCode;
using StoredCodes = QList<StoredCode>;
// What a unit with no fault stored holds: code 55, "no malfunction".
StoredCodes NoFaultsStored();

// Every register a gauge or decoder of the program reads, with the second bytes of
// the two-byte registers; the registers the program never requests are left out.
RegisterSet DefaultOfferedRegisters();
// Registers 0x00 to 0x23, the whole range the program probes.
RegisterSet AllRegisters();

// A unit of part number 0488 23710-50F00.
QByteArray DefaultIdentity();

struct EcuOptions
{
    std::array<quint8, 3> wakeBytes{0xFF, 0xFF, 0xEF};
    RegisterSet offered = DefaultOfferedRegisters();
    Fault fault = Fault::None;
    int replyLatencyMs = 2;    // think time before any answer leaves the unit
    int lateDelayMs = 1500;    // Fault::Late: extra delay, beyond the one-second reply bound
    int badFrameEvery = 2;     // Fault::Garbage and Fault::WrongLength: every n-th frame is spoilt
    int garbageBytes = 3;      // Fault::Garbage: stray bytes after each spoilt frame
    int floodBytes = 1000;     // Fault::Flood: at least this many bytes in one burst
    int floodAfterFrames = 3;  // Fault::Flood: frames sent normally before the burst
    int hangUpAfterFrames = 5; // Fault::HangUp: frames sent before the line drops
    int writeBatchMs = 5;      // bytes due within this time go out in one write; 0: one per write
    int silentForSeconds = 0;  // ignition off: hears nothing for this long after start
    quint64 seed = 1;          // engine model and garbage bytes
    double ambientC = 18.0;    // the engine starts cold at this temperature
    StoredCodes codes = NoFaultsStored(); // answered to 0xD1; 0xC1 leaves NoFaultsStored()
    // Answered to 0xD0 (up to 255 bytes); empty: 0xD0 unanswered.
    QByteArray identity = DefaultIdentity();
    bool offersCodes = true; // false: a unit that knows none of 0xD1, 0xC1, 0xD0
    QList<Course> courses;   // registers driven along a course; a later one wins a register
};

QString FaultName(Fault fault);
QStringList FaultNames();
std::optional<Fault> ParseFault(const QString &name);

// "default", "all", or hex numbers and ranges such as "00-0D,0F,11,14,15".
std::optional<RegisterSet> ParseRegisterList(const QString &text);
// "none", or code:starts pairs in hex and decimal such as "13:0,08:3".
std::optional<StoredCodes> ParseStoredCodes(const QString &text);
// 1 to 255 bytes in hex (22 for the units whose part number is known), blanks
// allowed between bytes.
std::optional<QByteArray> ParseIdentity(const QString &text);
// Six hex digits, blanks and commas allowed between bytes: "FFFFEF", "FF FF EF".
std::optional<std::array<quint8, 3>> ParseWakeBytes(const QString &text);

} // namespace vortana::ecusim
