#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace vortana::program {

// SIGTERM (systemd stopping the unit, the power going down), SIGINT and SIGHUP,
// delivered as a signal of the event loop: the handler only writes a byte, so the
// program can end as EXIT does and save the choices made on the main menu.
class EndSignals : public QObject
{
    Q_OBJECT
public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

    // False when the signals could not be caught; they then end the program at once.
    bool catching() const { return m_notifier != nullptr; }
    // An end signal came.
    bool arrived() const { return m_arrived; }

signals:
    void ending();

private:
    void take();

    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_arrived = false;
};

} // namespace vortana::program
