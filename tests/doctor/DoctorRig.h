#pragma once

// The program's headless runs (--diagnose, --codes) as a process, with a home
// and a per-user store of the test's own, and the simulated unit.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "UnitProcess.h"

constexpr int kTimeoutMs = 30'000; // only ends a run that would otherwise hang

// Short pauses, stored per user as the advanced settings screen stores them,
// keep every run brief; the checks below restate them.
constexpr int kWakePauseMs = 30;
constexpr int kProbePauseMs = 5;

// A home and a per-user store of the test's own, and the simulated unit.
class Rig
{
public:
    Rig()
    {
        QFile store(m_config.filePath(QStringLiteral("VortanaNissanCarPc.conf")));
        if (store.open(QIODevice::WriteOnly))
            store.write(QStringLiteral("[Settings]\nEngineInit=FFFFEF\nD1=%1\nD2=%1\nD3=%1\n"
                                       "D4=%2\nD5=%2\nD6=%2\n")
                            .arg(kWakePauseMs)
                            .arg(kProbePauseMs)
                            .toLatin1());
    }
    // Starts the unit with these options and returns its terminal's path.
    QString startUnit(const QStringList &options) { return m_unit.start(options); }
    // Every byte the unit heard, in hex, from its trace.
    QString heard() { return m_unit.heard(); }

    void writeLocalIni(const QByteArray &text)
    {
        QFile ini(m_home.filePath(QStringLiteral("Local.Ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(text);
    }

    void startDoctor(QProcess &doctor, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.remove(QStringLiteral("VORTANA_HOME"));
        doctor.setProcessEnvironment(env);
        QStringList command = m_runAs;
        command << m_program << m_run << QStringLiteral("--home") << m_home.path() << arguments;
        doctor.start(command.first(), command.mid(1));
        doctor.waitForStarted(kTimeoutMs);
    }

    // Runs the doctor to its end; the exit code, and the JSON object it printed.
    int diagnose(const QStringList &arguments, QJsonObject *report = nullptr)
    {
        QProcess doctor;
        startDoctor(doctor, arguments);
        if (!doctor.waitForFinished(kTimeoutMs))
            return -1;
        m_output = doctor.readAllStandardOutput();
        m_errors = doctor.readAllStandardError();
        if (report)
            *report = QJsonDocument::fromJson(m_output).object();
        return doctor.exitStatus() == QProcess::NormalExit ? doctor.exitCode() : -1;
    }

    // The headless run: --diagnose, or --codes.
    void setRun(const QString &run) { m_run = run; }
    QString homePath() const { return m_home.path(); }

    // A command the doctor runs under, such as one that drops to another user.
    // A command the doctor runs under, such as one that drops to another user, and the
    // program as that user can start it.
    void setRunAs(const QStringList &command, const QString &program)
    {
        m_runAs = command;
        m_program = program;
    }

    QByteArray output() const { return m_output; }
    QByteArray errors() const { return m_errors; }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
    vortana::test::UnitProcess m_unit{QStringLiteral(ECUSIM_EXECUTABLE)};
    QStringList m_runAs;
    QString m_program = QStringLiteral(VORTANA_EXECUTABLE);
    QString m_run = QStringLiteral("--diagnose");
    QByteArray m_output;
    QByteArray m_errors;
};
