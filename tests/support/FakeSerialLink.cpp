/*
 * Scripted bytes wait in m_arrivals, ordered by time, until deliverDue() moves those that are due
 * into m_waiting, where read() takes them. Nothing runs in the background: the calls that look at
 * the line deliver first, so the clock must move, or a call be made, for bytes to show up. Memory
 * mode bypasses both queues and moves m_streamAt through m_stream instead.
 */
#include "FakeSerialLink.h"

#include <QMetaObject>

#include <algorithm>

namespace vortana::test {

FakeSerialLink::FakeSerialLink(FakeClock *clock, QObject *parent)
    : link::SerialLink(parent), m_clock(clock)
{}

bool FakeSerialLink::setPortNumber(int port)
{
    // The port can change only while closed, and only to 1 through 4; a refused call keeps the old
    // number.
    if (m_open || port < 1 || port > 4)
        return false;
    m_port = port;
    return true;
}

bool FakeSerialLink::open()
{
    if (m_open || !m_openResult || m_vanished)
        return false;
    m_open = true;
    ++m_openCount;
    return true;
}

void FakeSerialLink::close()
{
    m_open = false;
    m_waiting.clear();
    // A notification already queued still runs after this, but finds the port closed and raises
    // nothing.
    m_notificationPending = false;
}

void FakeSerialLink::setReceiveThreshold(int threshold)
{
    m_threshold = threshold;
    scheduleNotification();
}

std::optional<int> FakeSerialLink::waitingCount()
{
    if (!m_open)
        return std::nullopt;
    if (m_memory)
        return static_cast<int>(std::min(streamLeft(), m_maxWaiting));
    deliverDue();
    return static_cast<int>(m_waiting.size());
}

bool FakeSerialLink::discard()
{
    if (!m_open)
        return false;
    if (m_memory) {
        m_streamAt = m_stream.size();
        return true;
    }
    // Bytes whose time has come are delivered first so that they are discarded too; later arrivals
    // stay scheduled.
    deliverDue();
    m_waiting.clear();
    return true;
}

bool FakeSerialLink::send(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    // After failSendsAfter(2) two sends pass and the third fails; a negative count is never used
    // up.
    if (m_sendsLeft == 0)
        return false;
    if (m_sendsLeft > 0)
        --m_sendsLeft;
    m_written += bytes;
    m_sends.append(bytes);
    // Called last, with the chunk already recorded; an answer it feeds for now is waiting before
    // send() returns.
    if (m_responder)
        m_responder(*this, bytes);
    return true;
}

std::optional<QByteArray> FakeSerialLink::read()
{
    if (!m_open)
        return std::nullopt;
    if (m_memory) {
        const qsizetype n = m_readLength == 1 ? std::min<qsizetype>(1, streamLeft()) : streamLeft();
        QByteArray bytes = m_stream.mid(m_streamAt, n);
        m_streamAt += n;
        return bytes;
    }
    deliverDue();
    const qsizetype n =
        m_readLength == 1 ? std::min<qsizetype>(1, m_waiting.size()) : m_waiting.size();
    QByteArray bytes = m_waiting.left(n);
    m_waiting.remove(0, n);
    // Bytes left behind by a one-byte read need a notification of their own.
    scheduleNotification();
    return bytes;
}

bool FakeSerialLink::waitForBytes(int timeoutMs)
{
    if (!m_open)
        return false;
    if (m_memory)
        return streamLeft() > 0;
    deliverDue();
    if (!m_waiting.isEmpty())
        return true;
    // Sleep on the fake clock until the next arrival or the timeout.
    qint64 wake = now() + std::max(0, timeoutMs);
    if (!m_arrivals.empty())
        wake = std::min(wake, m_arrivals.front().atMs);
    // At 100 ms with a timeout of 50 and the next arrival at 120, the clock advances by 20. The
    // advance may run onAdvance, which can feed more, hence the second delivery below.
    if (m_clock && wake > now())
        m_clock->advance(wake - now());
    deliverDue();
    return !m_waiting.isEmpty();
}

void FakeSerialLink::feed(const QByteArray &bytes)
{
    feedAt(now(), bytes);
}

void FakeSerialLink::feedAfter(qint64 delayMs, const QByteArray &bytes)
{
    feedAt(now() + delayMs, bytes);
}

void FakeSerialLink::feedAt(qint64 atMs, const QByteArray &bytes)
{
    if (m_memory) {
        m_stream += bytes;
        return;
    }
    // upper_bound places a chunk behind those with the same time, so equal times keep the order
    // they were fed in.
    const auto pos = std::upper_bound(m_arrivals.begin(), m_arrivals.end(), atMs,
                                      [](qint64 t, const Arrival &a) { return t < a.atMs; });
    m_arrivals.insert(pos, Arrival{atMs, bytes});
    deliverDue();
}

void FakeSerialLink::vanish()
{
    // A second call must not overwrite the remembered open state with false.
    if (m_vanished)
        return;
    m_vanished = true;
    m_openBeforeVanishing = m_open;
    m_open = false;
    m_waiting.clear();
}

void FakeSerialLink::reappear()
{
    if (!m_vanished)
        return;
    m_vanished = false;
    m_open = m_openBeforeVanishing;
    scheduleNotification();
}

void FakeSerialLink::playFromMemory(const QByteArray &bytes, qsizetype maxWaiting)
{
    m_memory = true;
    m_stream = bytes;
    m_streamAt = 0;
    m_maxWaiting = maxWaiting;
    m_readLength = 1;
    m_eventCode = kDataReceived;
    m_open = !m_vanished;
}

void FakeSerialLink::deliverDue()
{
    bool arrived = false;
    while (!m_arrivals.empty() && m_arrivals.front().atMs <= now()) {
        // Bytes that fall due while the port is closed are dropped, not kept for the next open.
        if (m_open)
            m_waiting += m_arrivals.front().bytes;
        m_arrivals.pop_front();
        arrived = true;
    }
    if (arrived)
        scheduleNotification();
}

void FakeSerialLink::scheduleNotification()
{
    // At most one notification is marked pending, however many chunks arrive before the event loop
    // runs it.
    if (m_notificationPending || m_threshold != 1 || !m_open || m_waiting.isEmpty())
        return;
    m_notificationPending = true;
    QMetaObject::invokeMethod(this, &FakeSerialLink::deliverNotification, Qt::QueuedConnection);
}

void FakeSerialLink::notifyNow()
{
    m_eventCode = kDataReceived;
    ++m_delivered;
    emit receiveNotification();
}

void FakeSerialLink::notifyEvent(int code)
{
    m_eventCode = code;
    ++m_delivered;
    emit receiveNotification();
}

void FakeSerialLink::deliverNotification()
{
    // Cleared before the signal, so a read() inside the handler can queue the next notification.
    // The conditions are checked again because the port, the threshold or the waiting bytes may
    // have changed since this was queued.
    m_notificationPending = false;
    deliverDue();
    if (m_threshold != 1 || !m_open || m_waiting.isEmpty())
        return;
    m_eventCode = kDataReceived;
    ++m_delivered;
    emit receiveNotification();
    scheduleNotification();
}

} // namespace vortana::test
