#pragma once

#include <QByteArray>
#include <QList>

#include <array>

namespace vortana::test {

// The 19 registers a full request asks a unit offering everything the
// decoders know for.
inline constexpr std::array<int, 19> kStreamRegisters = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                                         0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                                         0x0F, 0x11, 0x12, 0x13, 0x14};

// What the simulated unit sends in the given number of seconds of streaming
// after that request: frames FF 13 and 19 bytes, back to back.
QByteArray RecordedStream(int seconds);

// The first count complete frames of such a stream.
QList<QByteArray> RecordedFrames(int count);

} // namespace vortana::test
