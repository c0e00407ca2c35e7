/*
 * Passes each call on to the wrapped link and notes on the way what was sent, read, thrown away
 * and seen waiting. Calls that talk to the unit ask stopped() first; close() does not, so the port
 * can be closed after an interrupt. m_seenWaiting ties them together: it holds the waiting bytes
 * already noted, so repeated looks count a byte once.
 */
#include "ObservedLink.h"

#include "Clock.h"

namespace vortana::doctor {

ObservedLink::ObservedLink(link::SerialLink *inner, const Clock &clock,
                           std::function<bool()> interrupted, QObject *parent)
    : link::ForwardingLink(inner, parent), m_clock(clock), m_interrupted(std::move(interrupted))
{}

bool ObservedLink::open()
{
    if (stopped())
        return false;
    m_seenWaiting = 0;
    return inner()->open();
}

void ObservedLink::close()
{
    if (inner()->isOpen())
        watch();
    inner()->close();
    m_seenWaiting = 0;
}

void ObservedLink::noteWaiting(int waiting)
{
    // Only growth is new: with 3 noted and 5 waiting, 2 are logged.
    if (waiting > m_seenWaiting) {
        if (m_keepLog)
            m_arrivals.append({m_clock.nowMs(), waiting - m_seenWaiting, m_sendCount});
    }
    m_seenWaiting = waiting;
}

void ObservedLink::watch()
{
    if (const auto waiting = inner()->waitingCount())
        noteWaiting(*waiting);
}

std::optional<int> ObservedLink::waitingCount()
{
    if (stopped())
        return std::nullopt;
    const auto waiting = inner()->waitingCount();
    if (waiting)
        noteWaiting(*waiting);
    return waiting;
}

bool ObservedLink::discard()
{
    if (stopped())
        return false;
    if (const auto waiting = inner()->waitingCount()) {
        noteWaiting(*waiting);
        m_bytesDiscarded += *waiting;
    }
    m_seenWaiting = 0;
    return inner()->discard();
}

bool ObservedLink::send(const QByteArray &bytes)
{
    if (stopped())
        return false;
    // Bytes already waiting must be noted before the count rises, or they would pass for an answer
    // to this send.
    watch();
    ++m_sendCount;
    if (m_keepLog)
        m_sent.append({m_clock.nowMs(), bytes});
    const bool sent = inner()->send(bytes);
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
    auto bytes = inner()->read();
    if (bytes && !bytes->isEmpty()) {
        if (m_keepLog)
            m_reads.append({m_clock.nowMs(), *bytes});
        m_bytesRead += bytes->size();
        m_lastByte = static_cast<quint8>(bytes->back());
        // 5 noted and 3 read leave 2; a read may also return more than was noted, hence the floor
        // at 0.
        m_seenWaiting = qMax(0, m_seenWaiting - int(bytes->size()));
    }
    return bytes;
}

bool ObservedLink::waitForBytes(int timeoutMs)
{
    if (stopped())
        return false;
    const bool waiting = inner()->waitForBytes(timeoutMs);
    if (waiting)
        watch();
    return waiting;
}

} // namespace vortana::doctor
