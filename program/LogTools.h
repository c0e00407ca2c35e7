#pragma once

#include "LogExport.h"

#include <QString>

namespace vortana::program {

// --calibrate-speed LOG: the speed gauge's factor measured against GPS, printed
// with the [Car] line to put in Local.Ini and the seconds it rests on. Exit 0,
// or 1 with the reason when the log cannot be read or has too little.
int RunCalibrateSpeed(const QString &log);

// --export LOG --format msl|csv [-o FILE]: the log in another format, written
// atomically to output (empty: beside the log, see DefaultExportPath). Exit 0,
// 1 when the log cannot be read or the file written, 2 when the default file is
// refused as the output guard refuses -o.
int RunExport(const QString &log, drivelog::ExportFormat format, const QString &output);

} // namespace vortana::program
