/*
 * Wraps a channel so that its traffic lands in the capture file while callers see the inner
 * channel's own results. Each call goes to the inner channel first where the outcome decides what
 * is written: bytes for a success, a note for an open, close or failed send. The capture pointer
 * is tested before each use, since the file may go away while the channel lives on.
 */
#include "CaptureLink.h"

namespace vortana::capture {

CaptureLink::CaptureLink(link::SerialLink *inner, CaptureFile *capture, QObject *parent)
    : link::ForwardingLink(inner, parent), m_capture(capture)
{}

void CaptureLink::poll()
{
    if (m_capture)
        m_capture->poll();
}

bool CaptureLink::open()
{
    const bool opened = inner()->open();
    if (m_capture) {
        m_capture->note(opened ? QStringLiteral("port %1 opened").arg(inner()->portNumber())
                               : QStringLiteral("port %1 did not open").arg(inner()->portNumber()));
    }
    return opened;
}

void CaptureLink::close()
{
    // Asked before closing, so closing a channel that was not open leaves no note.
    const bool wasOpen = inner()->isOpen();
    inner()->close();
    if (wasOpen && m_capture)
        m_capture->note(QStringLiteral("port %1 closed").arg(inner()->portNumber()));
}

std::optional<int> CaptureLink::waitingCount()
{
    poll();
    return inner()->waitingCount();
}

void CaptureLink::recordWaiting()
{
    if (!m_capture || !inner()->isOpen())
        return;
    const int length = inner()->readLength();
    // The length is changed for this one read and put back below, so the caller's setting
    // survives.
    inner()->setReadLength(0);
    const std::optional<QByteArray> bytes = inner()->read();
    inner()->setReadLength(length);
    if (bytes && !bytes->isEmpty())
        m_capture->record(WireDirection::FromUnit, *bytes);
}

bool CaptureLink::discard()
{
    // Must come before the inner discard, after which the bytes are gone.
    recordWaiting();
    return inner()->discard();
}

bool CaptureLink::send(const QByteArray &bytes)
{
    const bool sent = inner()->send(bytes);
    if (m_capture) {
        if (sent)
            m_capture->record(WireDirection::ToUnit, bytes);
        else
            m_capture->note(QStringLiteral("send failed: %1")
                                .arg(QString::fromLatin1(bytes.toHex(' ').toUpper())));
    }
    return sent;
}

std::optional<QByteArray> CaptureLink::read()
{
    std::optional<QByteArray> bytes = inner()->read();
    if (m_capture) {
        if (bytes && !bytes->isEmpty())
            m_capture->record(WireDirection::FromUnit, *bytes);
        else
            m_capture->poll();
    }
    return bytes;
}

bool CaptureLink::waitForBytes(int timeoutMs)
{
    poll();
    const bool waiting = inner()->waitForBytes(timeoutMs);
    poll(); // the wait may have been long: the line under way may be due now
    return waiting;
}

} // namespace vortana::capture
