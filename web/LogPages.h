#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vortana::web {

// One drive log or event capture of the home as /logs lists it.
struct LogEntry
{
    QString name;  // the file's name, as the drive log made it
    QString title; // its start, as the review and the report name it
    QString event; // a capture's trigger, as the review names it ("COOLANT CRITICAL")
    double length = 0;
    std::optional<double> topSpeed;
    QString speedUnit;
    bool readable = false;
};

// The drive logs of a Logs folder and the event captures of its Events folder
// together, newest first. Each log is read once: its entry is kept while its size
// and time stay the same.
class LogIndex
{
public:
    explicit LogIndex(QString folder) : m_folder(std::move(folder)) {}

    QList<LogEntry> entries();
    // The path of a log or capture by its file name: none for a name the drive log
    // would not make or a file that is not one of the folder's logs or captures.
    std::optional<QString> pathOf(const QString &name) const;

private:
    struct Kept
    {
        qint64 size = -1;
        QDateTime modified;
        LogEntry entry;
    };
    QString m_folder;
    QHash<QString, Kept> m_kept;
};

// The /logs page: one row per log with its date (a capture's trigger beside it),
// length and top speed, and links to its CSV and its report page.
QByteArray LogListHtml(const QList<LogEntry> &entries);

// "2026-12-31_09-50-12.csv" -> "2026-12-31_09-50-12.html": the report's link.
QString ReportNameOf(const QString &logName);

} // namespace vortana::web
