/*
 * Keeps recent rows in a ring and copies them to an event file when a trigger comes. Rows enter
 * through addRow() or addLoss(); a trigger opens a file with the ring's last 30 s or extends the
 * open one, and later rows are written directly until its end time passes. Ended writers wait in
 * m_ending until reap() can collect them without blocking, and the first failure is held for
 * takeFailure().
 */
#include "EventCapture.h"

#include "AlertWords.h"
#include "EngineGauges.h"

#include <algorithm>

namespace vortana::alerts {

EventCapture::EventCapture(QString logsFolder, QDateTime sessionStart,
                           QList<drivelog::Column> columns, qint64 maxFolderBytes,
                           const QList<drivelog::EventSource> &events)
    : m_logsFolder(std::move(logsFolder)), m_sessionStart(std::move(sessionStart)),
      m_maxFolderBytes(maxFolderBytes), m_format(std::move(columns)), m_ring(size_t(kRingRows))
{
    for (const drivelog::EventSource &source : events)
        m_format.addEvents(source);
}

EventCapture::~EventCapture()
{
    if (m_open)
        m_open->finish();
    for (auto &log : m_ending)
        log->finish();
}

EventCapture::Row &EventCapture::push(double seconds)
{
    Row &row = m_ring[m_next];
    m_next = (m_next + 1) % m_ring.size();
    m_count = std::min(m_count + 1, m_ring.size());
    row.seconds = seconds;
    row.text.clear(); // keeps its buffer, so a full ring allocates nothing
    return row;
}

void EventCapture::addRow(double seconds, const decode::EngineGauges &gauges,
                          const QString &trigger)
{
    const QByteArray &line = m_format.row(seconds, gauges);
    const qsizetype comma = line.indexOf(',');
    Row &row = push(seconds);
    // The time cell is left out because write() gives each file its own time, and the line end is
    // cut too: "12.5,90,3\n" is kept as ",90,3".
    row.text.append(QByteArrayView(line).sliced(comma, line.size() - 1 - comma));
    // Closing first keeps a row past the end out of the old file and lets its trigger open a new
    // one.
    if (m_open && seconds > m_openEnd)
        endOpen();
    // startOrExtend() writes the current row itself, so writing it here as well would double it.
    if (!trigger.isEmpty())
        startOrExtend(seconds, trigger);
    else if (m_open)
        write(row);
    reap();
}

void EventCapture::addLoss(double seconds, const QString &event)
{
    // Ends an expired capture first, so that the loss does not extend it.
    tick(seconds);
    Row &row = push(seconds);
    // With three columns this gives ",,,,link lost": three empty cells after the time, then the
    // event.
    row.text.append(QByteArray(m_format.columns().size() + 1, ','));
    row.text.append(drivelog::CsvCell(event));
    startOrExtend(seconds, event);
}

void EventCapture::tick(double seconds)
{
    if (m_open && seconds > m_openEnd)
        endOpen();
    reap();
}

void EventCapture::startOrExtend(double seconds, const QString &caption)
{
    if (m_open) {
        // A trigger at 100 sets the end to 110; another at 106 moves it to 116.
        m_openEnd = std::max(m_openEnd, seconds + kAfterSeconds);
        // The row just pushed sits one before m_next; adding the size first keeps the unsigned
        // index from wrapping below zero.
        write(m_ring[(m_next + m_ring.size() - 1) % m_ring.size()]);
        return;
    }
    // The ring's rows of the 30 s before, the trigger's own row last.
    size_t first = (m_next + m_ring.size() - m_count) % m_ring.size();
    size_t rows = m_count;
    // For a trigger at 100 this skips rows older than 70, and never the trigger's own.
    while (rows > 1 && m_ring[first].seconds < seconds - kBeforeSeconds) {
        first = (first + 1) % m_ring.size();
        --rows;
    }
    m_openFirst = m_ring[first].seconds;
    m_openEnd = seconds + kAfterSeconds;
    m_open = drivelog::DriveLog::StartEvent(
        m_logsFolder, m_sessionStart.addMSecs(qint64(m_openFirst * 1000.0)), FileCaption(caption),
        m_format.columns(), m_maxFolderBytes);
    for (size_t i = 0; i < rows; ++i)
        write(m_ring[(first + i) % m_ring.size()]);
}

void EventCapture::write(const Row &row)
{
    // With a first row at 70.0, a row at 72.5 is written as 2.5.
    m_open->addFormattedRow(row.seconds - m_openFirst, row.text);
}

void EventCapture::endOpen()
{
    m_open->endSoon();
    m_ending.push_back(std::move(m_open));
}

void EventCapture::reap()
{
    if (m_open && !m_failure)
        if (std::optional<QString> failure = m_open->takeFailure()) {
            m_failure = failure;
            // Drops the failed writer from m_open, so later rows are no longer sent to it and a
            // new trigger can start a fresh file.
            endOpen();
        }
    // An ended writer has nothing left to wait for: its join is immediate.
    std::erase_if(m_ending, [this](std::unique_ptr<drivelog::DriveLog> &log) {
        if (!log->ended())
            return false;
        if (std::optional<QString> failure = log->finish(); failure && !m_failure)
            m_failure = failure;
        return true;
    });
}

std::optional<QString> EventCapture::takeFailure()
{
    return std::exchange(m_failure, std::nullopt);
}

} // namespace vortana::alerts
