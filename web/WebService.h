#pragma once

#include "WebSettings.h"

#include <QObject>
#include <QThread>

#include <memory>

namespace vortana {
class LiveBoard;
}

namespace vortana::web {

class WebServer;

// The phone page served from a thread of its own: whatever its clients do, the
// display's thread only ever leaves frames on the board.
class WebService
{
public:
    // Listening as the settings say; null, with the reason in error, when it cannot.
    // The board outlives the service.
    static std::unique_ptr<WebService> Start(const LiveBoard &board, const WebSettings &settings,
                                             const QString &home, QString *error = nullptr);
    ~WebService();

    WebService(const WebService &) = delete;
    WebService &operator=(const WebService &) = delete;

    quint16 port() const { return m_port; }

private:
    WebService() = default;

    QThread m_thread;
    QObject *m_anchor = nullptr; // lives on the thread: what work is sent to
    WebServer *m_server = nullptr;
    quint16 m_port = 0;
};

} // namespace vortana::web
