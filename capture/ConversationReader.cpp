#include "ConversationReader.h"

#include "FaultCodes.h"

#include <algorithm>

namespace vortana::capture {

using namespace NISSANRequestReceive;

namespace {
// The data of the first whole frame in what a unit sent (FF, n, n bytes).
std::optional<QByteArray> firstFrame(const QByteArray &bytes)
{
    for (qsizetype i = bytes.indexOf(char(kSyncByte)); i >= 0 && i + 1 < bytes.size();
         i = bytes.indexOf(char(kSyncByte), i + 1)) {
        const qsizetype length = quint8(bytes[i + 1]);
        if (length != kSyncByte && i + 2 + length <= bytes.size())
            return bytes.mid(i + 2, length);
    }
    return std::nullopt;
}
} // namespace

void ConversationReader::sent(const TimedByte &b)
{
    if (m_command != 0 && commandByte(b.value))
        return;
    if (m_cutter) {
        if (!m_stopped) {
            // While streaming the unit listens for the stop byte only.
            m_stopped = b.value == kStopByte;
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
    case kRegisterCommand:
        m_expectRegister = true;
        break;
    case kEndOfRequest:
        if (!m_pending.isEmpty())
            beginStream();
        m_pending.clear();
        break;
    case kStopByte:
        takeEchoes();
        m_pending.clear();
        break;
    case kReadCodesByte:
    case kEraseCodesByte:
    case kReadIdentityByte:
        m_pending.clear();
        m_command = b.value;
        m_commandBytes.clear();
        m_commandStreaming = false;
        break;
    default:
        break;
    }
}

void ConversationReader::receivedOutsideStream(const TimedByte &b)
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
        last != kRegisterCommand && last != kStopByte && last != kEndOfRequest &&
        last != kReadCodesByte && last != kEraseCodesByte && last != kReadIdentityByte)
        m_capture.wakeBytes = m_window;
}

Capture ConversationReader::finish()
{
    if (m_cutter)
        finishStream();
    if (m_commandStreaming)
        finishCommand();
    return m_capture;
}

bool ConversationReader::commandByte(quint8 byte)
{
    if (byte == kEndOfRequest && !m_commandStreaming) {
        m_commandStreaming = true;
        return true;
    }
    if (byte == kStopByte && m_commandStreaming) {
        finishCommand();
        return true;
    }
    if (m_commandStreaming)
        finishCommand();
    m_command = 0;
    return false;
}

void ConversationReader::finishCommand()
{
    const std::optional<QByteArray> frame = firstFrame(m_commandBytes);
    if (frame && m_command == kReadIdentityByte) {
        m_capture.identity = *frame;
    } else if (frame && m_command == kReadCodesByte && IsCodePairsFrame(*frame)) {
        m_capture.codes = CodePairsOf(*frame);
    }
    m_command = 0;
    m_commandStreaming = false;
    m_commandBytes.clear();
}

void ConversationReader::takeEchoes()
{
    for (const Pending &p : m_pending) {
        if (p.echoed)
            m_capture.offered.set(p.reg);
    }
}

void ConversationReader::beginStream()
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

void ConversationReader::finishStream()
{
    std::optional<CapturedStream> stream = m_cutter->finish();
    m_cutter.reset();
    if (!stream || stream->frames.isEmpty())
        return;
    for (quint8 r : stream->registers)
        m_capture.offered.set(r);
    m_capture.streams.append(*stream);
}

} // namespace vortana::capture
