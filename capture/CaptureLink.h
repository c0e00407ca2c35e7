#pragma once

#include "CaptureFile.h"
#include "ForwardingLink.h"

#include <QPointer>

namespace vortana::capture {

// A channel that records its traffic: every call goes through to the wrapped
// channel unchanged (ForwardingLink), and every byte sent or received is written with its time to a
// capture file shared by all the program's channels (the format is told in
// CaptureFormat.h; the program and vortana-ecusim --replay read it back):
//
//     0.318 > 5A
//     0.345 < A5
//     0.346 > 00
//     0.372 < 00
//
// Bytes the program throws away with a discard (answers it does not look at, a
// backlog) were still said by the unit, so they are read out and recorded before
// they go. Bytes still waiting when the channel closes are not: the capture ends on
// the last byte the program took, so a replay ends on the frame it showed last.
class CaptureLink final : public link::ForwardingLink
{
    Q_OBJECT
public:
    // Takes ownership of inner. A capture that is gone, or failed, records nothing.
    CaptureLink(link::SerialLink *inner, CaptureFile *capture, QObject *parent = nullptr);

    bool open() override;
    void close() override;
    std::optional<int> waitingCount() override;
    bool discard() override;
    bool send(const QByteArray &bytes) override;
    std::optional<QByteArray> read() override;
    bool waitForBytes(int timeoutMs) override;

private:
    void recordWaiting();
    void poll();

    QPointer<CaptureFile> m_capture;
};

} // namespace vortana::capture
