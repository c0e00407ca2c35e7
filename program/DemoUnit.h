#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vortana::program {

// --demo's unit: vortana-ecusim in a process of its own, at the other end of a
// pseudo-terminal as a car's unit is at the other end of a cable, so the program
// meets it through its ports alone and keeps none of it inside.
//
//     DemoUnit unit(QCoreApplication::applicationDirPath());
//     if (!unit.start(&error)) ...;
//     ports.setOverride(unit.terminal());
//
// The unit is asked to end with the program however the program ends: it ends
// when the pipe to its standard input closes, which the kernel does for a killed
// program too. The destructor ends it at once.
class DemoUnit
{
public:
    static constexpr const char *kExecutable = "vortana-ecusim";
    // Only ends a start that would otherwise hang; the unit answers in milliseconds.
    static constexpr int kStartTimeoutMs = 10'000;
    static constexpr int kEndTimeoutMs = 3'000;

    // folder: where the simulator lies, the running program's own folder.
    explicit DemoUnit(QString folder);
    ~DemoUnit();
    DemoUnit(const DemoUnit &) = delete;
    DemoUnit &operator=(const DemoUnit &) = delete;

    // Starts the unit and returns once its terminal exists; false with the reason
    // when it could not be found or started, or gave no terminal.
    bool start(QString *error);
    // Closes the unit's input and waits for it to go; killed if it does not.
    void stop();

    // The terminal's path, once started.
    QString terminal() const { return m_terminal; }
    // Zero when it is not running.
    qint64 processId() const { return m_process.processId(); }

    // The options the simulator is started with: it offers the registers with a
    // gauge of their own, so the 19 a stream may carry light up as many gauges as
    // they can.
    static QStringList Arguments();

private:
    // Ends what was started and gives the reason.
    bool failure(QString *error, const QString &why);

    QString m_folder;
    QProcess m_process;
    QString m_terminal;
    QByteArray m_said; // the unit's standard error until it gave its terminal
};

} // namespace vortana::program
