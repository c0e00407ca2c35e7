#pragma once

#include "SerialLink.h"

#include <QSerialPort>

#include <functional>

namespace vortana {

// The real channel: a QSerialPort at 9600 8N1 without flow control.
class QtSerialLink final : public SerialLink
{
    Q_OBJECT
public:
    using DeviceResolver = std::function<QString(int port)>;

    explicit QtSerialLink(DeviceResolver resolver, QObject *parent = nullptr);
    ~QtSerialLink() override;

    bool setPortNumber(int port) override;
    int portNumber() const override { return m_port; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_serial.isOpen(); }
    void setReadLength(int length) override { m_readLength = length; }
    int readLength() const override { return m_readLength; }
    void setReceiveThreshold(int threshold) override;
    int receiveThreshold() const override { return m_threshold; }
    std::optional<int> waitingCount() override;
    bool discard() override;
    bool send(const QByteArray &bytes) override;
    std::optional<QByteArray> read() override;
    int eventCode() const override { return m_eventCode; }
    bool waitForBytes(int timeoutMs) override;

    static constexpr int kReceiveBufferSize = 1024;
    static constexpr int kSendBufferSize = 512;

private:
    void pullFromDevice();
    void scheduleNotification();
    void deliverNotification();
    void onError(QSerialPort::SerialPortError error);
    bool lineHungUp() const;

    DeviceResolver m_resolver;
    QSerialPort m_serial;
    int m_port = 1;
    int m_readLength = 0;
    int m_threshold = 0;
    int m_eventCode = 0;
    bool m_notificationPending = false;
};

} // namespace vortana
