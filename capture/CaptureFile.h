#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

class QTimer;

namespace vortana {

class Clock;

// The wire capture that every recording channel of the program writes into, in a
// text a person can read and paste into a forum post:
//
//     # vortana wire capture, started 2026-12-31 08:57:33 UTC
//     # seconds since the start, > sent to the unit, < received from it, bytes in hex
//     # 0.000 port 1 opened
//     0.000 > 30
//     0.012 > FF
//     0.113 > FF
//     0.214 > EF
//     0.316 < 10
//
// A line holds bytes of one direction, stamped with the time of its first byte in
// seconds with three decimals. A new line begins when the direction changes, at
// each byte FF from the unit (so a stream shows one frame a line), after
// kBytesPerLine bytes, or when a byte comes more than kLineSpanMs after the line's
// first, so pauses show and every time is within that span of its bytes:
//
//     0.579 > F0
//     0.580 < A5 00 A5 01 A5 08 A5 0B A5 0C A5 11 A5 14 A5 15
//     0.601 < FF 08 00 5A 44 00 AE 44 01 53
//     0.611 < FF 08 00 5A 44 00 AE 44 01 53
//
// Lines starting with `#` are comments: the header, channels opening and closing,
// sends that failed.
//
// A line is written whole once it can grow no more, and what is written reaches the
// disk within a second, so a power cut loses at most the last second and never
// leaves half a line. The channels check this on every operation, which covers the
// handshake and the scan that block the event loop; a timer covers quiet times.
class CaptureFile : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBytesPerLine = 24; // a frame of 19 registers and its head
    static constexpr int kLineSpanMs = 50;
    static constexpr int kSyncEveryMs = 500;
    static constexpr int kTimerMs = 200;

    enum class Direction
    {
        ToUnit,
        FromUnit,
    };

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

    void record(Direction direction, const QByteArray &bytes);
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
    Direction m_lineDirection = Direction::ToUnit;
    qint64 m_lineStartMs = 0;
    qint64 m_lastSyncMs = 0;
    bool m_unsynced = false;
    bool m_failed = false;
    QString m_error;
};

} // namespace vortana
