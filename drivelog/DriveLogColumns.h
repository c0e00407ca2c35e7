#pragma once

#include "DriveLog.h"

#include <QString>

#include <functional>

namespace vortana {
struct RegisterTables;
struct UserChoices;
} // namespace vortana

namespace vortana::car {
class CarComputer;
}

namespace vortana::drivelog {

// One column per gauge the request streams (both bytes of a two-byte
// register requested), by gauge number; the header is the gauge's caption
// with its unit in brackets.
QList<Column> StreamedColumns(const RegisterTables &registers, const UserChoices &units,
                              const std::function<QString(int gauge)> &caption);

// The columns of the car's computed readings that its facts and the stream
// give, in the readings' order, after the gauges' ("TRUE SPEED [KPH]", "GEAR").
QList<Column> CarColumns(const car::CarComputer &car);

// [Log] in Local.Ini: Enabled (a flag, off when missing) and MaxMB, the size
// the Logs folder is kept below (a whole number of megabytes, default 200).
struct DriveLogSettings
{
    bool enabled = false;
    qint64 maxFolderBytes = 200LL * 1024 * 1024;
};
DriveLogSettings ReadDriveLogSettings(const QString &localIniPath);

} // namespace vortana::drivelog
