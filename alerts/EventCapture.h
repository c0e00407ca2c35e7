#pragma once

#include "DriveLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::alerts {

// The moments around each trigger of a session, kept as drive logs of their
// own: the last 30 s of decoded rows stay in memory (at most kRingRows, which
// a full request at the line rate's 45.7 frames a second fills in 30 s); a
// trigger writes them and the rows of the 10 s after into Logs/Events, in the
// drive log's format. A trigger inside an open capture extends it. The files
// are written on the drive log's writer thread, so no row waits on the disk.
class EventCapture
{
public:
    static constexpr double kBeforeSeconds = 30.0;
    static constexpr double kAfterSeconds = 10.0;
    static constexpr qsizetype kRingRows = 1400;

    // sessionStart is the wall-clock time of the session's second 0; columns
    // and events as the session's drive log has them.
    EventCapture(QString logsFolder, QDateTime sessionStart, QList<drivelog::Column> columns,
                 qint64 maxFolderBytes, const QList<drivelog::EventSource> &events = {});
    // Ends an open capture with the rows it has, waiting for its writer.
    ~EventCapture();

    EventCapture(const EventCapture &) = delete;
    EventCapture &operator=(const EventCapture &) = delete;

    // One decoded frame, the gauges as they show now; trigger, when this row
    // starts a critical level, names it for the file ("coolant critical").
    void addRow(double seconds, const decode::EngineGauges &gauges, const QString &trigger = {});
    // The stream has stopped: a row of empty cells saying event starts or
    // extends a capture at seconds.
    void addLoss(double seconds, const QString &event);
    // Time passing without a frame: ends a capture whose 10 s are over.
    void tick(double seconds);

    // The reason a capture stopped early (a full disk), handed out once.
    std::optional<QString> takeFailure();

private:
    struct Row
    {
        double seconds = 0;
        QByteArray text; // the drive log's line from the first comma on, no line end
    };
    Row &push(double seconds);
    void startOrExtend(double seconds, const QString &caption);
    void write(const Row &row);
    void endOpen();
    void reap();

    const QString m_logsFolder;
    const QDateTime m_sessionStart;
    const qint64 m_maxFolderBytes;
    drivelog::LogRowFormat m_format;
    std::vector<Row> m_ring; // circular, m_count rows ending before m_next
    size_t m_next = 0;
    size_t m_count = 0;

    std::unique_ptr<drivelog::DriveLog> m_open;
    double m_openFirst = 0; // the seconds of its first row, its second 0
    double m_openEnd = 0;
    std::vector<std::unique_ptr<drivelog::DriveLog>> m_ending;
    std::optional<QString> m_failure;
};

} // namespace vortana::alerts
