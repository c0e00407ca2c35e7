/*
 * Turns a frame of live readings, and separately a set of codes, into compact JSON. The live
 * object is streamed through Writer, whose calls must follow the shape of the JSON: key before a
 * member's value, item before an array element, each open matched by a close. Staleness is decided
 * once for the whole frame and handed down to its gauges, which may still be stale on their own
 * account. The codes are built with QJsonDocument instead, and both functions take a null pointer
 * as nothing read yet.
 */
#include "LiveJson.h"

#include "LiveBoard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QLocale>

#include <cmath>
#include <optional>
#include <vector>

namespace vortana::web {

namespace {

const char *levelName(Level level)
{
    switch (level) {
    case Level::Warning:
        return "warning";
    case Level::Critical:
        return "critical";
    case Level::Normal:
        break;
    }
    return "normal";
}

// The live object goes out 25 times a second to every client: it is written
// straight into one buffer, in the order QJsonDocument would give it.
class Writer
{
public:
    explicit Writer(QByteArray &out) : m_out(out) {}

    void key(const char *name)
    {
        // The flag on top stays true until the innermost bracket has its first member, so a comma
        // goes before the second and later ones.
        if (m_first.back())
            m_first.back() = false;
        else
            m_out += ',';
        m_out += '"';
        // Written without escaping, so a name must hold no quote, backslash or control character.
        m_out += name;
        m_out += "\":";
    }
    void open(char bracket)
    {
        m_out += bracket;
        m_first.push_back(true);
    }
    void close(char bracket)
    {
        m_out += bracket;
        m_first.pop_back();
    }
    void item()
    {
        if (m_first.back())
            m_first.back() = false;
        else
            m_out += ',';
    }
    void text(const QString &value)
    {
        m_out += '"';
        for (const char c : value.toUtf8()) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                m_out += '\\';
                m_out += c;
            } else if (u < 0x20) {
                m_out += "\\u00";
                m_out += "0123456789abcdef"[u >> 4];
                m_out += "0123456789abcdef"[u & 15];
            } else {
                m_out += c;
            }
        }
        m_out += '"';
    }
    // JSON has no NaN or infinity: a number that is none is null.
    void number(const std::optional<double> &value)
    {
        if (value && std::isfinite(*value))
            m_out += QByteArray::number(*value, 'g', QLocale::FloatingPointShortest);
        else
            m_out += "null";
    }
    void boolean(bool value) { m_out += value ? "true" : "false"; }

private:
    QByteArray &m_out;
    // One flag for each open bracket, above one for the top level, so back() has an element even
    // before the first open.
    std::vector<bool> m_first{true};
};

// Three decimals are finer than a bar's pixel on any screen.
double rounded(double fraction)
{
    // 0.66667 becomes 666.67, then 667, then 0.667. A NaN stays one and is written as null.
    return std::round(fraction * 1000.0) / 1000.0;
}

void writeGauge(Writer &w, const LiveGauge &gauge, bool frameStale, qint64 nowMs)
{
    const bool read = gauge.readAtMs >= 0 && gauge.value;
    // -1 marks a gauge that was never read and goes out as null. It is not above kStaleMs, so such
    // a gauge turns stale through read, not through its age.
    const qint64 age = gauge.readAtMs >= 0 ? nowMs - gauge.readAtMs : -1;
    w.item();
    w.open('{');
    w.key("ageMs");
    w.number(age >= 0 ? std::optional<double>(double(age)) : std::nullopt);
    w.key("caption");
    w.text(gauge.caption);
    w.key("fill");
    w.number(rounded(gauge.fill));
    w.key("level");
    w.text(QLatin1String(levelName(gauge.level)));
    w.key("number");
    w.number(gauge.number);
    w.key("peak");
    w.number(gauge.peak);
    w.key("peakFill");
    w.number(gauge.peakFill ? std::optional<double>(rounded(*gauge.peakFill)) : std::nullopt);
    w.key("stale");
    // An age of exactly 1000 ms still counts as live, 1001 ms does not.
    w.boolean(frameStale || !read || age > kStaleMs);
    w.key("text");
    w.text(gauge.text);
    w.key("unit");
    w.text(gauge.unit);
    w.key("value");
    w.number(gauge.value);
    w.close('}');
}

void writeGauges(Writer &w, const char *name, const std::vector<LiveGauge> &gauges, bool stale,
                 qint64 nowMs)
{
    w.key(name);
    w.open('[');
    for (const LiveGauge &gauge : gauges)
        writeGauge(w, gauge, stale, nowMs);
    w.close(']');
}

} // namespace

bool FrameStale(const LiveFrame *frame, qint64 nowMs)
{
    return !frame || nowMs - frame->frameAtMs > kStaleMs;
}

QByteArray LiveJson(const LiveFrame *frame, qint64 nowMs)
{
    const bool stale = FrameStale(frame, nowMs);
    // Serves for both lists when there is no frame, so they are written as empty arrays and not
    // left out.
    static const std::vector<LiveGauge> kNone;
    QByteArray out;
    out.reserve(6 * 1024);
    Writer w(out);
    w.open('{');
    w.key("ageMs");
    w.number(frame ? std::optional<double>(double(nowMs - frame->frameAtMs)) : std::nullopt);
    writeGauges(w, "car", frame ? frame->car : kNone, stale, nowMs);
    w.key("critical");
    w.open('[');
    if (frame) {
        for (const QString &name : frame->critical) {
            w.item();
            w.text(name);
        }
    }
    w.close(']');
    writeGauges(w, "gauges", frame ? frame->gauges : kNone, stale, nowMs);
    w.key("stale");
    w.boolean(stale);
    w.key("title");
    w.text(frame ? frame->title : QString());
    w.close('}');
    return out;
}

QByteArray CodesJson(const LiveCodes *codes)
{
    QJsonArray lines;
    if (codes) {
        for (const QString &line : codes->lines)
            lines.append(line);
    }
    // Without codes the identity is an empty string, while readAt is null, as it is for an invalid
    // time.
    const QJsonObject object{
        {QStringLiteral("read"), codes && codes->read},
        {QStringLiteral("identity"), codes ? codes->identity : QString()},
        {QStringLiteral("lines"), lines},
        {QStringLiteral("readAt"), codes && codes->readAt.isValid()
                                       ? QJsonValue(codes->readAt.toUTC().toString(Qt::ISODate))
                                       : QJsonValue()},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace vortana::web
