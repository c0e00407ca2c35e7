// Any file as a drive log, then its summary and its report page: nothing
// crashes, no row holds more cells than columns, no cell is beyond a float,
// each gauge's average lies between its lowest and highest, and no caption or
// cell ever becomes markup.
#include "DriveLogReader.h"
#include "DriveSummary.h"
#include "DriveTrack.h"
#include "ReportPage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vortana;

namespace {
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_drivelog: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    drivelog::DriveLogParser parser;
    qsizetype start = 0;
    while (start < input.size()) {
        qsizetype end = input.indexOf('\n', start);
        if (end < 0)
            end = input.size();
        parser.addLine(input.sliced(start, end - start));
        start = end + 1;
    }
    if (!parser.sawHeader())
        return 0;
    const drivelog::DriveRecord record = parser.take();
    if (record.rowStarts.size() != size_t(record.rowCount()))
        fail("a row without its start");
    for (size_t r = 0; r < record.rowStarts.size(); ++r) {
        const size_t next =
            r + 1 < record.rowStarts.size() ? record.rowStarts[r + 1] : record.cells.size();
        if (record.rowStarts[r] > next ||
            next - record.rowStarts[r] > size_t(record.columns.size()))
            fail("a row holding more cells than columns");
    }
    // Every cell reads as a number a float holds, or as empty.
    for (qsizetype r = 0; r < record.rowCount(); ++r) {
        for (qsizetype c = 0; c < record.columns.size(); ++c) {
            const double v = record.value(r, c);
            if (std::isinf(v))
                fail("a cell beyond a float");
        }
    }
    // Levels at the numbers the log holds, so the times at levels are walked.
    QList<QList<drivelog::LevelBound>> bounds(record.columns.size());
    for (auto &column : bounds)
        column = {{50, true, false}, {10, false, true}};
    const drivelog::DriveSummary summary = drivelog::Summarise(record, bounds);
    int graphs = 0;
    for (const drivelog::GaugeSummary &gauge : summary.gauges) {
        if (gauge.readings == 0)
            continue;
        ++graphs;
        const double slack = 1e-6 * std::max(1.0, std::abs(gauge.highest) + std::abs(gauge.lowest));
        if (!(gauge.lowest <= gauge.average + slack && gauge.average <= gauge.highest + slack))
            fail("an average outside its lowest and highest");
        for (const drivelog::BoundTime &over : gauge.overLevels) {
            if (over.seconds < 0 || std::isnan(over.seconds))
                fail("a negative time at a level");
        }
    }
    const QByteArray page = report::ReportHtml(record, summary, QStringLiteral("<b>fuzz</b>"));
    if (page.contains("<script") || page.contains("<b>fuzz"))
        fail("text of the log became markup");
    // And the track, for a log with positions.
    if (page.count("<svg ") != graphs + int(drivelog::TrackOf(record).has_value()))
        fail("not one graph per gauge with readings");
    return 0;
}
