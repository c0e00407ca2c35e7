#include "LogExport.h"

#include "DriveLogReader.h"
#include "LogRowFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace vortana::drivelog {

namespace {

constexpr qint64 kLongestLine = 64 * 1024; // as the reader: far more than a row takes

// A header's name and bracketed unit: "COOLANT [C]" gives COOLANT and C.
std::pair<QByteArray, QByteArray> nameAndUnit(const QByteArray &header)
{
    const qsizetype open = header.lastIndexOf(" [");
    if (header.endsWith(']') && open > 0)
        return {header.left(open), header.mid(open + 2, header.size() - open - 3)};
    return {header, {}};
}

// A cell of a tab-separated row: tabs and line breaks in a text would cut it.
QByteArray tsvCell(QByteArray cell)
{
    for (char &c : cell) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    }
    return cell;
}

QByteArray row(const QList<QByteArray> &cells, ExportFormat format)
{
    QByteArray line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += format == ExportFormat::Msl ? '\t' : ',';
        line +=
            format == ExportFormat::Msl ? tsvCell(cells[i]) : CsvCell(QString::fromUtf8(cells[i]));
    }
    return line + '\n';
}

} // namespace

std::optional<ExportFormat> ExportFormatNamed(const QString &name)
{
    if (name == QLatin1String("msl"))
        return ExportFormat::Msl;
    if (name == QLatin1String("csv"))
        return ExportFormat::Csv;
    return std::nullopt;
}

QString DefaultExportPath(const QString &logPath, ExportFormat format)
{
    const QFileInfo log(logPath);
    return log.dir().filePath(log.completeBaseName() + (format == ExportFormat::Msl
                                                            ? QStringLiteral(".msl")
                                                            : QStringLiteral(".export.csv")));
}

bool ExportDriveLog(QIODevice &in, QIODevice &out, ExportFormat format, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    qsizetype width = -1; // the header's cells
    while (!in.atEnd()) {
        QByteArray line = in.readLine(kLongestLine);
        if (!line.endsWith('\n')) {
            // A line longer than a log writes, or a last one a power cut cut short.
            while (!in.atEnd() && !in.readLine(kLongestLine).endsWith('\n')) {
            }
            continue;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QList<QByteArray> cells = SplitCsvLine(line);
        QByteArray text;
        if (width < 0) {
            if (cells.first().trimmed() != "seconds")
                return fail(QStringLiteral("it has no header line"));
            width = cells.size();
            if (format == ExportFormat::Msl) {
                QList<QByteArray> names{"Time"}, units{"s"};
                for (qsizetype i = 1; i < cells.size(); ++i) {
                    const bool events = i == cells.size() - 1 && cells[i].trimmed() == "events";
                    const auto [name, unit] = nameAndUnit(cells[i].trimmed());
                    names << (events ? QByteArray("Marker") : name);
                    units << (events ? QByteArray() : unit);
                }
                text = row(names, format) + row(units, format);
            } else {
                text = row(cells, format);
            }
        } else {
            bool number = false;
            cells.first().toDouble(&number);
            if (!number)
                continue;        // no row, as the reader passes it over
            cells.resize(width); // a short row keeps its empty cells
            text = row(cells, format);
        }
        if (out.write(text) != text.size())
            return fail(out.errorString());
    }
    if (width < 0)
        return fail(QStringLiteral("it has no header line"));
    return true;
}

} // namespace vortana::drivelog
