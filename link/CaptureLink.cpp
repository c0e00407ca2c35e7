/*
 * Wraps another serial channel and writes what passes through it to a capture file. Calls go on to
 * the inner channel and its results come back unchanged; without a capture file the wrapper only
 * forwards. Polling and waiting also poll the capture, so a line under way can fall due while no
 * bytes come.
 */
#include "CaptureLink.h"

namespace vortana {

CaptureLink::CaptureLink(SerialLink *inner, CaptureFile *capture, QObject *parent)
    : SerialLink(parent), m_inner(inner), m_capture(capture)
{
    m_inner->setParent(this);
    // Handlers read through this channel, so the notification must reach them here.
    connect(m_inner, &SerialLink::receiveNotification, this, &SerialLink::receiveNotification);
}

void CaptureLink::poll()
{
    if (m_capture)
        m_capture->poll();
}

bool CaptureLink::open()
{
    const bool opened = m_inner->open();
    if (m_capture) {
        m_capture->note(opened ? QStringLiteral("port %1 opened").arg(m_inner->portNumber())
                               : QStringLiteral("port %1 did not open").arg(m_inner->portNumber()));
    }
    return opened;
}

void CaptureLink::close()
{
    // Asked before closing, as the answer is lost afterwards; closing a port that was not open
    // leaves no note.
    const bool wasOpen = m_inner->isOpen();
    m_inner->close();
    if (wasOpen && m_capture)
        m_capture->note(QStringLiteral("port %1 closed").arg(m_inner->portNumber()));
}

std::optional<int> CaptureLink::waitingCount()
{
    poll();
    return m_inner->waitingCount();
}

void CaptureLink::recordWaiting()
{
    if (!m_capture || !m_inner->isOpen())
        return;
    // The read length is 0 for this one read and then put back, so a caller reading one byte at a
    // time goes on doing so.
    const int length = m_inner->readLength();
    m_inner->setReadLength(0);
    const std::optional<QByteArray> bytes = m_inner->read();
    m_inner->setReadLength(length);
    if (bytes && !bytes->isEmpty())
        m_capture->record(CaptureFile::Direction::FromUnit, *bytes);
}

bool CaptureLink::discard()
{
    // The bytes about to be dropped are read into the capture first, or it would lack them.
    recordWaiting();
    return m_inner->discard();
}

bool CaptureLink::send(const QByteArray &bytes)
{
    const bool sent = m_inner->send(bytes);
    if (m_capture) {
        if (sent)
            m_capture->record(CaptureFile::Direction::ToUnit, bytes);
        else
            m_capture->note(QStringLiteral("send failed: %1")
                                .arg(QString::fromLatin1(bytes.toHex(' ').toUpper())));
    }
    return sent;
}

std::optional<QByteArray> CaptureLink::read()
{
    std::optional<QByteArray> bytes = m_inner->read();
    if (m_capture) {
        if (bytes && !bytes->isEmpty())
            m_capture->record(CaptureFile::Direction::FromUnit, *bytes);
        else
            m_capture->poll();
    }
    return bytes;
}

bool CaptureLink::waitForBytes(int timeoutMs)
{
    poll();
    const bool waiting = m_inner->waitForBytes(timeoutMs);
    poll(); // the wait may have been long: the line under way may be due now
    return waiting;
}

} // namespace vortana
