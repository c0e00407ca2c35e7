#pragma once

#include "EcuModel.h"
#include "EcuOptions.h"
#include "PtyServer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace vortana::ecusim {

// The simulated unit on a pseudo-terminal, served from a thread of its own so that it
// keeps answering while the caller's thread blocks in a handshake or a scan.
//
//     SimulatorThread sim(options);
//     if (!sim.start(&error)) ...;
//     port.setPortName(sim.slavePath());
//
// The destructor stops the thread and closes the pseudo-terminal.
class SimulatorThread
{
public:
    using ModelMaker = std::function<EcuModel()>;

    explicit SimulatorThread(const EcuOptions &options = {});
    // Serves the model the maker returns; it is called once, on the thread.
    explicit SimulatorThread(ModelMaker makeModel);
    ~SimulatorThread();
    SimulatorThread(const SimulatorThread &) = delete;
    SimulatorThread &operator=(const SimulatorThread &) = delete;

    // Returns once the pseudo-terminal is open and served; false with a reason if it
    // could not be opened. A second call while running does nothing and returns true.
    bool start(QString *error = nullptr);
    // Waits for the thread to finish; the slave path is gone afterwards.
    void stop();
    bool isRunning() const;

    QString slavePath() const;
    // Every byte the unit has heard, for tests that check what a client sent.
    QByteArray received() const;
    // The unit dropped the line (Fault::HangUp).
    bool hasHungUp() const;
    // The unit's writes to the terminal so far (PtyServer::writes).
    PtyServer::Writes writes() const;

private:
    class Runner;
    ModelMaker m_makeModel;
    std::unique_ptr<Runner> m_runner;
    QString m_slavePath;
};

} // namespace vortana::ecusim
