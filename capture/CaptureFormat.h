#pragma once

#include "WireProtocol.h"

#include <QtGlobal>

#include <bitset>

namespace vortana::capture {

// The wire capture: what the program and a unit said on the line, in a text a
// person can read and paste into a forum post. CaptureFile writes it (--record,
// the doctor's --capture); Capture.h reads it back (--replay, vortana-ecusim
// --replay), and reads the raw captures a simple logging script saves too.
//
//     # vortana wire capture, started 2026-12-31 08:57:33 UTC
//     # seconds since the start, > sent to the unit, < received from it, bytes in hex
//     # 0.000 port 1 opened
//     0.000 > 30
//     0.012 > FF
//     0.113 > FF
//     0.214 > EF
//     0.316 < 10
//     0.579 > F0
//     0.580 < A5 00 A5 01 A5 08 A5 0B A5 0C A5 11 A5 14 A5 15
//     0.601 < FF 08 00 5A 44 00 AE 44 01 53
//
// One line per run of bytes in one direction: the seconds since the capture
// began, `>` for bytes sent to the unit or `<` for bytes received from it, then
// the bytes as hex pairs separated by blanks. Lines starting with `#` and empty
// lines are comments: the header, channels opening and closing, sends that
// failed.
//
// Writing: a line is stamped with the time of its first byte with three decimals.
// A new line begins when the direction changes, at each byte FF from the unit (so
// a stream shows one frame a line), after kBytesPerLine bytes, or when a byte
// comes more than kLineSpanMs after the line's first, so pauses show and every
// time is within that span of its bytes. A line is written whole once it can grow
// no more, and what is written reaches the disk within a second, so a power cut
// loses at most the last second and never leaves half a line.
//
// Reading: any number of decimals, lower-case hex, tabs, Windows line ends and a
// byte-order mark, as a pasted copy may have them, are all taken. A text capture
// that ends inside a line it cannot read (a copy taken while the capture was
// being written) replays its whole lines.
//
// The raw capture: the bytes a unit sent from a stream request on, the answers
// to the request (A5 and the register number, or the number alone, for each
// register) and then the `FF L data...` frames, without times. A file holding a
// 0xFF byte or a control character other than a tab or a line end is raw; any
// other file is text.
//
// A unit takes at most 20 registers in one stream request: registers asked after
// the 20th are not part of the stream, and a raw capture with more answers than
// that before its first frame holds no stream.

inline constexpr int kBytesPerLine = 24; // a frame of 19 registers and its head
inline constexpr int kLineSpanMs = 50;

// Bytes of one run arrived one after the other at the line rate, 960 a second.
inline constexpr qint64 kByteUs = 1'000'000 / 960;
// What one stream request of a unit holds at most.
inline constexpr qsizetype kMaxStreamRegisters = 20;

enum class WireDirection
{
    ToUnit,
    FromUnit,
};

// One bit per register number.
using RegisterSet = std::bitset<256>;

// One byte of a capture and when it was on the wire.
struct TimedByte
{
    qint64 atUs;
    quint8 value;
};

} // namespace vortana::capture
