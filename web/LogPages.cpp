/*
 * Lists a folder's drive logs and event captures, finds one of them by name and renders the list
 * as an HTML page. LogIndex::entries goes through both kinds of file but parses a file again only
 * when its size or time has changed, as parsing is the costly part. pathOf does not use that
 * cache: it lists the folder anew and compares names. LogListHtml works on the entries alone and
 * makes its report links with ReportNameOf.
 */
#include "LogPages.h"

#include "DriveLog.h"
#include "DriveLogReader.h"
#include "DrivePresentation.h"
#include "DriveSummary.h"

#include <QFileInfo>

#include <algorithm>

namespace vortana::web {

namespace {

// Drive logs and captures, each by its own name pattern in its own folder; the
// two kinds of name never meet, so a name alone says where its file is.
QFileInfoList logFiles(const QString &folder, const QString &name)
{
    if (drivelog::IsDriveLogName(name))
        return drivelog::DriveLogFiles(folder);
    if (drivelog::IsEventCaptureName(name))
        return drivelog::EventCaptureFiles(folder);
    // A name of neither pattern yields no files, so pathOf finds nothing for it without listing a
    // folder.
    return {};
}

LogEntry entryOf(const QFileInfo &info)
{
    // The name, title and event come from the file name alone, so a file that cannot be parsed
    // still gets a row. It keeps readable false, and its title is then the base name and not the
    // drive's own title.
    LogEntry entry;
    entry.name = info.fileName();
    entry.title = info.completeBaseName();
    if (drivelog::IsEventCaptureName(entry.name))
        entry.event = drivelog::EventCaption(info.fileName());
    const std::optional<drivelog::DriveRecord> record =
        drivelog::ReadDriveLogFile(info.absoluteFilePath());
    if (!record)
        return entry;
    const drivelog::DriveSummary summary = drivelog::Summarise(*record);
    entry.readable = true;
    entry.title = drivelog::DriveTitle(*record, info.absoluteFilePath());
    entry.length = summary.length;
    entry.topSpeed = summary.topSpeed;
    entry.speedUnit = summary.speedUnit;
    return entry;
}

QString speedText(const LogEntry &entry)
{
    if (!entry.topSpeed)
        return QStringLiteral("\u2013");
    // 87.6 with the unit km/h gives "88 km/h"; with an empty unit trimmed() takes off the trailing
    // space and leaves "88".
    return QStringLiteral("%1 %2").arg(qRound(*entry.topSpeed)).arg(entry.speedUnit).trimmed();
}

} // namespace

QList<LogEntry> LogIndex::entries()
{
    QList<LogEntry> entries;
    // Built afresh on each call and swapped in at the end, so files that are gone from the folder
    // drop out of the cache too.
    QHash<QString, Kept> kept;
    const QFileInfoList files =
        drivelog::DriveLogFiles(m_folder) + drivelog::EventCaptureFiles(m_folder);
    for (const QFileInfo &info : files) {
        // A file not seen before gets a default Kept, whose size of -1 equals no real file's, so
        // it is read below. An unreadable file's entry is kept the same way and not tried again
        // until the file changes.
        Kept known = m_kept.value(info.fileName());
        if (known.size != info.size() || known.modified != info.lastModified())
            known = {info.size(), info.lastModified(), entryOf(info)};
        entries.append(known.entry);
        kept.insert(info.fileName(), known);
    }
    m_kept = std::move(kept);
    // The names begin with their start, so a capture sorts among the drives.
    std::sort(entries.begin(), entries.end(),
              [](const LogEntry &a, const LogEntry &b) { return a.name > b.name; });
    return entries;
}

std::optional<QString> LogIndex::pathOf(const QString &name) const
{
    // The path returned comes from the folder listing and is not put together from the name asked
    // for. The match is exact, so a name with a directory part equals no fileName().
    for (const QFileInfo &info : logFiles(m_folder, name)) {
        if (info.fileName() == name)
            return info.absoluteFilePath();
    }
    return std::nullopt;
}

QString ReportNameOf(const QString &logName)
{
    // Only the last suffix is replaced; the web server turns .html back into .csv to find the log,
    // so the two must stay in step.
    return QFileInfo(logName).completeBaseName() + QStringLiteral(".html");
}

QByteArray LogListHtml(const QList<LogEntry> &entries)
{
    QString rows;
    for (const LogEntry &entry : entries) {
        const QString name = entry.name.toHtmlEscaped();
        QString date = entry.title.toHtmlEscaped();
        if (!entry.event.isEmpty())
            date += QStringLiteral("<br><b class=\"event\">%1</b>")
                        .arg(drivelog::EventTitle(entry.event).toHtmlEscaped());
        // The four texts go into one arg call, which fills the places in a single pass: a %1
        // inside a title is not taken for a place of its own.
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td>"
                               "<td><a href=\"/logs/%4\" download>CSV</a> ")
                    .arg(date,
                         entry.readable ? drivelog::LengthText(entry.length) : QStringLiteral("?"),
                         speedText(entry).toHtmlEscaped(), name);
        // An unreadable log can still be downloaded, but has no report to link to.
        if (entry.readable)
            rows += QStringLiteral("<a href=\"/logs/%1\">REPORT</a>")
                        .arg(ReportNameOf(entry.name).toHtmlEscaped());
        rows += QStringLiteral("</td></tr>\n");
    }
    if (entries.isEmpty())
        rows = QStringLiteral("<tr><td colspan=\"4\">NO DRIVE LOGS</td></tr>\n");
    const QString page =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>VORTANA - DRIVE LOGS</title>\n<style>\n"
            "body{margin:0;padding:12px;background:#101418;color:#e8eef2;"
            "font:16px/1.4 sans-serif}\n"
            "h1{font-size:20px;margin:0 0 12px}a{color:#8fd0ff;padding:8px 4px;"
            "display:inline-block}\n"
            "table{border-collapse:collapse;width:100%}td,th{padding:6px 4px;"
            "border-bottom:1px solid #33404a;text-align:left}\n"
            ".event{color:#ffb347;font-size:14px}\n"
            "</style></head><body>\n<h1>DRIVE LOGS</h1><p><a href=\"/\">LIVE</a></p>\n"
            "<table><thead><tr><th>DATE</th><th>LENGTH</th><th>TOP SPEED</th><th></th></tr>"
            "</thead><tbody>\n%1</tbody></table>\n</body></html>\n")
            .arg(rows);
    return page.toUtf8();
}

} // namespace vortana::web
