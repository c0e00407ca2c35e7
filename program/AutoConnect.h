#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace vortana {
struct AppContext;
}

namespace vortana::screens {
class ScreenFlow;
}

namespace vortana::program {

// The program connecting by itself, for a car computer that starts it at boot:
// CONNECT on the main menu and, once the data menu is shown, DATA 1, as a
// driver would. A unit that does not answer (the ignition still off, the cable
// not plugged in) is tried again every retryMs, each failure told in one line
// instead of a dialog, until it answers. A driver who takes over ends it: once
// the main menu has closed other than by the hand-over (SKINS, EXIT), nothing
// is pressed any more. While a dialog or another modal screen is up, the next
// attempt waits for it.
class AutoConnect : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRetryMs = 3000;
    // How often a pending attempt looks again while a dialog is up or the
    // failure of the attempt before is still being reported.
    static constexpr int kBusyRetryMs = 250;

    using Report = std::function<void(const QString &line)>;

    // report unset: the lines go to standard error.
    AutoConnect(AppContext &app, screens::ScreenFlow &flow, int retryMs = kRetryMs,
                Report report = {}, QObject *parent = nullptr);

    // The first attempt, from the event loop once it runs.
    void start();

    int attempts() const { return m_attempts; }
    // DATA 1 was pressed, or the driver took over: nothing more is pressed.
    bool finished() const { return m_finished; }

private:
    void attempt();
    void pressData1();
    void tell(const QString &line);

    AppContext &m_app;
    screens::ScreenFlow &m_flow;
    int m_retryMs;
    Report m_report;
    QTimer m_timer;
    int m_attempts = 0;
    bool m_finished = false;
};

} // namespace vortana::program
