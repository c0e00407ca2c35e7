/*
 * Keeps a small text listing beside each drive log and makes it again from the log's rows on
 * request. The listing carries a stamp of the log's size and time of change; when the stamp no
 * longer matches, reading gives none and the caller can rebuild. Reading just the head of a log
 * uses the row parser too, but stops within a few lines.
 */
#include "DriveListing.h"

#include "DriveLogReader.h"
#include "DriveSummary.h"
#include "GaugeDescription.h"
#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace vortana::drivelog {

namespace {
constexpr QByteArrayView kListingLine = "# vortana drive listing 1";
// A listing is a few lines; anything larger beside a log is not one.
constexpr qint64 kListingBytes = 4096;
// The start line and the header come first; a file whose header is not among
// its first lines is no log the program wrote.
constexpr int kHeadLines = 4;
constexpr qint64 kLongestHeadLine = 64 * 1024;

// What the listing was made from: a log still written, or replaced, differs.
QByteArray stampOf(const QFileInfo &log)
{
    // A log of 5120 bytes changed at 1000 ms after the epoch gives "5120 1000".
    return QByteArray::number(log.size()) + ' ' +
           QByteArray::number(log.lastModified().toMSecsSinceEpoch());
}

QByteArray listingText(const LogListing &listing, const QByteArray &stamp)
{
    QByteArray text = kListingLine.toByteArray() + '\n';
    text += "log " + stamp + '\n';
    if (listing.started)
        text += "started " + QByteArray::number(listing.started->toMSecsSinceEpoch()) + '\n';
    // With 17 significant digits a double reads back as exactly the same value.
    text += "length " + QByteArray::number(listing.length, 'g', 17) + '\n';
    if (listing.topSpeed)
        text += "top-speed " + QByteArray::number(*listing.topSpeed, 'g', 17) + ' ' +
                QByteArray::number(listing.speedDecimals) + ' ' + listing.speedUnit.toUtf8() + '\n';
    return text;
}

std::optional<LogListing> parseListing(const QByteArray &text, const QByteArray &stamp)
{
    // The first two lines must match to the byte, so another format line or stamp refuses the text
    // before any value is read.
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines[0] != kListingLine || lines[1] != "log " + stamp)
        return std::nullopt;
    LogListing listing;
    bool sawLength = false;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype space = line.indexOf(' ');
        // The closing newline leaves an empty last item after the split.
        if (line.isEmpty())
            continue;
        if (space < 0)
            return std::nullopt;
        const QByteArray key = line.left(space);
        // "top-speed 88.5 1 km/h" gives 88.5, 1 and km/h. The unit comes last so that one with
        // spaces can be joined again. Even an empty value gives one item, so values[0] exists.
        const QList<QByteArray> values = line.mid(space + 1).split(' ');
        bool ok = false;
        if (key == "started") {
            const qint64 ms = values[0].toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            listing.started = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        } else if (key == "length") {
            listing.length = values[0].toDouble(&ok);
            if (!ok || !std::isfinite(listing.length))
                return std::nullopt;
            sawLength = true;
        } else if (key == "top-speed") {
            if (values.size() < 2)
                return std::nullopt;
            const double top = values[0].toDouble(&ok);
            bool decimalsOk = false;
            listing.speedDecimals = values[1].toInt(&decimalsOk);
            if (!ok || !decimalsOk || !std::isfinite(top) || listing.speedDecimals < 0 ||
                listing.speedDecimals > 4)
                return std::nullopt;
            listing.topSpeed = top;
            listing.speedUnit = QString::fromUtf8(values.mid(2).join(' '));
        } else {
            // An unknown key refuses the whole listing rather than showing a part of it.
            return std::nullopt;
        }
    }
    // Length is written into every listing, so a text without it is incomplete.
    if (!sawLength)
        return std::nullopt;
    return listing;
}
} // namespace

QString ListingPathOf(const QString &logPath)
{
    const QFileInfo log(logPath);
    // Only the last suffix goes: a.b.csv becomes a.b.summary.
    return log.dir().filePath(log.completeBaseName() + QStringLiteral(".summary"));
}

std::optional<LogListing> ReadKeptListing(const QString &logPath)
{
    const QFileInfo log(logPath);
    if (!log.isFile())
        return std::nullopt;
    const std::optional<QByteArray> text = ReadRegularFile(ListingPathOf(logPath), kListingBytes);
    if (!text)
        return std::nullopt;
    return parseListing(*text, stampOf(log));
}

std::optional<LogListing> RebuildListing(const QString &logPath)
{
    // Taken before the read: a log that grows meanwhile is listed again later.
    const QByteArray stamp = stampOf(QFileInfo(logPath));
    const std::optional<DriveRecord> record = ReadDriveLogFile(logPath);
    if (!record)
        return std::nullopt;
    const DriveSummary summary = Summarise(*record);
    LogListing listing;
    listing.started = record->started;
    listing.length = summary.length;
    listing.topSpeed = summary.topSpeed;
    listing.speedUnit = summary.speedUnit;
    const int speed = record->columnOfGauge(decode::SpeedGauge());
    // Without a speed column the decimals are 0, which stays inside the 0 to 4 that parseListing
    // accepts.
    listing.speedDecimals = speed >= 0 ? record->columns[speed].decimals : 0;
    ReplaceFileContents(ListingPathOf(logPath), listingText(listing, stamp));
    return listing;
}

QThreadPool &ListingThreads()
{
    // Made once, on first use, even when several threads call together. The pool is never deleted;
    // the routine run at the application's end only waits for it. With 8 cores it has 7 threads,
    // with one core still 1.
    static QThreadPool *const threads = [] {
        auto *pool = new QThreadPool;
        pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        // Ended with the application, which waits for what they still make.
        qAddPostRoutine([] { ListingThreads().waitForDone(); });
        return pool;
    }();
    return *threads;
}

LogHead ReadLogHead(const QString &logPath)
{
    LogHead head;
    QFile file(logPath);
    // A file that cannot be opened gives the same answer as one that is no log.
    if (!IsRegularFile(logPath) || !file.open(QIODevice::ReadOnly))
        return head;
    DriveLogParser parser;
    for (int i = 0; i < kHeadLines && !file.atEnd() && !parser.sawHeader(); ++i) {
        const QByteArray line = file.readLine(kLongestHeadLine);
        // A line without its newline is either longer than the limit or not fully written yet, so
        // the parser never gets half a header.
        if (!line.endsWith('\n'))
            break;
        // The first line goes to the parser as well, because a log without a start line can begin
        // with its header.
        if (i == 0)
            head.started = ParseStartLine(line);
        parser.addLine(line);
    }
    head.isLog = parser.sawHeader();
    return head;
}

} // namespace vortana::drivelog
