/*
 * Decides which columns a drive log has and reads its settings. The gauges whose registers are
 * requested and the car readings that are available each become a list of columns with their
 * headers, and the [Log] section of an ini file gives the switch and the folder limit. The
 * functions keep no state between calls.
 */
#include "DriveLogColumns.h"

#include "AppState.h"
#include "CarComputer.h"
#include "Flags.h"
#include "GaugeDescription.h"
#include "IniFile.h"
#include "ProcessPids.h"

namespace vortana::drivelog {

QList<Column> StreamedColumns(const RegisterTables &registers, const UserChoices &units,
                              const std::function<QString(int gauge)> &caption)
{
    QList<Column> columns;
    for (int gauge = 1; gauge <= 20; ++gauge) {
        const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(gauge);
        if (!row)
            continue;
        // A value of more than one byte counts only when its next register is requested too: at
        // code 10 both 10 and 11 must be set, or the gauge gets no column.
        const bool requested = registers.RequestedRegisters[row->code] &&
                               (row->bytes == 1 || registers.RequestedRegisters[row->code + 1]);
        if (!requested)
            continue;
        QString header = caption ? caption(gauge) : QString::number(gauge);
        const QString unit = decode::DescribeGauge(gauge)->unit(units);
        if (!unit.isEmpty())
            header += QStringLiteral(" [%1]").arg(unit);
        columns.append({gauge, header});
    }
    return columns;
}

QList<Column> CarColumns(const car::CarComputer &car)
{
    QList<Column> columns;
    for (const car::CarReadingRow &row : car::kCarReadings) {
        if (car.available(row.reading))
            columns.append({row.header(car.english()), car.state(row.reading)});
    }
    return columns;
}

DriveLogSettings ReadDriveLogSettings(const QString &localIniPath)
{
    DriveLogSettings settings;
    const QString section = QStringLiteral("Log");
    settings.enabled =
        ParseFlag(ReadIniValue(section, QStringLiteral("Enabled"), localIniPath)).value_or(false);
    bool ok = false;
    const qint64 mb =
        ReadIniValue(section, QStringLiteral("MaxMB"), localIniPath).trimmed().toLongLong(&ok);
    // The upper bound, 1048576 MB, keeps the product far inside 64 bits. Text, 0, a negative or a
    // larger number leaves the default in place.
    if (ok && mb > 0 && mb <= 1024 * 1024)
        settings.maxFolderBytes = mb * 1024 * 1024;
    return settings;
}

} // namespace vortana::drivelog
