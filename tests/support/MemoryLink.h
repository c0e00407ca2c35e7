#pragma once

#include "SerialLink.h"

#include <algorithm>

namespace vortana::test {

// A stream channel that plays bytes from memory, one per read, as a receive
// notification takes them. Always open; for benchmarks of the handler path.
class MemoryLink final : public SerialLink
{
public:
    QByteArray bytes;
    qsizetype at = 0;
    int threshold = 1;
    // How many bytes report as waiting at most: at the line's pace only a few
    // ever wait between two notifications.
    qsizetype maxWaiting = 8;

    bool setPortNumber(int) override { return true; }
    int portNumber() const override { return 1; }
    bool open() override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    void setReadLength(int) override {}
    int readLength() const override { return 1; }
    void setReceiveThreshold(int t) override { threshold = t; }
    int receiveThreshold() const override { return threshold; }
    std::optional<int> waitingCount() override
    {
        return int(std::min(bytes.size() - at, maxWaiting));
    }
    bool discard() override
    {
        at = bytes.size();
        return true;
    }
    bool send(const QByteArray &) override { return true; }
    std::optional<QByteArray> read() override
    {
        if (at >= bytes.size())
            return QByteArray();
        return bytes.mid(at++, 1);
    }
    int eventCode() const override { return kDataReceived; }
    bool waitForBytes(int) override { return at < bytes.size(); }
};

} // namespace vortana::test
