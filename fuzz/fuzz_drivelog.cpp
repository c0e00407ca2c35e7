// Any file as a drive log, then its summary and its report page: nothing
// crashes, every row has a cell per column, each gauge's average lies between
// its lowest and highest, and no caption or cell ever becomes markup.
#include "DriveLogReader.h"
#include "DriveSummary.h"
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
    if (record.cells.size() != size_t(record.rowCount() * record.columns.size()))
        fail("a row without a cell per column");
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
    if (page.count("<svg ") != graphs)
        fail("not one graph per gauge with readings");
    return 0;
}
