#include "EcuModel.h"

namespace vortana::ecusim {

namespace {

// The wire clock counts in 1/960000 s, so one millisecond and one byte time at
// 960 bytes per second are both whole numbers of ticks.
constexpr qint64 kTicksPerMs = 960;
constexpr qint64 kTicksPerByte = 1000;

qint64 ticksOf(qint64 ms)
{
    return ms * kTicksPerMs;
}

qint64 ticksOfUs(qint64 us)
{
    return us * kTicksPerMs / 1000;
}

qint64 msCeil(qint64 ticks)
{
    return (ticks + kTicksPerMs - 1) / kTicksPerMs;
}

} // namespace

EcuModel::EcuModel(const EcuOptions &options)
    : m_options(options), m_engine(options.seed, options.ambientC), m_codes(options.codes),
      m_random(options.seed ^ 0xA5A5A5A5DEADBEEFULL)
{}

EcuModel::EcuModel(const EcuOptions &options, std::unique_ptr<FrameSource> frames)
    : EcuModel(options)
{
    m_frames = std::move(frames);
}

void EcuModel::receive(quint8 byte, qint64 nowMs)
{
    const qint64 now = std::max(ticksOf(nowMs), m_lastTicks);
    catchUp(now);
    handle(byte, now);
}

void EcuModel::receive(QByteArrayView bytes, qint64 nowMs)
{
    for (char c : bytes)
        receive(static_cast<quint8>(c), nowMs);
}

QList<WireByte> EcuModel::takeDueTimed(qint64 nowMs)
{
    const qint64 now = std::max(ticksOf(nowMs), m_lastTicks);
    catchUp(now);
    QList<WireByte> due;
    while (!m_queue.empty() && m_queue.front().ticks <= now) {
        due.append({m_queue.front().value, m_queue.front().ticks * 1000 / kTicksPerMs});
        m_queue.pop_front();
    }
    return due;
}

QByteArray EcuModel::takeDue(qint64 nowMs)
{
    QByteArray bytes;
    for (const WireByte &b : takeDueTimed(nowMs))
        bytes.append(static_cast<char>(b.value));
    return bytes;
}

std::optional<qint64> EcuModel::nextDueMs() const
{
    if (!m_queue.empty())
        return msCeil(m_queue.front().ticks);
    if (m_streaming && m_frameDue)
        return msCeil(m_nextFrameTicks);
    return std::nullopt;
}

void EcuModel::catchUp(qint64 nowTicks)
{
    m_lastTicks = nowTicks;
    // A frame is sent whole once begun, so every frame that has started by now is queued.
    while (m_streaming && m_frameDue && m_nextFrameTicks <= nowTicks)
        emitFrame();
}

qint64 EcuModel::answerStart(qint64 nowTicks) const
{
    qint64 delayMs = m_options.replyLatencyMs;
    if (m_options.fault == Fault::Late)
        delayMs += m_options.lateDelayMs;
    return std::max(m_lineFreeTicks, nowTicks + ticksOf(std::max<qint64>(delayMs, 0)));
}

void EcuModel::answer(std::initializer_list<quint8> bytes, qint64 nowTicks)
{
    qint64 at = answerStart(nowTicks);
    for (quint8 b : bytes) {
        m_queue.push_back({at, b});
        at += kTicksPerByte;
    }
    m_lineFreeTicks = at;
}

// The last three bytes heard, to spot the wake-up wherever it falls.
bool EcuModel::hearWakeUp(quint8 byte)
{
    if (m_windowFill < 3) {
        m_window[m_windowFill++] = byte;
    } else {
        m_window[0] = m_window[1];
        m_window[1] = m_window[2];
        m_window[2] = byte;
    }
    return m_windowFill == 3 && m_window == m_options.wakeBytes;
}

// A byte heard awake, not streaming, between requests.
void EcuModel::command(quint8 byte, qint64 nowTicks)
{
    switch (byte) {
    case kReadRegister:
        m_command = 0;
        m_expectRegister = true;
        answer({static_cast<quint8>(~byte)}, nowTicks);
        break;
    case kStop:
        m_pending.clear();
        m_command = 0;
        answer({static_cast<quint8>(~byte)}, nowTicks);
        break;
    case kReadCodes:
    case kEraseCodes:
    case kReadIdentity:
        if (!m_options.offersCodes || (byte == kReadIdentity && m_options.identity.isEmpty()))
            break;
        // A command stands on its own: a half-built register request is dropped.
        m_pending.clear();
        m_command = byte;
        answer({static_cast<quint8>(~byte)}, nowTicks);
        break;
    case kStartStream:
        if (m_command != 0 || !m_pending.isEmpty())
            startStream(nowTicks);
        break;
    default:
        break; // not a command this unit knows: no answer
    }
}

void EcuModel::handle(quint8 byte, qint64 nowTicks)
{
    if (m_dead || m_options.fault == Fault::Silent)
        return;
    // With the ignition off the unit has no power: whatever arrives is lost,
    // so a wake-up must come whole after the ignition is on.
    if (nowTicks < ticksOf(qint64(m_options.silentForSeconds) * 1000))
        return;

    const bool wakeUp = hearWakeUp(byte);

    if (!m_awake) {
        if (!wakeUp)
            return;
        if (m_options.fault == Fault::WrongWakeReply) {
            answer({static_cast<quint8>(wakeReply() ^ 0x80)}, nowTicks);
            return;
        }
        m_awake = true;
        m_expectRegister = false;
        m_pending.clear();
        answer({wakeReply()}, nowTicks);
        return;
    }

    if (m_streaming) {
        // While streaming the unit only listens for the stop byte.
        if (byte == kStop)
            stopStream(nowTicks);
        return;
    }

    if (m_expectRegister) {
        m_expectRegister = false;
        // The frame's length byte caps a request at 255 registers.
        if (m_options.offered.test(byte) && m_pending.size() < 255) {
            m_pending.append(byte);
            answer({byte}, nowTicks);
        } else {
            answer({kNotOffered}, nowTicks);
        }
        return;
    }

    if (wakeUp) {
        // Woken again while awake: same answer, and any half-built request is dropped.
        m_pending.clear();
        answer({wakeReply()}, nowTicks);
        return;
    }

    command(byte, nowTicks);
}

void EcuModel::startStream(qint64 nowTicks)
{
    m_commandStream = m_command != 0;
    if (m_command == kEraseCodes && m_options.fault != Fault::KeepsCodes)
        m_codes = NoFaultsStored();
    m_streamRegisters = m_pending;
    m_pending.clear();
    m_streaming = true;
    m_flooded = false;
    m_framesInStream = 0;
    m_nextFrameTicks = answerStart(nowTicks);
    m_paceTicks = m_nextFrameTicks;
    if (m_commandStream) {
        // After an erase the unit sends nothing worth framing until the stop.
        m_frameDue = m_command != kEraseCodes;
        return;
    }
    if (m_frames)
        m_frames->beginStream(m_streamRegisters);
    m_frameDue = !m_frames || m_frames->gapBeforeNextUs().has_value();
}

void EcuModel::stopStream(qint64 nowTicks)
{
    // The frame under way was queued whole by catchUp(); the answer follows it.
    m_streaming = false;
    m_commandStream = false;
    m_command = 0;
    answer({static_cast<quint8>(~kStop)}, nowTicks);
}

QByteArray EcuModel::commandFrame() const
{
    QByteArray data;
    if (m_command == kReadIdentity) {
        data = m_options.identity;
    } else {
        for (const StoredCode &stored : m_codes) {
            data.append(static_cast<char>(stored.code));
            data.append(static_cast<char>(stored.starts));
        }
    }
    data = data.left(255);
    return QByteArray(1, static_cast<char>(kFrameSync)) + static_cast<char>(data.size()) + data;
}

QByteArray EcuModel::frame()
{
    if (m_commandStream && m_command == kReadCodes && m_options.fault == Fault::NoisyCodes) {
        // A line that picks up noise: anything, frames' sync bytes and lengths among it.
        QByteArray noise;
        for (int i = 1 + int(randomByte() % 48); i > 0; --i)
            noise.append(static_cast<char>(randomByte()));
        return noise;
    }
    if (m_commandStream)
        return commandFrame();
    QByteArray bytes;
    bytes.append(static_cast<char>(kFrameSync));
    bytes.append(static_cast<char>(m_streamRegisters.size()));
    if (m_frames) {
        const QByteArray data = m_frames->takeFrame(m_streamRegisters);
        // A source that gives too few bytes must still leave a whole frame on the wire.
        for (qsizetype i = 0; i < m_streamRegisters.size(); ++i)
            bytes.append(i < data.size() ? data[i] : '\0');
    } else {
        m_engine.advanceTo(m_nextFrameTicks / kTicksPerMs);
        for (quint8 r : m_streamRegisters)
            bytes.append(static_cast<char>(m_engine.registerByte(r)));
    }
    followCourses(bytes);
    return bytes;
}

quint8 EcuModel::randomByte()
{
    m_random = m_random * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<quint8>(m_random >> 33);
}

void EcuModel::followCourses(QByteArray &frame) const
{
    const qint64 ms = m_nextFrameTicks / kTicksPerMs;
    for (const Course &course : m_options.courses) {
        for (qsizetype i = 0; i < m_streamRegisters.size(); ++i) {
            if (const std::optional<quint8> byte = course.byteAt(m_streamRegisters[i], ms))
                frame[2 + i] = static_cast<char>(*byte);
        }
    }
}

quint8 EcuModel::randomGarbage()
{
    m_random = m_random * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<quint8>((m_random >> 33) % 0xFF); // never the sync byte
}

void EcuModel::emitFrame()
{
    qint64 at = std::max(m_lineFreeTicks, m_nextFrameTicks);
    m_nextFrameTicks = at;
    QByteArray bytes = frame();

    if (m_options.fault == Fault::Flood && !m_flooded &&
        m_framesInStream >= m_options.floodAfterFrames) {
        // A backlog let go at once: whole frames, all landing at the same moment.
        m_flooded = true;
        for (qsizetype sent = 0; sent < m_options.floodBytes; sent += bytes.size()) {
            for (char c : bytes)
                m_queue.push_back({at, static_cast<quint8>(c)});
        }
    }
    ++m_framesInStream;

    const int every = std::max(1, m_options.badFrameEvery);
    const bool spoilt = m_framesInStream % every == 0;
    if (spoilt && m_options.fault == Fault::WrongLength)
        bytes[1] = static_cast<char>(quint8(bytes[1]) + 1);
    if (spoilt && m_options.fault == Fault::Garbage) {
        for (int i = 0; i < m_options.garbageBytes; ++i)
            bytes.append(static_cast<char>(randomGarbage()));
    }

    for (char c : bytes) {
        m_queue.push_back({at, static_cast<quint8>(c)});
        at += kTicksPerByte;
    }
    m_lineFreeTicks = at;
    m_nextFrameTicks = at;
    if (m_frames && !m_commandStream) {
        const std::optional<qint64> gap = m_frames->gapBeforeNextUs();
        m_frameDue = gap.has_value();
        // The pace runs on its own clock: a frame the line held back does not push
        // back every frame after it, which catch up at the line rate instead.
        if (gap) {
            m_paceTicks += ticksOfUs(std::max<qint64>(*gap, 0));
            m_nextFrameTicks = std::max(at, m_paceTicks);
        }
    }

    // The line drops in the data stream. The fault code answers repeat until the stop
    // byte, as many as the program takes to send it; counting them would make the drop
    // come in the codes or in the stream depending on how busy the program's machine is.
    if (m_options.fault == Fault::HangUp && !m_commandStream &&
        m_framesInStream >= m_options.hangUpAfterFrames) {
        m_streaming = false;
        m_awake = false;
        m_dead = true;
    }
}

} // namespace vortana::ecusim
