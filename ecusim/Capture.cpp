#include "Capture.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace vortana::ecusim {

namespace {

constexpr quint8 kReadRegister = 0x5A;
constexpr quint8 kCommandAck = 0xA5;
constexpr quint8 kStartStream = 0xF0;
constexpr quint8 kStop = 0x30;
constexpr quint8 kFrameSync = 0xFF;
// Bytes of one run arrived one after the other at the line rate, 960 a second.
constexpr qint64 kByteUs = 1'000'000 / 960;
// Larger files are not captures of a drive; refusing them keeps a mistaken path from
// eating the machine's memory.
constexpr qint64 kMaxCaptureBytes = 512LL * 1024 * 1024;

struct TimedByte
{
    qint64 atUs;
    quint8 value;
};

// The unit's side of one stream: its bytes and when each came, kept apart so an
// hour of stream costs nine bytes of memory a byte.
struct StreamBytes
{
    QByteArray values;
    QList<qint64> atUs;

    void append(const TimedByte &b)
    {
        values.append(static_cast<char>(b.value));
        atUs.append(b.atUs);
    }
    void clear()
    {
        values.clear();
        atUs.clear();
    }
    qsizetype size() const { return values.size(); }
    quint8 at(qsizetype i) const { return static_cast<quint8>(values[i]); }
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

// Hex pairs, run together or not ("FF", "ff13").
bool appendHex(QByteArrayView token, QByteArray &out)
{
    if (token.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < token.size(); i += 2) {
        const int high = hexDigit(token[i]);
        const int low = hexDigit(token[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.append(static_cast<char>(high * 16 + low));
    }
    return true;
}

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
    if (dots > 1 || token == ".")
        return std::nullopt;
    bool ok = false;
    const double seconds = token.toByteArray().toDouble(&ok);
    // A year of seconds is far more than any drive; beyond it the text is not a time.
    if (!ok || !std::isfinite(seconds) || seconds > 366.0 * 24 * 3600)
        return std::nullopt;
    return std::llround(seconds * 1000.0);
}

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
    const QList<quint8> &echoes() const { return paired() ? m_paired : m_bare; }
    bool echoed(quint8 r) const { return paired() ? m_pairedSet.test(r) : m_bareSet.test(r); }

private:
    bool paired() const { return m_pairsHold && !m_paired.isEmpty(); }

    QList<quint8> m_paired;
    QList<quint8> m_bare;
    RegisterSet m_pairedSet;
    RegisterSet m_bareSet;
    bool m_afterAck = false;
    bool m_pairsHold = true;
};

// Cuts the unit's side of one stream into frames. The first frame is the first sync
// byte whose length byte fits a layout: the registers requested, or those of them
// the unit echoed (a unit leaves out what it does not offer). Without a known
// request (a raw capture) the echoes are the layout.
std::optional<CapturedStream> cutStream(const StreamBytes &bytes,
                                        const std::optional<QList<quint8>> &requested,
                                        const RegisterSet &echoedBefore)
{
    EchoReader echoes;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (bytes.at(i) != kFrameSync) {
            echoes.add(bytes.at(i));
            continue;
        }
        const int length = bytes.at(i + 1);
        QList<quint8> layout;
        if (requested) {
            auto answered = [&](quint8 r) { return echoedBefore.test(r) || echoes.echoed(r); };
            if (length == requested->size()) {
                layout = *requested;
            } else if (length > 0 &&
                       length == std::count_if(requested->begin(), requested->end(), answered)) {
                for (quint8 r : *requested) {
                    if (answered(r))
                        layout.append(r);
                }
            }
        } else if (length == echoes.echoes().size()) {
            layout = echoes.echoes();
        }
        if (layout.isEmpty() || i + 2 + length > n) {
            echoes.add(bytes.at(i));
            continue;
        }

        CapturedStream stream;
        stream.registers = layout;
        qsizetype at = i;
        while (at + 1 < n) {
            if (bytes.at(at) == kFrameSync && bytes.at(at + 1) == length) {
                if (at + 2 + length > n)
                    break; // the capture ended in the middle of a frame
                stream.frames.append({bytes.atUs[at], bytes.values.mid(at + 2, length)});
                at += 2 + length;
            } else {
                ++at;
            }
        }
        return stream;
    }
    return std::nullopt;
}

// Follows a conversation the way the unit heard it, for the registers it offered,
// its wake-up and its streams.
class ConversationReader
{
public:
    void sent(const TimedByte &b)
    {
        if (m_streaming) {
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
            m_pending.append({b.value, false});
            m_awaitingEcho = true;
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
        default:
            break;
        }
    }

    void received(const TimedByte &b)
    {
        if (m_streaming) {
            m_streamBytes.append(b);
            return;
        }
        // Only the last byte of an answer decides, as the program reads it.
        if (m_awaitingEcho)
            m_pending.last().echoed = b.value == m_pending.last().reg;
        // The wake-up is answered by the complement of its last byte; so are the
        // commands, which are therefore not taken for a wake-up.
        const quint8 last = m_window[2];
        if (!m_capture.wakeBytes && m_windowFill == 3 && b.value == 0xFF - last &&
            last != kReadRegister && last != kStop && last != kStartStream)
            m_capture.wakeBytes = m_window;
    }

    Capture finish()
    {
        if (m_streaming)
            finishStream();
        return m_capture;
    }

private:
    struct Pending
    {
        quint8 reg;
        bool echoed;
    };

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
        m_requested.clear();
        m_echoedBefore.reset();
        for (const Pending &p : m_pending) {
            m_requested.append(p.reg);
            if (p.echoed)
                m_echoedBefore.set(p.reg);
        }
        m_streamBytes.clear();
        m_streaming = true;
        m_stopped = false;
    }

    void finishStream()
    {
        m_streaming = false;
        std::optional<CapturedStream> stream =
            cutStream(m_streamBytes, m_requested, m_echoedBefore);
        m_streamBytes.clear();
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
    bool m_streaming = false;
    bool m_stopped = false;
    QList<quint8> m_requested;
    RegisterSet m_echoedBefore;
    StreamBytes m_streamBytes;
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

// Reads a text capture line by line, handing each line with bytes to take, so a
// long capture is never held twice in memory.
template <typename Take> bool forEachLine(QByteArrayView text, QString *error, Take take)
{
    qint64 lastMs = 0;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.sliced(start, end - start).toByteArray().trimmed();
        start = end + 1;
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;

        auto bad = [&](const char *why) {
            return fail(error,
                        QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(why)));
        };
        const QList<QByteArray> tokens = line.simplified().split(' ');
        if (tokens.size() < 2)
            return bad("expected seconds, > or <, then hex bytes");
        const std::optional<qint64> ms = parseSeconds(tokens[0]);
        if (!ms)
            return bad("the first field is not a number of seconds");
        CaptureChunk chunk;
        // Pieces pasted out of order must not make time run backwards for the replay.
        chunk.atMs = std::max(*ms, lastMs);
        lastMs = chunk.atMs;
        const char arrow = tokens[1].at(0);
        if (arrow != '>' && arrow != '<')
            return bad("the second field must be > (sent to the unit) or < (from the unit)");
        chunk.direction = arrow == '>' ? WireDirection::ToUnit : WireDirection::FromUnit;
        if (!appendHex(QByteArrayView(tokens[1]).sliced(1), chunk.bytes))
            return bad("not a byte in hex");
        for (qsizetype i = 2; i < tokens.size(); ++i) {
            if (!appendHex(tokens[i], chunk.bytes))
                return bad("not a byte in hex");
        }
        if (!chunk.bytes.isEmpty())
            take(chunk);
    }
    return true;
}

void feed(ConversationReader &reader, const CaptureChunk &chunk)
{
    for (qsizetype i = 0; i < chunk.bytes.size(); ++i) {
        const TimedByte b{chunk.atMs * 1000 + i * kByteUs, static_cast<quint8>(chunk.bytes[i])};
        if (chunk.direction == WireDirection::ToUnit)
            reader.sent(b);
        else
            reader.received(b);
    }
}

} // namespace

std::optional<QList<CaptureChunk>> parseCaptureText(QByteArrayView text, QString *error)
{
    QList<CaptureChunk> chunks;
    if (!forEachLine(text, error, [&](const CaptureChunk &chunk) { chunks.append(chunk); }))
        return std::nullopt;
    return chunks;
}

Capture captureFromChunks(const QList<CaptureChunk> &chunks)
{
    ConversationReader reader;
    for (const CaptureChunk &chunk : chunks)
        feed(reader, chunk);
    return reader.finish();
}

std::optional<Capture> captureFromRawStream(QByteArrayView bytes, QString *error)
{
    StreamBytes timed;
    timed.values = bytes.toByteArray();
    timed.atUs.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        timed.atUs.append(i * kByteUs);
    const std::optional<CapturedStream> stream = cutStream(timed, std::nullopt, {});
    if (!stream || stream->frames.isEmpty()) {
        fail(error, QStringLiteral("no stream frames whose registers the answers before them "
                                   "name (FF, a length, then one byte per register)"));
        return std::nullopt;
    }
    Capture capture;
    for (quint8 r : stream->registers)
        capture.offered.set(r);
    capture.streams.append(*stream);
    return capture;
}

std::optional<Capture> readCapture(QByteArrayView contents, QString *error)
{
    if (contents.startsWith("\xEF\xBB\xBF"))
        contents = contents.sliced(3);
    if (looksRaw(contents))
        return captureFromRawStream(contents, error);
    ConversationReader reader;
    if (!forEachLine(contents, error, [&](const CaptureChunk &chunk) { feed(reader, chunk); }))
        return std::nullopt;
    Capture capture = reader.finish();
    if (capture.offered.none() && capture.streams.isEmpty()) {
        fail(error, QStringLiteral("the capture holds no register the unit offered"));
        return std::nullopt;
    }
    return capture;
}

std::optional<Capture> readCaptureFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (file.size() > kMaxCaptureBytes) {
        fail(error, QStringLiteral("%1: too large for a capture").arg(path));
        return std::nullopt;
    }
    const QByteArray contents = file.readAll();
    QString why;
    std::optional<Capture> capture = readCapture(contents, &why);
    if (!capture)
        fail(error, QStringLiteral("%1: %2").arg(path, why));
    return capture;
}

} // namespace vortana::ecusim
