#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vortana::test {

// vortana-ecusim in a process of its own, as a car computer meets a unit: the
// path of its terminal, and what it heard, from its trace. The trace is read as
// it comes (drain()), so a full pipe never holds the unit up. Ended with the rig.
class UnitProcess
{
public:
    static constexpr int kTimeoutMs = 30'000; // only ends a run that would otherwise hang

    explicit UnitProcess(QString executable) : m_executable(std::move(executable)) {}
    ~UnitProcess()
    {
        if (m_unit.state() != QProcess::NotRunning) {
            m_unit.terminate();
            if (!m_unit.waitForFinished(kTimeoutMs))
                m_unit.kill();
        }
    }

    // Starts the unit with these options and returns its terminal's path; empty
    // when it did not start.
    QString start(const QStringList &options)
    {
        m_unit.start(m_executable, options + QStringList{QStringLiteral("--trace")});
        if (!m_unit.waitForStarted(kTimeoutMs))
            return {};
        while (!m_unit.canReadLine() && m_unit.state() == QProcess::Running)
            m_unit.waitForReadyRead(100);
        return QString::fromLocal8Bit(m_unit.readLine()).trimmed();
    }

    // To stop it sending without closing its terminal (SIGSTOP) and to let it go on.
    qint64 processId() const { return m_unit.processId(); }

    void drain()
    {
        if (m_unit.state() == QProcess::Running)
            m_unit.waitForReadyRead(0);
        m_trace += m_unit.readAllStandardError();
    }

    // Every byte the unit heard, in hex, from its trace.
    QString heard()
    {
        drain();
        QString bytes;
        for (const QByteArray &line : m_trace.split('\n')) {
            if (line.startsWith("<- "))
                bytes += QString::fromLatin1(line.mid(3)) + u' ';
        }
        return bytes.trimmed();
    }

private:
    QString m_executable;
    QProcess m_unit;
    QByteArray m_trace;
};

} // namespace vortana::test
