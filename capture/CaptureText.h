#pragma once

#include "CaptureFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vortana::capture {

// One line of a text capture.
struct CaptureChunk
{
    qint64 atMs = 0;
    WireDirection direction = WireDirection::ToUnit;
    QByteArray bytes;

    bool operator==(const CaptureChunk &) const = default;
};

// One line of a text capture, read in place.
struct CaptureLine
{
    qint64 atMs = 0;
    WireDirection direction = WireDirection::ToUnit;
    QByteArrayView hex; // the bytes' fields, known to be whole hex pairs
};

// Reads a text capture line by line, handing each line with bytes to take, so a
// long capture is never held twice in memory. A last line without a line end that
// does not read is where a copy of a growing capture was cut; it is left out.
// False, with the line number and the reason, at a line not of the capture's form.
bool ForEachCaptureLine(QByteArrayView text, QString *error,
                        const std::function<void(const CaptureLine &)> &take);

// The bytes of a line that ForEachCaptureLine handed out, in place of what bytes held.
void ReadLineBytes(const CaptureLine &line, QByteArray &bytes);

// The lines of a text capture; nothing, with the line number and the reason, when
// a line is not of the capture's form.
std::optional<QList<CaptureChunk>> ParseCaptureText(QByteArrayView text, QString *error = nullptr);

} // namespace vortana::capture
