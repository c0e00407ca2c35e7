#include "SimulatorThread.h"

#include "PtyServer.h"

#include <QEventLoop>
#include <QThread>

#include <future>

namespace vortana::ecusim {

// Owns the server for the whole life of the thread, so it is created, served and
// destroyed on that thread only.
class SimulatorThread::Runner : public QThread
{
public:
    explicit Runner(const ModelMaker &makeModel) : m_makeModel(makeModel) {}

    std::promise<QString> ready; // the slave path, or empty with m_error set
    QString error;
    PtyServer *server = nullptr; // valid from ready until the thread is stopped

protected:
    void run() override
    {
        PtyServer local(m_makeModel());
        if (!local.start(&error)) {
            ready.set_value(QString());
            return;
        }
        server = &local;
        ready.set_value(local.slavePath());
        QEventLoop loop;
        loop.exec(); // QThread::quit() ends it, even when asked before it starts
        server = nullptr;
    }

private:
    ModelMaker m_makeModel;
};

SimulatorThread::SimulatorThread(const EcuOptions &options)
    : m_makeModel([options] { return EcuModel(options); })
{}

SimulatorThread::SimulatorThread(ModelMaker makeModel) : m_makeModel(std::move(makeModel)) {}

SimulatorThread::~SimulatorThread()
{
    stop();
}

bool SimulatorThread::start(QString *error)
{
    if (m_runner)
        return true;
    auto runner = std::make_unique<Runner>(m_makeModel);
    std::future<QString> path = runner->ready.get_future();
    runner->start();
    m_slavePath = path.get();
    if (m_slavePath.isEmpty()) {
        runner->wait();
        if (error)
            *error = runner->error;
        return false;
    }
    m_runner = std::move(runner);
    return true;
}

void SimulatorThread::stop()
{
    if (!m_runner)
        return;
    m_runner->quit();
    m_runner->wait();
    m_runner.reset();
    m_slavePath.clear();
}

bool SimulatorThread::isRunning() const
{
    return m_runner != nullptr;
}

QString SimulatorThread::slavePath() const
{
    return m_slavePath;
}

QByteArray SimulatorThread::received() const
{
    return m_runner && m_runner->server ? m_runner->server->received() : QByteArray();
}

PtyServer::Writes SimulatorThread::writes() const
{
    return m_runner && m_runner->server ? m_runner->server->writes() : PtyServer::Writes{};
}

bool SimulatorThread::hasHungUp() const
{
    return m_runner && m_runner->server && m_runner->server->hasHungUp();
}

} // namespace vortana::ecusim
