#include "ObservedLink.h"

#include "Clock.h"

namespace vortana::doctor {

ObservedLink::ObservedLink(SerialLink *inner, const Clock &clock, std::function<bool()> interrupted,
                           QObject *parent)
    : SerialLink(parent), m_inner(inner), m_clock(clock), m_interrupted(std::move(interrupted))
{
    m_inner->setParent(this);
    connect(m_inner, &SerialLink::receiveNotification, this, &SerialLink::receiveNotification);
}

bool ObservedLink::open()
{
    if (stopped())
        return false;
    m_seenWaiting = 0;
    return m_inner->open();
}

void ObservedLink::close()
{
    if (m_inner->isOpen())
        watch();
    m_inner->close();
    m_seenWaiting = 0;
    if (onClose)
        onClose();
}

void ObservedLink::noteWaiting(int waiting)
{
    if (waiting > m_seenWaiting) {
        if (m_keepLog)
            m_arrivals.append({m_clock.nowMs(), waiting - m_seenWaiting, m_sendCount});
    }
    m_seenWaiting = waiting;
}

void ObservedLink::watch()
{
    if (const auto waiting = m_inner->waitingCount())
        noteWaiting(*waiting);
}

std::optional<int> ObservedLink::waitingCount()
{
    if (stopped())
        return std::nullopt;
    const auto waiting = m_inner->waitingCount();
    if (waiting)
        noteWaiting(*waiting);
    return waiting;
}

bool ObservedLink::discard()
{
    if (stopped())
        return false;
    if (const auto waiting = m_inner->waitingCount()) {
        noteWaiting(*waiting);
        m_bytesDiscarded += *waiting;
    }
    m_seenWaiting = 0;
    return m_inner->discard();
}

bool ObservedLink::send(const QByteArray &bytes)
{
    if (stopped())
        return false;
    watch();
    ++m_sendCount;
    if (m_keepLog)
        m_sent.append({m_clock.nowMs(), bytes});
    const bool sent = m_inner->send(bytes);
    if (sent && !bytes.isEmpty())
        m_lastSent = static_cast<quint8>(bytes.back());
    return sent;
}

std::optional<QByteArray> ObservedLink::read()
{
    if (stopped())
        return std::nullopt;
    // While the stream runs the channel is read as the screens read it, with
    // no extra look at the driver in between.
    if (m_keepLog)
        watch();
    auto bytes = m_inner->read();
    if (bytes && !bytes->isEmpty()) {
        if (m_keepLog)
            m_reads.append({m_clock.nowMs(), *bytes});
        m_bytesRead += bytes->size();
        m_lastByte = static_cast<quint8>(bytes->back());
        m_seenWaiting = qMax(0, m_seenWaiting - int(bytes->size()));
    }
    return bytes;
}

bool ObservedLink::waitForBytes(int timeoutMs)
{
    if (stopped())
        return false;
    const bool waiting = m_inner->waitForBytes(timeoutMs);
    if (waiting)
        watch();
    return waiting;
}

} // namespace vortana::doctor
