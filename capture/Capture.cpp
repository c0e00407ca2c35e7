#include "Capture.h"

#include "SafeFile.h"

#include <algorithm>
#include <cmath>

namespace vortana::ecusim {

namespace {

constexpr quint8 kReadRegister = 0x5A;
constexpr quint8 kCommandAck = 0xA5;
constexpr quint8 kStartStream = 0xF0;
constexpr quint8 kStop = 0x30;
constexpr quint8 kFrameSync = 0xFF;
constexpr quint8 kReadCodes = 0xD1;
constexpr quint8 kEraseCodes = 0xC1;
constexpr quint8 kReadIdentity = 0xD0;

// The data of the first whole frame in what a unit sent (FF, n, n bytes).
std::optional<QByteArray> firstFrame(const QByteArray &bytes)
{
    for (qsizetype i = bytes.indexOf(char(kFrameSync)); i >= 0 && i + 1 < bytes.size();
         i = bytes.indexOf(char(kFrameSync), i + 1)) {
        const qsizetype length = quint8(bytes[i + 1]);
        if (length != kFrameSync && i + 2 + length <= bytes.size())
            return bytes.mid(i + 2, length);
    }
    return std::nullopt;
}
// Bytes of one run arrived one after the other at the line rate, 960 a second.
constexpr qint64 kByteUs = 1'000'000 / 960;
// Larger files are not captures of a drive; refusing them keeps a mistaken path from
// eating the machine's memory.
constexpr qint64 kMaxCaptureBytes = 512LL * 1024 * 1024;
// What one stream request of a unit holds at most.
constexpr qsizetype kMaxStreamRegisters = 20;

struct TimedByte
{
    qint64 atUs;
    quint8 value;
};

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Hex pairs, run together or not ("FF", "ff13"), handed to take one byte at a time.
template <typename Take> bool forEachHexByte(QByteArrayView token, Take take)
{
    if (token.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < token.size(); i += 2) {
        const int high = hexDigit(token[i]);
        const int low = hexDigit(token[i + 1]);
        if (high < 0 || low < 0)
            return false;
        take(static_cast<quint8>(high * 16 + low));
    }
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The blank-separated fields of a line, without copying them.
class Fields
{
public:
    explicit Fields(QByteArrayView line) : m_rest(line) {}
    std::optional<QByteArrayView> next()
    {
        qsizetype at = 0;
        while (at < m_rest.size() && isBlank(m_rest[at]))
            ++at;
        qsizetype end = at;
        while (end < m_rest.size() && !isBlank(m_rest[end]))
            ++end;
        if (end == at)
            return std::nullopt;
        const QByteArrayView field = m_rest.sliced(at, end - at);
        m_rest = m_rest.sliced(end);
        return field;
    }

private:
    QByteArrayView m_rest;
};

std::optional<qint64> parseSeconds(QByteArrayView token)
{
    if (token.isEmpty())
        return std::nullopt;
    int dots = 0;
    for (char c : token) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    if (dots > 1 || token == "." || token.size() > 32)
        return std::nullopt;
    bool ok = false;
    const double seconds = token.toByteArray().toDouble(&ok);
    // A year of seconds is far more than any drive; beyond it the text is not a time.
    if (!ok || !std::isfinite(seconds) || seconds > 366.0 * 24 * 3600)
        return std::nullopt;
    return std::llround(seconds * 1000.0);
}

// A list that keeps its first few entries and counts the rest.
class BoundedRegisters
{
public:
    void append(quint8 r)
    {
        if (m_count++ < kMaxStreamRegisters)
            m_first.append(r);
    }
    qsizetype count() const { return m_count; }
    const QList<quint8> &list() const { return m_first; }

private:
    QList<quint8> m_first;
    qsizetype m_count = 0;
};

// The answers a unit gives to a stream request before its first frame, read two
// ways: as A5 and the register for each register, or as the register numbers alone.
class EchoReader
{
public:
    void add(quint8 b)
    {
        m_bare.append(b);
        m_bareSet.set(b);
        if (m_afterAck) {
            m_paired.append(b);
            m_pairedSet.set(b);
            m_afterAck = false;
        } else if (b == kCommandAck) {
            m_afterAck = true;
        } else {
            m_pairsHold = false;
        }
    }
    const BoundedRegisters &echoes() const { return paired() ? m_paired : m_bare; }
    bool echoed(quint8 r) const { return paired() ? m_pairedSet.test(r) : m_bareSet.test(r); }

private:
    bool paired() const { return m_pairsHold && m_paired.count() > 0; }

    BoundedRegisters m_paired;
    BoundedRegisters m_bare;
    RegisterSet m_pairedSet;
    RegisterSet m_bareSet;
    bool m_afterAck = false;
    bool m_pairsHold = true;
};

// Cuts the unit's side of one stream into frames as its bytes come. The first frame
// is the first sync byte whose length byte fits a layout (the registers requested,
// or those of them the unit echoed: a unit leaves out what it does not offer) and
// whose frame the stream holds whole. Without a known request (a raw capture) the
// echoes are the layout. After the first frame, every sync byte followed by the same
// length begins a frame; a frame the stream ends in is left out.
class StreamCutter
{
public:
    StreamCutter(std::optional<QList<quint8>> requested, const RegisterSet &echoedBefore)
        : m_requested(std::move(requested)), m_echoedBefore(echoedBefore)
    {}

    void add(const TimedByte &b)
    {
        if (m_length < 0)
            search(b);
        else
            cut(b);
    }

    std::optional<CapturedStream> finish()
    {
        // A first frame the stream ended in was no frame: its sync byte is taken as an
        // answer, and the bytes after it are looked at again.
        while (m_length < 0 && !m_held.isEmpty()) {
            m_echoes.add(kFrameSync);
            const QList<TimedByte> rest = m_held.mid(1);
            m_held.clear();
            m_layout.clear();
            for (const TimedByte &b : rest)
                search(b);
        }
        if (m_length < 0)
            return std::nullopt;
        return std::move(m_stream);
    }

private:
    QList<quint8> layoutFor(int length) const
    {
        QList<quint8> layout;
        if (m_requested) {
            auto answered = [&](quint8 r) { return m_echoedBefore.test(r) || m_echoes.echoed(r); };
            if (length == m_requested->size())
                return *m_requested;
            if (length > 0 &&
                length == std::count_if(m_requested->begin(), m_requested->end(), answered)) {
                for (quint8 r : *m_requested) {
                    if (answered(r))
                        layout.append(r);
                }
            }
        } else if (length == m_echoes.echoes().count() && length <= kMaxStreamRegisters) {
            layout = m_echoes.echoes().list();
        }
        return layout;
    }

    void search(const TimedByte &b)
    {
        if (m_held.isEmpty()) {
            if (b.value == kFrameSync)
                m_held.append(b);
            else
                m_echoes.add(b.value);
            return;
        }
        m_held.append(b);
        if (m_held.size() == 2) {
            m_layout = layoutFor(b.value);
            if (m_layout.isEmpty()) {
                // Not a frame: the sync byte was an answer, and the length byte may
                // begin the next frame.
                m_held.clear();
                m_echoes.add(kFrameSync);
                search(b);
                return;
            }
        }
        if (m_held.size() < 2 + m_layout.size())
            return;
        m_length = int(m_layout.size());
        m_stream.registers = m_layout;
        QByteArray data;
        for (qsizetype i = 2; i < m_held.size(); ++i)
            data.append(static_cast<char>(m_held[i].value));
        m_stream.frames.append(m_held.first().atUs, data);
        m_held.clear();
    }

    void cut(const TimedByte &b)
    {
        if (m_left > 0) {
            m_frame.append(static_cast<char>(b.value));
            if (--m_left == 0) {
                m_stream.frames.append(m_frameUs, m_frame);
                m_frame.clear();
            }
            return;
        }
        if (m_synced && b.value == m_length) {
            m_synced = false;
            m_left = m_length;
            return;
        }
        m_synced = b.value == kFrameSync;
        m_frameUs = b.atUs;
    }

    std::optional<QList<quint8>> m_requested;
    RegisterSet m_echoedBefore;
    EchoReader m_echoes;
    QList<TimedByte> m_held; // a sync byte and what came after it, until it is a frame
    QList<quint8> m_layout;
    int m_length = -1; // of the frames, once the first one is found
    CapturedStream m_stream;
    bool m_synced = false;
    qint64 m_frameUs = 0;
    int m_left = 0;
    QByteArray m_frame;
};

// Follows a conversation the way the unit heard it, for the registers it offered,
// its wake-up and its streams.
class ConversationReader
{
public:
    void sent(const TimedByte &b)
    {
        if (m_command != 0 && commandByte(b.value))
            return;
        if (m_cutter) {
            if (!m_stopped) {
                // While streaming the unit listens for the stop byte only.
                m_stopped = b.value == kStop;
                return;
            }
            // The first byte after the stop begins the next exchange; until then the
            // rest of the last frame and the stop's answer were still arriving.
            finishStream();
        }
        m_window[0] = m_window[1];
        m_window[1] = m_window[2];
        m_window[2] = b.value;
        m_windowFill = std::min(m_windowFill + 1, 3);
        m_awaitingEcho = false;
        if (m_capture.wakeBytes && m_windowFill == 3 && m_window == *m_capture.wakeBytes) {
            m_pending.clear();
            m_expectRegister = false;
            return;
        }
        if (m_expectRegister) {
            m_expectRegister = false;
            if (m_pending.size() < kMaxStreamRegisters) {
                m_pending.append({b.value, false});
                m_awaitingEcho = true;
            }
            return;
        }
        switch (b.value) {
        case kReadRegister:
            m_expectRegister = true;
            break;
        case kStartStream:
            if (!m_pending.isEmpty())
                beginStream();
            m_pending.clear();
            break;
        case kStop:
            takeEchoes();
            m_pending.clear();
            break;
        case kReadCodes:
        case kEraseCodes:
        case kReadIdentity:
            m_pending.clear();
            m_command = b.value;
            m_commandBytes.clear();
            m_commandStreaming = false;
            break;
        default:
            break;
        }
    }

    void received(const TimedByte &b)
    {
        if (m_commandStreaming) {
            m_commandBytes.append(char(b.value));
            return;
        }
        if (m_cutter) {
            m_cutter->add(b);
            return;
        }
        // Only the last byte of an answer decides, as the program reads it.
        if (m_awaitingEcho)
            m_pending.last().echoed = b.value == m_pending.last().reg;
        // The wake-up is answered by the complement of its last byte; so are the
        // commands, which are therefore not taken for a wake-up.
        const quint8 last = m_window[2];
        if (!m_capture.wakeBytes && m_windowFill == 3 && b.value == 0xFF - last &&
            last != kReadRegister && last != kStop && last != kStartStream && last != kReadCodes &&
            last != kEraseCodes && last != kReadIdentity)
            m_capture.wakeBytes = m_window;
    }

    Capture finish()
    {
        if (m_cutter)
            finishStream();
        if (m_commandStreaming)
            finishCommand();
        return m_capture;
    }

private:
    struct Pending
    {
        quint8 reg;
        bool echoed;
    };

    // A byte sent while a command is under way: its 0xF0 and its stop are taken
    // here; any other byte ends the command and is read as usual.
    bool commandByte(quint8 byte)
    {
        if (byte == kStartStream && !m_commandStreaming) {
            m_commandStreaming = true;
            return true;
        }
        if (byte == kStop && m_commandStreaming) {
            finishCommand();
            return true;
        }
        if (m_commandStreaming)
            finishCommand();
        m_command = 0;
        return false;
    }

    void finishCommand()
    {
        const std::optional<QByteArray> frame = firstFrame(m_commandBytes);
        if (frame && m_command == kReadIdentity) {
            m_capture.identity = *frame;
        } else if (frame && m_command == kReadCodes && !frame->isEmpty() &&
                   frame->size() % 2 == 0) {
            StoredCodes codes;
            for (qsizetype i = 0; i + 1 < frame->size(); i += 2)
                codes.append({quint8(frame->at(i)), quint8(frame->at(i + 1))});
            m_capture.codes = codes;
        }
        m_command = 0;
        m_commandStreaming = false;
        m_commandBytes.clear();
    }

    void takeEchoes()
    {
        for (const Pending &p : m_pending) {
            if (p.echoed)
                m_capture.offered.set(p.reg);
        }
    }

    void beginStream()
    {
        takeEchoes();
        QList<quint8> requested;
        RegisterSet echoedBefore;
        for (const Pending &p : m_pending) {
            requested.append(p.reg);
            if (p.echoed)
                echoedBefore.set(p.reg);
        }
        m_cutter.emplace(std::move(requested), echoedBefore);
        m_stopped = false;
    }

    void finishStream()
    {
        std::optional<CapturedStream> stream = m_cutter->finish();
        m_cutter.reset();
        if (!stream || stream->frames.isEmpty())
            return;
        for (quint8 r : stream->registers)
            m_capture.offered.set(r);
        m_capture.streams.append(*stream);
    }

    Capture m_capture;
    std::array<quint8, 3> m_window{};
    int m_windowFill = 0;
    QList<Pending> m_pending;
    bool m_expectRegister = false;
    bool m_awaitingEcho = false;
    bool m_stopped = false;
    std::optional<StreamCutter> m_cutter; // while streaming
    quint8 m_command = 0;                 // a code or identity command under way
    bool m_commandStreaming = false;      // its 0xF0 has gone out
    QByteArray m_commandBytes;            // what the unit sent since
};

bool looksRaw(QByteArrayView contents)
{
    for (char c : contents) {
        const auto b = static_cast<quint8>(c);
        if (b == kFrameSync || (b < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            return true;
    }
    return false;
}

} // namespace

qsizetype Capture::frameCount() const
{
    qsizetype count = 0;
    for (const CapturedStream &s : streams)
        count += s.frames.size();
    return count;
}

namespace {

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
template <typename Take> bool forEachLine(QByteArrayView text, QString *error, Take take)
{
    qint64 lastMs = 0;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        const bool unended = end < 0;
        if (unended)
            end = text.size();
        const QByteArrayView line = text.sliced(start, end - start).trimmed();
        start = end + 1;
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;

        auto bad = [&](const char *why) {
            if (unended)
                return true;
            return fail(error,
                        QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(why)));
        };
        Fields fields(line);
        const std::optional<QByteArrayView> time = fields.next();
        const std::optional<QByteArrayView> arrowed = fields.next();
        if (!time || !arrowed)
            return bad("expected seconds, > or <, then hex bytes");
        const std::optional<qint64> ms = parseSeconds(*time);
        if (!ms)
            return bad("the first field is not a number of seconds");
        const char arrow = arrowed->front();
        if (arrow != '>' && arrow != '<')
            return bad("the second field must be > (sent to the unit) or < (from the unit)");
        const QByteArrayView hex = line.sliced(arrowed->data() + 1 - line.data());
        Fields hexFields(hex);
        bool any = false;
        while (const std::optional<QByteArrayView> field = hexFields.next()) {
            if (!forEachHexByte(*field, [](quint8) {}))
                return bad("not a byte in hex");
            any = true;
        }
        CaptureLine captured;
        // Pieces pasted out of order must not make time run backwards for the replay.
        captured.atMs = std::max(*ms, lastMs);
        lastMs = captured.atMs;
        captured.direction = arrow == '>' ? WireDirection::ToUnit : WireDirection::FromUnit;
        captured.hex = hex;
        if (any)
            take(captured);
    }
    return true;
}

// The bytes of a line, each with its time.
template <typename Take> void forEachByte(const CaptureLine &line, Take take)
{
    qint64 atUs = line.atMs * 1000;
    Fields fields(line.hex);
    while (const std::optional<QByteArrayView> field = fields.next()) {
        forEachHexByte(*field, [&](quint8 b) {
            take(TimedByte{atUs, b});
            atUs += kByteUs;
        });
    }
}

void feed(ConversationReader &reader, WireDirection direction, const TimedByte &b)
{
    if (direction == WireDirection::ToUnit)
        reader.sent(b);
    else
        reader.received(b);
}

} // namespace

CapturedFrames::CapturedFrames(std::initializer_list<CapturedFrame> frames)
{
    for (const CapturedFrame &f : frames)
        append(f.atUs, f.data);
}

void CapturedFrames::append(qint64 atUs, QByteArrayView data)
{
    if (m_atUs.isEmpty())
        m_width = data.size();
    const qsizetype taken = std::min(data.size(), m_width);
    m_data.append(data.first(taken));
    m_data.append(m_width - taken, '\0');
    m_atUs.append(atUs);
}

std::optional<QList<CaptureChunk>> ParseCaptureText(QByteArrayView text, QString *error)
{
    QList<CaptureChunk> chunks;
    const bool read = forEachLine(text, error, [&](const CaptureLine &line) {
        CaptureChunk chunk{line.atMs, line.direction, {}};
        forEachByte(line, [&](const TimedByte &b) { chunk.bytes.append(char(b.value)); });
        chunks.append(chunk);
    });
    if (!read)
        return std::nullopt;
    return chunks;
}

Capture CaptureFromChunks(const QList<CaptureChunk> &chunks)
{
    ConversationReader reader;
    for (const CaptureChunk &chunk : chunks) {
        for (qsizetype i = 0; i < chunk.bytes.size(); ++i)
            feed(reader, chunk.direction,
                 {chunk.atMs * 1000 + i * kByteUs, static_cast<quint8>(chunk.bytes[i])});
    }
    return reader.finish();
}

std::optional<Capture> CaptureFromRawStream(QByteArrayView bytes, QString *error)
{
    StreamCutter cutter(std::nullopt, {});
    for (qsizetype i = 0; i < bytes.size(); ++i)
        cutter.add({i * kByteUs, static_cast<quint8>(bytes[i])});
    std::optional<CapturedStream> stream = cutter.finish();
    if (!stream || stream->frames.isEmpty()) {
        fail(error, QStringLiteral("no stream frames whose registers the answers before them "
                                   "name (FF, a length, then one byte per register)"));
        return std::nullopt;
    }
    Capture capture;
    for (quint8 r : stream->registers)
        capture.offered.set(r);
    capture.streams.append(std::move(*stream));
    return capture;
}

std::optional<Capture> ReadCapture(QByteArrayView contents, QString *error)
{
    if (contents.startsWith("\xEF\xBB\xBF"))
        contents = contents.sliced(3);
    if (looksRaw(contents))
        return CaptureFromRawStream(contents, error);
    ConversationReader reader;
    const bool read = forEachLine(contents, error, [&](const CaptureLine &line) {
        forEachByte(line, [&](const TimedByte &b) { feed(reader, line.direction, b); });
    });
    if (!read)
        return std::nullopt;
    Capture capture = reader.finish();
    if (capture.offered.none() && capture.streams.isEmpty()) {
        fail(error, QStringLiteral("the capture holds no register the unit offered"));
        return std::nullopt;
    }
    return capture;
}

std::optional<Capture> ReadCaptureFile(const QString &path, QString *error)
{
    QString why;
    const std::optional<QByteArray> contents = ReadRegularFile(path, kMaxCaptureBytes, &why);
    std::optional<Capture> capture = contents ? ReadCapture(*contents, &why) : std::nullopt;
    if (!capture)
        fail(error, QStringLiteral("%1: %2").arg(path, why));
    return capture;
}

} // namespace vortana::ecusim
