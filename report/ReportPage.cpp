/*
 * Builds the report page as one string of HTML and returns it as bytes. ReportHtml writes the
 * head, the facts, the fault codes and a table of the gauges, then the track if the record has
 * one, and last a graph for each gauge with readings. Within a graph the events, grid, level
 * lines, trace and labels are placed through one shared Scale, so they agree on where a time and a
 * value lie; the track has its own projection from degrees to drawing units. The helpers return
 * pieces of markup and keep nothing between calls, so the order of the appends is the order on the
 * page.
 */
#include "ReportPage.h"

#include "DriveLog.h"
#include "DrivePresentation.h"
#include "DriveTrack.h"
#include "GaugeLevels.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vortana::report {

using drivelog::DriveRecord;
using drivelog::DriveSummary;
using drivelog::GaugeSummary;
using drivelog::LengthText;

namespace {

// The graph's drawing area in SVG units; the SVG scales to the page's width.
constexpr double kWidth = 640;
constexpr double kHeight = 200;
// Text in the graph's own units: the graph is shown some 380 to 600 pixels wide,
// where this reads as 12 to 18 pixels.
constexpr double kText = 20;
constexpr double kLeft = 74;   // room for the value axis
constexpr double kBottom = 28; // room for the time axis
constexpr double kTop = 8;
constexpr double kRight = 8;
constexpr int kBuckets = 600; // a lowest and a highest point each: spikes survive

// Makes text fit for element content and for attributes in double quotes; toHtmlEscaped leaves the
// single quote alone, so attributes here must keep to double ones.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString coord(double v)
{
    // The 'f' format never gives an exponent, and QString::number uses a point for the decimals in
    // any locale, as SVG needs. A tenth of a unit is fine enough in a drawing 640 wide.
    return QString::number(v, 'f', 1);
}

// Maps seconds and gauge values to SVG units. t0 falls at x 74 and t1 at 632, so in a drive of 600
// s the reading at 300 s is drawn at 353. Both maps divide by their range, so t1 must differ from
// t0 and v1 from v0.
struct Scale
{
    double t0, t1, v0, v1;
    double x(double t) const { return kLeft + (t - t0) / (t1 - t0) * (kWidth - kLeft - kRight); }
    double y(double v) const
    {
        // SVG's y grows downwards, so the value is taken off the plot's bottom: v0 lies at 172 and
        // v1 at 8.
        return kHeight - kBottom - (v - v0) / (v1 - v0) * (kHeight - kBottom - kTop);
    }
};

// The readings of one column as polylines, broken where the gauge showed nothing.
QString traces(const DriveRecord &record, int column, const Scale &s)
{
    QString out;
    QString points;
    int pointCount = 0;
    // The x and y of the newest point, kept as text for the dot that flush draws when a run has
    // just one point.
    QString lastPoint[2];
    // Ends the current run and starts an empty one. With no points it adds nothing, so gaps in a
    // row or a gap at the start do no harm.
    const auto flush = [&] {
        // A reading alone between gaps would be a line of no length: a dot shows it.
        if (pointCount == 1)
            out += QStringLiteral("<circle class=\"dot\" cx=\"%1\" cy=\"%2\" r=\"2.5\"/>")
                       .arg(lastPoint[0], lastPoint[1]);
        else if (pointCount > 1)
            out +=
                QStringLiteral("<polyline class=\"trace\" points=\"%1\"/>").arg(points.trimmed());
        points.clear();
        pointCount = 0;
    };
    // The page's time axis starts at 0, as the thinning's spans do.
    for (const drivelog::TraceSpan &span : drivelog::ThinTrace(record, column, s.t1, kBuckets)) {
        if (span.broken) {
            flush();
            continue;
        }
        const auto add = [&](double t, double v) {
            lastPoint[0] = coord(s.x(t));
            lastPoint[1] = coord(s.y(v));
            points += lastPoint[0] + u',' + lastPoint[1] + u' ';
            ++pointCount;
        };
        // Each span gives its lowest and highest reading in the order they happened, so the line
        // runs from left to right: a low at 12 s and a high at 10 s are drawn high first. When
        // both are at the same time one point is added, which lets a lone reading still count as
        // one and become a dot.
        if (span.lowAt <= span.highAt) {
            add(span.lowAt, span.low);
            if (span.highAt != span.lowAt)
                add(span.highAt, span.high);
        } else {
            add(span.highAt, span.high);
            add(span.lowAt, span.low);
        }
    }
    // The last run has no broken span after it to end it.
    flush();
    return out;
}

QString label(double x, double y, const QString &anchor, const QString &text,
              const QString &kind = QString())
{
    // The five values go in through a single arg call, which fills the places in one pass. A
    // percent sign followed by a digit in the text is therefore kept as text and not taken for a
    // place.
    return QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"%3\"%4>%5</text>")
        .arg(coord(x), coord(y), anchor,
             kind.isEmpty() ? QString() : QStringLiteral(" class=\"%1\"").arg(kind), esc(text));
}

// The gauge's events as upright lines, each titled with its caption and time.
QString eventMarks(const DriveRecord &record, const GaugeSummary &gauge, const Scale &s)
{
    const double plotBottom = kHeight - kBottom;
    QString svg;
    for (const drivelog::LogEvent &event : record.events) {
        // An event counts for the graph only if it belongs to this gauge's column and marks a
        // start; the others would put a line where no level was reached.
        if (event.column != gauge.column || !event.start)
            continue;
        // The caption goes in with the last arg call, after the numbers, so a percent sign in it
        // cannot be filled by a later value. The class picks the stroke colour that style() adds.
        svg += QStringLiteral("<line class=\"event %1\" x1=\"%2\" y1=\"%3\" x2=\"%2\" y2=\"%4\">"
                              "<title>%5 %6 at %7 s</title></line>")
                   .arg(event.critical ? QStringLiteral("critical") : QStringLiteral("warning"))
                   .arg(coord(s.x(event.seconds)))
                   .arg(kTop)
                   .arg(plotBottom)
                   .arg(esc(event.caption),
                        event.critical ? QStringLiteral("critical") : QStringLiteral("warning"),
                        drivelog::ReadingText(event.seconds, 1));
    }
    return svg;
}

// A level line across the plot for each level the gauge went over.
QString levelLines(const GaugeSummary &gauge, const Scale &s)
{
    QString svg;
    for (const drivelog::BoundTime &over : gauge.overLevels) {
        // The line's height comes from the same Scale as the trace, so the trace crosses it
        // exactly where the reading passes the level.
        const double y = s.y(over.bound.value);
        svg +=
            QStringLiteral("<line class=\"level %1\" x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%3\"/>")
                .arg(over.bound.critical ? QStringLiteral("critical") : QStringLiteral("warning"))
                .arg(kLeft)
                .arg(coord(y))
                .arg(kWidth - kRight);
    }
    return svg;
}

// The highest, the lowest and each level's value, as text beside the plot.
QString valueLabels(const GaugeSummary &gauge, const Scale &s, int decimals)
{
    const double plotBottom = kHeight - kBottom;
    QString svg;
    // The highest and lowest beside the value axis, a line of text apart at least.
    double high = s.y(gauge.highest) + kText / 3, low = s.y(gauge.lowest) + kText / 3;
    // Low has the larger y, as y grows downwards. Baselines at 106 and 110 are closer than 20, so
    // they are spread about their middle of 108 to 98 and 118. The upper one is held at 24 or
    // below, so that its figures are not cut off at the top of the drawing.
    if (low - high < kText) {
        const double middle = (high + low) / 2;
        high = std::max(kTop + kText * 0.8, middle - kText / 2);
        low = high + kText;
    }
    svg += label(kLeft - 6, high, QStringLiteral("end"),
                 drivelog::ReadingText(gauge.highest, decimals));
    svg +=
        label(kLeft - 6, low, QStringLiteral("end"), drivelog::ReadingText(gauge.lowest, decimals));
    // Each level's value at its line's right end, kept clear of the one drawn before.
    QList<double> levelLabels;
    for (const drivelog::BoundTime &over : gauge.overLevels) {
        // The value sits 4 units above its line, held between y 28 and 168 to stay inside the
        // plot. If a label drawn earlier is nearer than 20, this one moves to a full line from it,
        // on the side it was already on: with 56 taken, 66 becomes 76 and 50 becomes 36.
        double y = std::clamp(s.y(over.bound.value) - 4, kTop + kText, plotBottom - 4);
        for (const double taken : levelLabels)
            if (std::abs(taken - y) < kText)
                y = taken > y ? taken - kText : taken + kText;
        // The place after the move is the one remembered, since that is where the text really
        // stands.
        levelLabels << y;
        svg += label(kWidth - kRight - 6, y, QStringLiteral("end"),
                     drivelog::ReadingText(over.bound.value, decimals),
                     over.bound.critical ? QStringLiteral("value critical")
                                         : QStringLiteral("value warning"));
    }
    return svg;
}

QString graph(const DriveRecord &record, const GaugeSummary &gauge)
{
    const drivelog::LogColumn &column = record.columns[gauge.column];
    const int decimals = column.decimals;
    const drivelog::ValueSpan span = drivelog::GraphSpan(gauge);
    const double v0 = span.low, v1 = span.high;
    // A twentieth of the span is left free above and below, so the extremes do not lie on the
    // plot's edge: a span of 80 to 100 is drawn as 79 to 101.
    const double pad = (v1 - v0) * 0.05;
    // A record with a single reading can have a length of 0; the floor of a millisecond keeps
    // Scale from dividing by zero.
    const Scale s{0.0, std::max(record.length(), 1e-3), v0 - pad, v1 + pad};

    QString svg = QStringLiteral("<svg viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\">")
                      .arg(kWidth)
                      .arg(kHeight)
                      .arg(esc(drivelog::ColumnTitle(column)));
    const double plotBottom = kHeight - kBottom;
    svg += QStringLiteral("<rect class=\"plot\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>")
               .arg(kLeft)
               .arg(kTop)
               .arg(kWidth - kLeft - kRight)
               .arg(plotBottom - kTop);
    // Events first, so the trace is drawn over them.
    svg += eventMarks(record, gauge, s);
    // The minutes' marks, faint, under the trace.
    const double step = drivelog::MinutesBetweenMarks(s.t1);
    // Marks are in minutes and the scale in seconds, hence the 60. The loop starts one step in and
    // stops short of the end, as the plot's frame already draws both edges. A step of 0 would
    // never reach the end, so it draws no marks.
    for (double m = step; step > 0 && m * 60 < s.t1; m += step)
        svg += QStringLiteral("<line class=\"grid\" x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\"/>")
                   .arg(coord(s.x(m * 60)))
                   .arg(kTop)
                   .arg(plotBottom);
    // SVG paints later elements over earlier ones: the trace covers the level lines, and the value
    // labels come last so that nothing hides them.
    svg += levelLines(gauge, s);
    svg += traces(record, gauge.column, s);
    svg += valueLabels(gauge, s, decimals);
    // The time axis in minutes.
    for (double m = 0; step > 0 && m * 60 <= s.t1 + 1e-9; m += step)
        svg +=
            label(s.x(m * 60), kHeight - 6,
                  m == 0 ? QStringLiteral("start") : QStringLiteral("middle"), QString::number(m));
    svg += label(kWidth - kRight, kHeight - 6, QStringLiteral("end"), QStringLiteral("min"));
    svg += QStringLiteral("</svg>");
    return svg;
}

// Speed bands of the track, slow to fast: blue, teal, green, amber, red.
constexpr const char *kSpeedColours[] = {"#1f4fb4", "#11808a", "#2e8b2e", "#c07a00", "#c42020"};
// Counted from the colours, so the bands of the track and of its key both follow when a colour is
// added or removed.
constexpr int kBands = int(std::size(kSpeedColours));
constexpr double kTrackWidth = 640;

// Where the car went, drawn on a plain background (no map is fetched): each
// stretch coloured by its GPS speed, and a mark where each level was reached.
QString trackSvg(const DriveRecord &record, const drivelog::DriveTrack &track)
{
    // Each limit starts at the far end of its range, so the first point replaces it.
    double south = 90, north = -90, west = 180, east = -180;
    for (const drivelog::TrackPoint &p : track.points) {
        south = std::min(south, p.latitude);
        north = std::max(north, p.latitude);
        west = std::min(west, p.longitude);
        east = std::max(east, p.longitude);
    }
    // Degrees of longitude shrink with the latitude; near the poles a track is a line.
    const double squeeze = std::max(0.05, std::cos((south + north) / 2 * M_PI / 180));
    // A car that stood still has no span; the floors keep the divisions below from dividing by
    // zero.
    const double spanX = std::max((east - west) * squeeze, 1e-6);
    const double spanY = std::max(north - south, 1e-6);
    constexpr double kMargin = 12;
    const double inner = kTrackWidth - 2 * kMargin;
    // One scale serves both directions, the smaller of the two that fit, so the track is not
    // stretched. Spans of 0.2 across and 0.1 down give 3080 and 4400; 3080 is taken, and the
    // drawing becomes 308 plus margins, 332 high.
    const double scale = std::min(inner / spanX, 440.0 / spanY);
    const double height = std::max(120.0, spanY * scale + 2 * kMargin);
    // The room left over is shared evenly, which centres a narrow track across the width and a
    // flat one in the least height of 120.
    const double offsetX = kMargin + (inner - spanX * scale) / 2;
    const double offsetY = (height - spanY * scale) / 2;
    const auto x = [&](const drivelog::TrackPoint &p) {
        return coord(offsetX + (p.longitude - west) * squeeze * scale);
    };
    const auto y = [&](const drivelog::TrackPoint &p) {
        // Measured from the north edge, as y grows downwards and north belongs at the top.
        return coord(offsetY + (north - p.latitude) * scale);
    };
    // Stands in for a top speed of zero, since band divides by it.
    const double top = track.topSpeed > 0 ? track.topSpeed : 1;
    const auto band = [&](double speed) {
        // With a top speed of 100, a speed of 45 gives 2.25 and so band 2. The top speed itself
        // gives 5, one past the last colour, and is clamped to 4. A speed that is not a number is
        // tested first, as converting it to int is undefined, and takes the slowest band.
        return std::isfinite(speed) ? std::clamp(int(speed / top * kBands), 0, kBands - 1) : 0;
    };

    QString svg = QStringLiteral("<svg id=\"track\" class=\"track\" viewBox=\"0 0 %1 %2\" "
                                 "role=\"img\" aria-label=\"The drive's track\">"
                                 "<rect class=\"plot\" x=\"0\" y=\"0\" width=\"%1\" "
                                 "height=\"%2\"/>")
                      .arg(kTrackWidth)
                      .arg(coord(height));
    // A polyline per run of stretches in one speed band.
    QString points;
    // No band is -1, so the first stretch always opens a run. The colour is looked up only when
    // there are points, and by then runBand is a real band.
    int runBand = -1;
    const auto flush = [&] {
        if (!points.isEmpty())
            svg += QStringLiteral("<polyline class=\"route\" stroke=\"%1\" points=\"%2\"/>")
                       .arg(QLatin1String(kSpeedColours[runBand]), points.trimmed());
        points.clear();
    };
    for (qsizetype i = 1; i < track.points.size(); ++i) {
        const drivelog::TrackPoint &from = track.points[i - 1];
        const drivelog::TrackPoint &to = track.points[i];
        const int b = band(to.speed);
        // The old run must be flushed before runBand changes, because flush takes its colour from
        // it. The new run begins with the point where the old one ended, so the line has no gap
        // where the colour changes.
        if (b != runBand) {
            flush();
            runBand = b;
            points = x(from) + u',' + y(from) + u' ';
        }
        points += x(to) + u',' + y(to) + u' ';
    }
    flush();
    const drivelog::TrackPoint &start = track.points.first();
    svg += QStringLiteral("<circle class=\"start\" cx=\"%1\" cy=\"%2\" r=\"5\">"
                          "<title>start</title></circle>")
               .arg(x(start), y(start));
    // Events of all gauges are marked here, not those of one column as in the graphs, each at the
    // track's point for the event's time.
    for (const drivelog::LogEvent &event : record.events) {
        if (!event.start)
            continue;
        const drivelog::TrackPoint &at = track.at(event.seconds);
        const QString level =
            event.critical ? QStringLiteral("critical") : QStringLiteral("warning");
        svg += QStringLiteral("<circle class=\"mark %1\" cx=\"%2\" cy=\"%3\" r=\"6\">"
                              "<title>%4 %1 at %5 s</title></circle>")
                   .arg(level, x(at), y(at), esc(event.caption),
                        drivelog::ReadingText(event.seconds, 1));
    }
    return svg + QStringLiteral("</svg>");
}

// Puts the colour key and the distance above the drawing. The distance is dereferenced without a
// test, so call this only for a record whose GpsDistanceText has a value.
QString trackSection(const DriveRecord &record, const drivelog::DriveTrack &track)
{
    QString key;
    const double top = track.topSpeed;
    for (int b = 0; b < kBands; ++b)
        key += QStringLiteral("<span style=\"background:%1\"></span>%2")
                   .arg(QLatin1String(kSpeedColours[b]))
                   .arg(top > 0 ? QStringLiteral("%1-%2")
                                      .arg(std::lround(top * b / kBands))
                                      .arg(std::lround(top * (b + 1) / kBands))
                                : QStringLiteral("-"));
    return QStringLiteral("<section><h2>Track</h2><p>%1 by GPS; circles: a level reached"
                          "</p><p class=\"key\">%2 %3</p>%4</section>\n")
        .arg(esc(*drivelog::GpsDistanceText(record)), key,
             esc(track.speedUnit.isEmpty() ? QString() : track.speedUnit), trackSvg(record, track));
}

// The font size of svg text must stay equal to kText, by which the labels are spaced. On a narrow
// screen the table's header row is hidden and each cell shows its data-name instead. The value
// labels share the warning and critical classes with the lines, so they switch off the stroke
// those classes bring, which would outline the figures.
const char *const kStyle = R"(
body{font-family:sans-serif;margin:0;padding:12px;background:#f4f4f2;color:#111}
h1{font-size:1.3em;margin:0 0 8px}
h2{font-size:1.05em;margin:18px 0 4px}
.facts{display:flex;flex-wrap:wrap;gap:8px 18px;margin:0 0 12px;padding:0;list-style:none}
.facts li{background:#fff;border:1px solid #ccc;border-radius:6px;padding:6px 10px}
.facts b{display:block;font-size:1.2em}
.note{font-size:.9em;margin:0 0 10px}
table{border-collapse:collapse;background:#fff;font-size:.92em;width:100%}
th,td{border:1px solid #ccc;padding:4px 6px;text-align:right}
th:first-child,td:first-child,td.levels,th.levels{text-align:left}
td.levels{font-size:.9em}
@media (max-width:560px){
 table,tbody,tr,td{display:block;width:auto}
 table{border:0;background:none}
 tr:first-child{display:none}
 tr{background:#fff;border:1px solid #ccc;border-radius:6px;margin:0 0 6px;padding:4px 6px}
 td{border:0;padding:1px 0;text-align:left}
 td:first-child{font-weight:bold}
 td[data-name]:before{content:attr(data-name) " ";color:#555}
}
.graphs{display:grid;grid-template-columns:repeat(auto-fill,minmax(360px,1fr));gap:10px}
.graphs section{margin:0}
section{background:#fff;border:1px solid #ccc;border-radius:6px;padding:6px;margin:10px 0}
section p{margin:2px 0 4px;font-size:.9em}
svg{width:100%;height:auto;display:block}
svg text{font-size:20px;fill:#222}
svg text.value{font-weight:bold;stroke:none}
svg text.value.warning{fill:#7a4a00}
svg text.value.critical{fill:#a00000}
.grid{stroke:#ccc;stroke-width:1;stroke-dasharray:2 4}
.plot{fill:#fafafa;stroke:#999}
.trace{fill:none;stroke:#0b4f9c;stroke-width:2.5}
.dot{fill:#0b4f9c}
.level{stroke-width:1.5;stroke-dasharray:6 4}
.event{stroke-width:2;opacity:.55}
.route{fill:none;stroke-width:4;stroke-linejoin:round;stroke-linecap:round}
.start{fill:#fff;stroke:#111;stroke-width:2}
.mark{fill:none;stroke-width:3}
.key span{display:inline-block;width:14px;height:3px;vertical-align:middle;margin:0 4px 0 10px}
)";

// The page's style with the levels' colours.
QString style()
{
    // The arg call belongs to the second string alone, so the percent signs in kStyle are not
    // searched for places.
    return QLatin1String(kStyle) + QStringLiteral(".warning{stroke:%1}\n.critical{stroke:%2}\n")
                                       .arg(kWarningColour.name(), kCriticalColour.name());
}

// The fault codes read in the drive's session, each reading at its local time, and
// the unit they came from when it told.
QString codesSection(const DriveRecord &record)
{
    // With no codes read the section is left out altogether, heading included; a reading that
    // found none is still listed, with a line saying so.
    if (record.codesRead.isEmpty())
        return {};
    QString html = QStringLiteral("<section class=\"codes\"><h2>Codes read</h2>");
    for (const QString &line : record.codesRead) {
        const drivelog::DriveLog::CodesRead read = drivelog::DriveLog::ParseCodesRead(line);
        html +=
            QStringLiteral("<p><b>%1</b>%2</p><ul>")
                .arg(read.read.isValid() ? esc(read.read.toLocalTime().toString(
                                               QStringLiteral("yyyy-MM-dd HH:mm t")))
                                         : QStringLiteral("Read"),
                     read.unit.isEmpty() ? QString()
                                         : QStringLiteral(" from the unit %1").arg(esc(read.unit)));
        if (read.codes.isEmpty())
            html += QStringLiteral("<li>no faults stored</li>");
        for (const QString &code : read.codes)
            html += QStringLiteral("<li>%1</li>").arg(esc(code));
        html += QStringLiteral("</ul>");
    }
    return html + QStringLiteral("</section>\n");
}

} // namespace

QString ReportHeading(const DriveRecord &record, const QString &logPath)
{
    const QString start = drivelog::DriveTitle(record, logPath);
    // The file's name alone decides whether this is an event capture; its caption then goes before
    // the same title a whole drive gets.
    if (drivelog::IsEventCaptureName(QFileInfo(logPath).fileName()))
        return drivelog::EventTitle(drivelog::EventCaption(logPath)) + u' ' + start;
    return QStringLiteral("Drive ") + start;
}

QByteArray ReportHtml(const DriveRecord &record, const DriveSummary &summary,
                      const QString &heading)
{
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, "
                       "initial-scale=1\"><title>%1</title><style>%2</style>"
                       "</head><body>\n")
            .arg(esc(heading), style());
    html += QStringLiteral("<h1>%1</h1>\n<ul class=\"facts\">").arg(esc(heading));
    // Only the value is escaped; the name goes into the markup as it stands.
    const auto fact = [&](const QString &name, const QString &value) {
        html += QStringLiteral("<li>%1<b>%2</b></li>").arg(name, esc(value));
    };
    fact(QStringLiteral("Length"), LengthText(summary.length));
    fact(QStringLiteral("Top speed"),
         TopSpeedText(record, summary).value_or(QStringLiteral("none logged")));
    for (const auto &[name, value] : drivelog::CarSummaryFacts(summary))
        fact(name, value);
    fact(QStringLiteral("Warnings"), QString::number(summary.warnings));
    fact(QStringLiteral("Critical"), QString::number(summary.criticals));
    fact(QStringLiteral("Readings"), QString::number(record.rowCount()));
    // Looked up once and used twice, so the distance among the facts and the track section appear
    // together or not at all.
    const std::optional<drivelog::DriveTrack> track = drivelog::TrackOf(record);
    if (track)
        fact(QStringLiteral("GPS distance"), *drivelog::GpsDistanceText(record));
    html += QStringLiteral(
        "</ul>\n<p class=\"note\">Warnings and Critical count the times a gauge reached its "
        "warning or its critical level. A reading is one set of every gauge's numbers as the "
        "engine control unit sent them; each gauge's lowest, average and highest are of its "
        "readings, and its time at a level runs from a reading at that level to the next "
        "reading.</p>\n");
    html += codesSection(record);
    html += QStringLiteral("<div class=\"table\"><table><tr><th>Gauge</th><th>Lowest</th>"
                           "<th>Average</th><th>Highest</th><th class=\"levels\">Time at each "
                           "level</th></tr>\n");
    // Row i must describe summary.gauges[i], as the graphs below pair them by index. For that
    // reason gauges without a reading stay in the list and are skipped in the loops.
    const QList<drivelog::SummaryRow> rows = SummaryRows(record, summary);
    for (const drivelog::SummaryRow &row : rows) {
        if (!row.read) {
            html += QStringLiteral("<tr><td>%1</td><td colspan=\"4\">no reading</td></tr>\n")
                        .arg(esc(row.gauge));
            continue;
        }
        // The data-name attributes are what the narrow layout prints before each figure once the
        // header row is hidden.
        html += QStringLiteral("<tr><td>%1</td><td data-name=\"lowest\">%2</td>"
                               "<td data-name=\"average\">%3</td><td data-name=\"highest\">%4</td>"
                               "<td class=\"levels\">%5</td></tr>\n")
                    .arg(esc(row.gauge), row.lowest, row.average, row.highest,
                         row.levels.join(QStringLiteral("<br>")));
    }
    html += QStringLiteral("</table></div>\n<p class=\"key\">Dashed lines: levels;"
                           " upright marks: a level reached."
                           "<span style=\"background:%1\"></span>warning"
                           "<span style=\"background:%2\"></span>critical</p>\n")
                .arg(kWarningColour.name(), kCriticalColour.name());
    if (track)
        html += trackSection(record, *track);
    html += QStringLiteral("<div class=\"graphs\">\n");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const drivelog::SummaryRow &row = rows[i];
        if (!row.read)
            continue;
        html += QStringLiteral("<section><h2>%1</h2><p>lowest %2, average %3, highest %4</p>%5"
                               "</section>\n")
                    .arg(esc(row.gauge), row.lowest, row.average, row.highest,
                         graph(record, summary.gauges[i]));
    }
    html += QStringLiteral("</div>\n</body></html>\n");
    // Must stay UTF-8, the encoding the page's head declares.
    return html.toUtf8();
}

} // namespace vortana::report
