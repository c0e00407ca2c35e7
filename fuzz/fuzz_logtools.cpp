// Any file as a drive log to export and to measure the speed gauge with:
// nothing crashes, every exported row has the header's cells, the units row
// follows the names, and a factor found is a finite, positive number.
#include "DriveLogReader.h"
#include "LogExport.h"
#include "SpeedCalibration.h"

#include <QBuffer>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vortana;

namespace {
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_logtools: %s\n", what);
    std::abort();
}

void exportAs(const QByteArray &log, drivelog::ExportFormat format)
{
    QBuffer in, out;
    in.setData(log);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    if (!drivelog::ExportDriveLog(in, out, format))
        return;
    const QList<QByteArray> lines = out.data().split('\n');
    if (lines.size() < 2 || !lines.last().isEmpty())
        fail("an export that does not end on a whole line");
    if (format != drivelog::ExportFormat::Msl)
        return;
    // Rows of tab-separated cells, as many as the names row has.
    const qsizetype tabs = lines.first().count('\t');
    if (lines.size() < 3 || !lines.first().startsWith("Time"))
        fail("no names row with Time first, or no units row");
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i].count('\t') != tabs)
            fail("a row with more or fewer cells than names");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray log(reinterpret_cast<const char *>(data), qsizetype(size));
    exportAs(log, drivelog::ExportFormat::Msl);
    exportAs(log, drivelog::ExportFormat::Csv);

    drivelog::DriveLogParser parser;
    for (const QByteArray &line : log.split('\n'))
        parser.addLine(line);
    if (!parser.sawHeader())
        return 0;
    const drivelog::DriveRecord record = parser.take();
    if (const auto found = drivelog::CalibrateSpeed(record)) {
        if (!std::isfinite(found->factor) || found->factor <= 0 || found->seconds < 5)
            fail("a speed factor that is no factor");
    }
    return 0;
}
