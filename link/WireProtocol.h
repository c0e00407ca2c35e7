#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vortana::NISSANRequestReceive {

// Bytes of the unit's protocol.
inline constexpr quint8 kRegisterCommand = 0x5A;  // "register follows"
inline constexpr quint8 kCommandAck = 0xA5;       // the unit accepts the command
inline constexpr quint8 kStopByte = 0x30;         // ends an exchange or the stream
inline constexpr quint8 kEndOfRequest = 0xF0;     // closes a stream request
inline constexpr quint8 kSyncByte = 0xFF;         // starts every stream frame
inline constexpr quint8 kNotOfferedByte = 0xFE;   // a unit's answer for a register it lacks
inline constexpr quint8 kReadCodesByte = 0xD1;    // the stored codes, as code/starts pairs
inline constexpr quint8 kEraseCodesByte = 0xC1;   // erase the stored codes
inline constexpr quint8 kReadIdentityByte = 0xD0; // the unit's identity frame

inline constexpr int kScanRegisterCount = 36;     // registers 0 to 35 are probed
inline constexpr int kMaxRequestedRegisters = 19; // register bytes per stream frame
inline constexpr int kReplyTimeoutMs = 1000;      // bound of every awaited answer
inline constexpr int kBacklogLimit = 900;         // waiting bytes dropped between frames

// Appends each byte as a blank and two upper-case hex digits (" 00 FF 10").
void AppendReplyHex(QString &replyText, const QByteArray &bytes);

// The byte written by the last two hex digits of a reply; nullopt for the
// empty reply, which is no answer at all.
std::optional<quint8> LastReplyByte(const QString &replyText);

// True for the registers that are never put into a stream request.
bool IsNeverRequested(int reg);

} // namespace vortana::NISSANRequestReceive
