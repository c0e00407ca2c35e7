#pragma once

#include <QString>

#include <optional>

class QIODevice;

namespace vortana::drivelog {

enum class ExportFormat
{
    Msl, // tab-separated: a row of names with Time first, a row of units, the rows
    Csv, // the log's header and rows, without the comment line
};

// "msl" or "csv"; none for any other name.
std::optional<ExportFormat> ExportFormatNamed(const QString &name);
// The file an export is written to when none is named: beside the log, the log's
// name with .msl, or with .export.csv (so it never takes the log's own name).
QString DefaultExportPath(const QString &logPath, ExportFormat format);

// A drive log read line by line from in and written to out in the format; each
// of the log's rows gives one row, its cells as the log holds them, and the
// events column goes last (as the Marker column in msl). False, with the
// reason, when in holds no header or out cannot be written.
bool ExportDriveLog(QIODevice &in, QIODevice &out, ExportFormat format, QString *error = nullptr);

} // namespace vortana::drivelog
