#pragma once

#include "Capture.h"
#include "StreamCutter.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>

namespace vortana::capture {

// Follows a conversation the way the unit heard it, for the registers it offered,
// its wake-up and its streams.
class ConversationReader
{
public:
    void sent(const TimedByte &b);
    void received(const TimedByte &b)
    {
        // Inline: every byte of a stream comes this way.
        if (!m_commandStreaming && m_cutter) {
            m_cutter->add(b);
            return;
        }
        receivedOutsideStream(b);
    }
    Capture finish();

private:
    struct Pending
    {
        quint8 reg;
        bool echoed;
    };
    // A byte sent while a command is under way: its 0xF0 and its stop are taken
    // here; any other byte ends the command and is read as usual.
    bool commandByte(quint8 byte);
    void receivedOutsideStream(const TimedByte &b);
    void finishCommand();
    void takeEchoes();
    void beginStream();
    void finishStream();

    Capture m_capture;
    std::array<quint8, 3> m_window{};
    int m_windowFill = 0;
    QList<Pending> m_pending;
    bool m_expectRegister = false;
    bool m_awaitingEcho = false;
    bool m_stopped = false;
    std::optional<StreamCutter> m_cutter; // while streaming
    quint8 m_command = 0;                 // a code or identity command under way
    bool m_commandStreaming = false;      // its 0xF0 has gone out
    QByteArray m_commandBytes;            // what the unit sent since
};

} // namespace vortana::capture
