#pragma once

#include "CaptureFormat.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

class QTimer;

namespace vortana {
class Clock;
}

namespace vortana::capture {

// Writes the wire capture that every recording channel of the program shares,
// in the format CaptureFormat.h tells. The channels check it on every operation,
// which covers the handshake and the scan that block the event loop; a timer
// covers quiet times.
class CaptureFile : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSyncEveryMs = 500;
    static constexpr int kTimerMs = 200;

    explicit CaptureFile(const Clock &clock, QObject *parent = nullptr);
    ~CaptureFile() override;

    // Creates or empties the file and writes the header; time 0 is now.
    bool open(const QString &path, QString *error = nullptr);
    // Writes what is pending and closes the file.
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    // A write failed (a full disk, the medium gone): nothing more is written.
    bool failed() const { return m_failed; }
    QString errorString() const { return m_error; }

    void record(WireDirection direction, const QByteArray &bytes);
    // A comment line, stamped with the time.
    void note(const QString &text);
    // Ends a line that can grow no more and puts written lines on the disk when due.
    void poll();

private:
    void endLine();
    void writeText(const QByteArray &text);
    void sync();
    QByteArray stamp(qint64 ms) const;

    const Clock &m_clock;
    QFile m_file;
    QString m_path; // a file opened from its descriptor keeps no name
    QTimer *m_timer = nullptr;
    qint64 m_startMs = 0;
    QByteArray m_line; // the bytes of the line under way
    WireDirection m_lineDirection = WireDirection::ToUnit;
    qint64 m_lineStartMs = 0;
    qint64 m_lastSyncMs = 0;
    bool m_unsynced = false;
    bool m_failed = false;
    QString m_error;
};

} // namespace vortana::capture
