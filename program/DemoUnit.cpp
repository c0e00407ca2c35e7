#include "DemoUnit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace vortana::program {

DemoUnit::DemoUnit(QString folder) : m_folder(std::move(folder))
{
    // What the unit says goes on to the program's standard error as it comes; until it
    // has a terminal, it is also the reason it had none.
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this] {
        const QByteArray bytes = m_process.readAllStandardError();
        if (m_terminal.isEmpty())
            m_said += bytes;
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    });
}

DemoUnit::~DemoUnit()
{
    stop();
}

QStringList DemoUnit::Arguments()
{
    return {QStringLiteral("--registers"), QStringLiteral("00-01,04-0D,0F,11-12,14-17,1A-1D,22-23"),
            QStringLiteral("--end-with-stdin")};
}

bool DemoUnit::start(QString *error)
{
    const QString program = QDir(m_folder).filePath(QLatin1String(kExecutable));
    if (!QFileInfo(program).isExecutable()) {
        *error = QStringLiteral("%1 is not in %2, the program's own folder")
                     .arg(QLatin1String(kExecutable), QDir::toNativeSeparators(m_folder));
        return false;
    }
    m_process.setProgram(program);
    m_process.setArguments(Arguments());
    // A group of its own: Ctrl-C at a terminal, or a hang-up, is the program's to answer,
    // and the unit goes once the program has let go of it, as a car's unit stays on
    // its cable while the program ends.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_said.clear();
    m_process.start();
    if (!m_process.waitForStarted(kStartTimeoutMs))
        return failure(error, m_process.errorString());

    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running &&
           !deadline.hasExpired())
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    if (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::Running)
            return failure(error, QStringLiteral("%1 gave no terminal within %2 seconds")
                                      .arg(QLatin1String(kExecutable))
                                      .arg(kStartTimeoutMs / 1000));
        const QString how = m_process.exitStatus() == QProcess::CrashExit
                                ? QStringLiteral("it crashed")
                                : QStringLiteral("exit code %1").arg(m_process.exitCode());
        const QString said = QString::fromLocal8Bit(m_said).trimmed();
        return failure(error, QStringLiteral("%1 ended before it gave a terminal (%2)%3")
                                  .arg(QLatin1String(kExecutable), how,
                                       said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    }
    const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (!line.startsWith(u'/') || !QFileInfo::exists(line))
        return failure(
            error,
            QStringLiteral("%1 named no terminal: %2").arg(QLatin1String(kExecutable), line));
    m_terminal = line;
    return true;
}

bool DemoUnit::failure(QString *error, const QString &why)
{
    stop();
    *error = why;
    return false;
}

void DemoUnit::stop()
{
    m_terminal.clear();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kEndTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(kEndTimeoutMs);
    }
}

} // namespace vortana::program
