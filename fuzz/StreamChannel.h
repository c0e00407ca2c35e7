/*
 * Plays a serial line from a byte array held in memory, with public fields that a caller can
 * change between calls to alter the line's state. Reading, discarding, counting and waiting share
 * one cursor into that array, so a byte taken by one is gone for the others.
 */
#pragma once

#include "SerialLink.h"

#include <algorithm>

namespace vortana::fuzz {

// A stream channel fed from memory whose line can raise other events or
// vanish, as a pulled cable does; a read takes one byte as on the data menu.
class StreamChannel final : public SerialLink
{
public:
    QByteArray bytes;
    qsizetype at = 0;
    int threshold = 0;
    int readLen = 1;
    int event = kDataReceived;
    bool present = true;
    qsizetype maxWaiting = 8;
    int sent = 0;

    bool setPortNumber(int) override { return !present; }
    int portNumber() const override { return 1; }
    bool open() override { return present; }
    void close() override { present = false; }
    bool isOpen() const override { return present; }
    void setReadLength(int length) override { readLen = length; }
    int readLength() const override { return readLen; }
    void setReceiveThreshold(int t) override { threshold = t; }
    int receiveThreshold() const override { return threshold; }
    std::optional<int> waitingCount() override
    {
        if (!present)
            return std::nullopt;
        // Caps what is reported, not what is left: with 20 bytes unread and the default cap, the
        // answer is 8.
        return int(std::min(bytes.size() - at, maxWaiting));
    }
    bool discard() override
    {
        if (!present)
            return false;
        at = bytes.size();
        return true;
    }
    bool send(const QByteArray &) override
    {
        ++sent;
        return present;
    }
    std::optional<QByteArray> read() override
    {
        if (!present)
            return std::nullopt;
        // Any read length other than 1 takes everything left, not that many bytes. At the end of
        // the data the result is an empty array, while nullopt is kept for a vanished line.
        const qsizetype n = readLen == 1 ? 1 : bytes.size() - at;
        QByteArray out = bytes.mid(at, n);
        at += out.size();
        return out;
    }
    int eventCode() const override { return event; }
    bool waitForBytes(int) override { return present && at < bytes.size(); }
};

} // namespace vortana::fuzz
