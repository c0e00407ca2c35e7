#include "LiveJson.h"

#include "LiveBoard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vortana::web {

namespace {

QString levelName(Level level)
{
    switch (level) {
    case Level::Warning:
        return QStringLiteral("warning");
    case Level::Critical:
        return QStringLiteral("critical");
    case Level::Normal:
        break;
    }
    return QStringLiteral("normal");
}

// JSON has no NaN or infinity: a number that is none is null.
QJsonValue numberOrNull(const std::optional<double> &number)
{
    return number && std::isfinite(*number) ? QJsonValue(*number) : QJsonValue();
}

// Three decimals are finer than a bar's pixel on any screen.
double rounded(double fraction)
{
    return std::round(fraction * 1000.0) / 1000.0;
}

QJsonObject gaugeObject(const LiveGauge &gauge, bool frameStale, qint64 nowMs)
{
    const bool read = gauge.readAtMs >= 0 && gauge.value;
    const qint64 age = gauge.readAtMs >= 0 ? nowMs - gauge.readAtMs : -1;
    QJsonObject object{
        {QStringLiteral("number"), gauge.number},
        {QStringLiteral("caption"), gauge.caption},
        {QStringLiteral("unit"), gauge.unit},
        {QStringLiteral("text"), gauge.text},
        {QStringLiteral("value"), numberOrNull(gauge.value)},
        {QStringLiteral("level"), levelName(gauge.level)},
        {QStringLiteral("fill"), rounded(gauge.fill)},
        {QStringLiteral("peak"), numberOrNull(gauge.peak)},
        {QStringLiteral("peakFill"),
         gauge.peakFill ? QJsonValue(rounded(*gauge.peakFill)) : QJsonValue()},
        {QStringLiteral("ageMs"), age >= 0 ? QJsonValue(age) : QJsonValue()},
        {QStringLiteral("stale"), frameStale || !read || age > kStaleMs},
    };
    return object;
}

} // namespace

bool FrameStale(const LiveFrame *frame, qint64 nowMs)
{
    return !frame || nowMs - frame->frameAtMs > kStaleMs;
}

QByteArray LiveJson(const LiveFrame *frame, qint64 nowMs)
{
    const bool stale = FrameStale(frame, nowMs);
    QJsonArray gauges;
    QJsonArray car;
    QJsonArray critical;
    if (frame) {
        for (const LiveGauge &gauge : frame->gauges)
            gauges.append(gaugeObject(gauge, stale, nowMs));
        for (const LiveGauge &reading : frame->car)
            car.append(gaugeObject(reading, stale, nowMs));
        for (const QString &name : frame->critical)
            critical.append(name);
    }
    const QJsonObject object{
        {QStringLiteral("title"), frame ? frame->title : QString()},
        {QStringLiteral("stale"), stale},
        {QStringLiteral("ageMs"), frame ? QJsonValue(nowMs - frame->frameAtMs) : QJsonValue()},
        {QStringLiteral("critical"), critical},
        {QStringLiteral("gauges"), gauges},
        {QStringLiteral("car"), car},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray CodesJson(const LiveCodes *codes)
{
    QJsonArray lines;
    if (codes) {
        for (const QString &line : codes->lines)
            lines.append(line);
    }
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
