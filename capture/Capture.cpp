/*
 * Turns a recorded conversation, as chunks, text lines or raw bytes, into a Capture describing
 * what the unit showed. Chunks and text lines become timed bytes for a ConversationReader, which
 * tells the two directions apart; a raw stream has no directions and goes to a StreamCutter
 * instead. ReadCapture picks the path from the contents, and ReadCaptureFile puts a size-limited
 * file read in front of it. Failures come back as an empty optional, with the reason written only
 * if the caller passed a string.
 */
#include "Capture.h"

#include "ConversationReader.h"
#include "SafeFile.h"

namespace vortana::capture {

namespace {

// Larger files are not captures of a drive; refusing them keeps a mistaken path from
// eating the machine's memory.
constexpr qint64 kMaxCaptureBytes = 512LL * 1024 * 1024;

// A single sync byte or control character other than tab, newline or carriage return decides for
// raw. Empty contents count as text.
bool looksRaw(QByteArrayView contents)
{
    for (char c : contents) {
        const auto b = static_cast<quint8>(c);
        if (b == NISSANRequestReceive::kSyncByte ||
            (b < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            return true;
    }
    return false;
}

void feed(ConversationReader &reader, WireDirection direction, const TimedByte &b)
{
    if (direction == WireDirection::ToUnit)
        reader.sent(b);
    else
        reader.received(b);
}

// A run carries one time for all its bytes, so they are spaced kByteUs apart: the third is stamped
// atUs + 2 * kByteUs.
void feedRun(ConversationReader &reader, WireDirection direction, qint64 atUs, QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        feed(reader, direction, {atUs + i * kByteUs, static_cast<quint8>(bytes[i])});
}

void fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

} // namespace

qsizetype Capture::frameCount() const
{
    qsizetype count = 0;
    for (const CapturedStream &s : streams)
        count += s.frames.size();
    return count;
}

Capture CaptureFromChunks(const QList<CaptureChunk> &chunks)
{
    ConversationReader reader;
    for (const CaptureChunk &chunk : chunks)
        feedRun(reader, chunk.direction, chunk.atMs * 1000, chunk.bytes);
    return reader.finish();
}

std::optional<Capture> CaptureFromRawStream(QByteArrayView bytes, QString *error)
{
    StreamCutter cutter(std::nullopt, {});
    // Raw bytes come without times, so the position alone supplies one, counted from 0.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        cutter.add({i * kByteUs, static_cast<quint8>(bytes[i])});
    std::optional<CapturedStream> stream = cutter.finish();
    if (!stream || stream->frames.isEmpty()) {
        fail(error, QStringLiteral("no stream frames whose registers the answers before them "
                                   "name (FF, a length, then one byte per register)"));
        return std::nullopt;
    }
    Capture capture;
    // Has to run before the stream is moved into the capture below, which leaves its register list
    // unspecified.
    for (quint8 r : stream->registers)
        capture.offered.set(r);
    capture.streams.append(std::move(*stream));
    return capture;
}

std::optional<Capture> ReadCapture(QByteArrayView contents, QString *error)
{
    // A UTF-8 byte order mark would otherwise stand in front of the first line's text.
    if (contents.startsWith("\xEF\xBB\xBF"))
        contents = contents.sliced(3);
    if (looksRaw(contents))
        return CaptureFromRawStream(contents, error);
    ConversationReader reader;
    QByteArray bytes;
    const bool read = ForEachCaptureLine(contents, error, [&](const CaptureLine &line) {
        ReadLineBytes(line, bytes);
        feedRun(reader, line.direction, line.atMs * 1000, bytes);
    });
    if (!read)
        return std::nullopt;
    Capture capture = reader.finish();
    // A wake-up answer alone is not enough: without an offered register or a stream the capture is
    // refused.
    if (capture.offered.none() && capture.streams.isEmpty()) {
        fail(error, QStringLiteral("the capture holds no register the unit offered"));
        return std::nullopt;
    }
    return capture;
}

std::optional<Capture> ReadCaptureFile(const QString &path, QString *error)
{
    // Collected locally even when the caller wants no reason, so that either step's failure can be
    // prefixed with the path.
    QString why;
    const std::optional<QByteArray> contents = ReadRegularFile(path, kMaxCaptureBytes, &why);
    std::optional<Capture> capture = contents ? ReadCapture(*contents, &why) : std::nullopt;
    if (!capture)
        fail(error, QStringLiteral("%1: %2").arg(path, why));
    return capture;
}

} // namespace vortana::capture
