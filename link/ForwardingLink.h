#pragma once

#include "SerialLink.h"

namespace vortana::link {

// A channel that wraps another and hands every call on to it unchanged, its
// receive notifications included. A wrapper (a capture, an observer) derives from
// it and overrides only what it adds to; a call it does not override still
// reaches the wrapped channel, so a new call of SerialLink must be forwarded here
// once and no wrapper can drop it.
class ForwardingLink : public SerialLink
{
    Q_OBJECT
public:
    // Takes ownership of inner.
    explicit ForwardingLink(SerialLink *inner, QObject *parent = nullptr);

    SerialLink *inner() const { return m_inner; }

    bool setPortNumber(int port) override { return m_inner->setPortNumber(port); }
    int portNumber() const override { return m_inner->portNumber(); }
    bool open() override { return m_inner->open(); }
    std::optional<PortProblem> openProblem() const override { return m_inner->openProblem(); }
    void close() override { m_inner->close(); }
    bool isOpen() const override { return m_inner->isOpen(); }
    void setReadLength(int length) override { m_inner->setReadLength(length); }
    int readLength() const override { return m_inner->readLength(); }
    void setReceiveThreshold(int threshold) override { m_inner->setReceiveThreshold(threshold); }
    int receiveThreshold() const override { return m_inner->receiveThreshold(); }
    std::optional<int> waitingCount() override { return m_inner->waitingCount(); }
    bool discard() override { return m_inner->discard(); }
    bool send(const QByteArray &bytes) override { return m_inner->send(bytes); }
    std::optional<QByteArray> read() override { return m_inner->read(); }
    int eventCode() const override { return m_inner->eventCode(); }
    bool waitForBytes(int timeoutMs) override { return m_inner->waitForBytes(timeoutMs); }
    void setBytesWanted(int count) override { m_inner->setBytesWanted(count); }

private:
    SerialLink *m_inner;
};

} // namespace vortana::link
