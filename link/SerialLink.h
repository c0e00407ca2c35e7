#pragma once

#include "PortProblem.h"

#include <QByteArray>
#include <QObject>

#include <optional>

namespace vortana::link {

// A serial channel to the engine control unit, 9600 baud 8N1. Every operation
// can fail; the channel never shows a failure itself, callers check results.
class SerialLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDataReceived = 2; // event code of a receive notification

    explicit SerialLink(QObject *parent = nullptr) : QObject(parent) {}

    // 1 to 4; refused (false) while the channel is open or out of range.
    virtual bool setPortNumber(int port) = 0;
    virtual int portNumber() const = 0;

    // Fails when the port is missing or in use.
    virtual bool open() = 0;
    // Why the latest open() failed, as found right after it; nullopt after an
    // open that worked, before any open, or from a channel that cannot tell.
    virtual std::optional<PortProblem> openProblem() const { return std::nullopt; }
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // 0: a read takes every waiting byte; 1: a read takes one byte.
    virtual void setReadLength(int length) = 0;
    virtual int readLength() const = 0;

    // 0: no receive notifications; 1: one whenever at least one byte waits.
    virtual void setReceiveThreshold(int threshold) = 0;
    virtual int receiveThreshold() const = 0;

    // Bytes received and not yet read; nullopt when the channel is not open.
    virtual std::optional<int> waitingCount() = 0;
    // Drops every waiting byte (the waiting count set to 0).
    virtual bool discard() = 0;

    // Sends the bytes in order; false when they could not be handed on.
    virtual bool send(const QByteArray &bytes) = 0;
    bool sendByte(quint8 byte) { return send(QByteArray(1, static_cast<char>(byte))); }

    // The waiting bytes, as many as the read length allows; empty when none
    // wait, nullopt when the channel is not open.
    virtual std::optional<QByteArray> read() = 0;

    // The kind of the latest notification: kDataReceived, or a line event.
    virtual int eventCode() const = 0;

    // Blocks in the operating system until a byte waits or timeoutMs passed,
    // without running window events. True when a byte waits.
    virtual bool waitForBytes(int timeoutMs) = 0;

    // How many bytes must arrive before anything the receiver does with them
    // can show. A channel may then let the driver gather that many before it
    // wakes the event loop, so a streamed frame costs one wake-up rather than
    // one per byte; every byte still gets its notification, in order, and a
    // line that goes quiet early hands over what it brought within a short
    // while. 1, the default, raises notifications as bytes come.
    virtual void setBytesWanted(int count) { Q_UNUSED(count); }

signals:
    // Delivered through the event loop, one at a time, raised again while
    // bytes wait and the threshold is 1, so a backlog drains one read at a time.
    void receiveNotification();
};

} // namespace vortana::link
