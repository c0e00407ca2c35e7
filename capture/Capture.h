#pragma once

#include "CaptureFormat.h"
#include "CaptureText.h"
#include "CapturedFrames.h"
#include "FaultCodes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace vortana::capture {

// What a capture shows of a unit (the format is told in CaptureFormat.h).
struct Capture
{
    RegisterSet offered; // echoed when probed or requested, or carried by a stream
    std::optional<std::array<quint8, 3>> wakeBytes; // the wake-up the unit answered
    QList<CapturedStream> streams;
    // The frames the unit answered 0xD1 and 0xD0 with, the latest of each, where
    // the capture holds them: the stored code/starts pairs and the identity.
    std::optional<QList<NISSANRequestReceive::FaultCode>> codes;
    std::optional<QByteArray> identity;

    qsizetype frameCount() const;
};

// What a conversation shows of the unit: the wake-up it answered, the registers it
// echoed, and every stream with its frames cut out by the registers requested.
Capture CaptureFromChunks(const QList<CaptureChunk> &chunks);

// A raw capture: the stream's registers are the answers before the first frame.
std::optional<Capture> CaptureFromRawStream(QByteArrayView bytes, QString *error = nullptr);

// Either kind, told apart by its contents; nothing, with a reason, when the file is
// neither or holds nothing a unit could replay.
std::optional<Capture> ReadCapture(QByteArrayView contents, QString *error = nullptr);
// Only a regular file of at most 512 MB is read: a device or a pipe is refused
// without waiting for it, and the read stops at the limit whatever the file claims.
std::optional<Capture> ReadCaptureFile(const QString &path, QString *error = nullptr);

} // namespace vortana::capture
