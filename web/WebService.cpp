/*
 * Runs a WebServer on a thread of its own. Start and the destructor send their work to an anchor
 * object living there and block until it is done, so the server is made, started and deleted on
 * that one thread.
 */
#include "WebService.h"

#include "WebServer.h"

namespace vortana::web {

std::unique_ptr<WebService> WebService::Start(const LiveBoard &board, const WebSettings &settings,
                                              const QString &home, QString *error)
{
    std::unique_ptr<WebService> service(new WebService);
    service->m_thread.setObjectName(QStringLiteral("web"));
    service->m_anchor = new QObject;
    service->m_anchor->moveToThread(&service->m_thread);
    service->m_thread.start();
    // The server is made on its thread, so its sockets and timers are that thread's.
    QString why;
    WebService *self = service.get();
    QMetaObject::invokeMethod(
        self->m_anchor,
        [&] {
            auto server = std::make_unique<WebServer>(board, settings, home);
            self->m_port = server->start(&why);
            // On port 0 the unique_ptr keeps the server and deletes it here, on its thread;
            // m_server stays null, which Start reads as failure.
            if (self->m_port != 0)
                self->m_server = server.release();
        },
        Qt::BlockingQueuedConnection);
    if (!self->m_server) {
        if (error)
            *error = why;
        return nullptr;
    }
    return service;
}

WebService::~WebService()
{
    if (m_thread.isRunning()) {
        QMetaObject::invokeMethod(
            m_anchor,
            [this] {
                delete m_server;
                m_server = nullptr;
            },
            Qt::BlockingQueuedConnection);
        // Only after the delete above, which needs the event loop still running.
        m_thread.quit();
        m_thread.wait();
    }
    delete m_anchor;
}

} // namespace vortana::web
