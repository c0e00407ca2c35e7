/*
 * Turns a text such as "00+01:ramp:90-115:60s,hold:115" into a list of timed legs, and tells which
 * byte a register shows at a given millisecond. ParseCourse splits off the registers before the
 * first colon, since their number sets the largest value allowed, and then has legOf read the legs
 * one by one. At play time byteAt asks valueAt, which finds the leg by adding up lengths, and cuts
 * the value into the byte of the register asked for.
 */
#include "Course.h"

#include <QRegularExpression>

#include <cmath>

namespace vortana::ecusim {

namespace {

struct ShapeName
{
    CourseLeg::Shape shape;
    const char *name;
};

// Compared with text that ParseCourse has already lowered, so the names here must stay in lower
// case.
constexpr ShapeName kShapes[] = {
    {CourseLeg::Shape::Hold, "hold"},
    {CourseLeg::Shape::Step, "step"},
    {CourseLeg::Shape::Ramp, "ramp"},
};

std::optional<quint8> registerOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    if (!ok || text.isEmpty() || text.size() > 2)
        return std::nullopt;
    return quint8(value);
}

std::optional<int> valueOf(const QString &text, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 0 || value > maximum)
        return std::nullopt;
    return value;
}

// "60s", "1.5s": whole milliseconds, more than none.
std::optional<qint64> lengthOf(const QString &text)
{
    if (!text.endsWith(QLatin1Char('s')))
        return std::nullopt;
    bool ok = false;
    const double seconds = text.chopped(1).toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 24 * 3600)
        return std::nullopt;
    // A tiny length such as 0.0004s would round to 0, which valueAt takes for a leg without end;
    // it becomes 1 ms instead.
    return std::max<qint64>(1, std::llround(seconds * 1000));
}

std::optional<CourseLeg> legOf(const QString &text, int maximum, QString *why)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const ShapeName *shape = nullptr;
    for (const ShapeName &row : kShapes) {
        if (parts.front() == QLatin1String(row.name))
            shape = &row;
    }
    if (!shape) {
        *why = QStringLiteral("%1 is none of hold, step, ramp").arg(parts.front());
        return std::nullopt;
    }
    CourseLeg leg;
    leg.shape = shape->shape;
    const bool held = leg.shape == CourseLeg::Shape::Hold;
    if (parts.size() < 2 || parts.size() > 3 || (!held && parts.size() != 3)) {
        *why = held ? QStringLiteral("hold takes a value and may take a length: hold:165:30s")
                    : QStringLiteral("%1 takes two values and a length: %1:90-115:60s")
                          .arg(parts.front());
        return std::nullopt;
    }
    // A hold's single value is both front and back of this list, so from and to come out equal. A
    // minus sign counts as a separator, so "-5" leaves an empty first value and is refused.
    const QStringList values = parts[1].split(QLatin1Char('-'));
    const std::optional<int> from = valueOf(values.front(), maximum);
    const std::optional<int> to = valueOf(values.back(), maximum);
    if (!from || !to || values.size() != (held ? 1 : 2)) {
        *why = QStringLiteral("%1 is not a value from 0 to %2%3")
                   .arg(parts[1])
                   .arg(maximum)
                   .arg(held ? QString() : QStringLiteral(", then another: 90-115"));
        return std::nullopt;
    }
    leg.from = *from;
    leg.to = *to;
    if (parts.size() == 3) {
        const std::optional<qint64> ms = lengthOf(parts[2]);
        if (!ms) {
            *why = QStringLiteral("%1 is not a length in seconds such as 60s").arg(parts[2]);
            return std::nullopt;
        }
        leg.ms = *ms;
    }
    return leg;
}

} // namespace

int Course::valueAt(qint64 ms) const
{
    qint64 start = 0;
    for (const CourseLeg &leg : legs) {
        const qint64 in = ms - start;
        if (leg.ms == 0 || in < leg.ms) {
            if (leg.shape != CourseLeg::Shape::Ramp || leg.ms == 0)
                return leg.from;
            // For 90-115 over 60 s, 30 s in gives 90 + 25 * 30000 / 60000 = 102.5, rounded to 103.
            return int(std::lround(leg.from + double(leg.to - leg.from) * double(in) / leg.ms));
        }
        start += leg.ms;
    }
    // Past the end of the last leg its second value stays for good.
    return legs.isEmpty() ? 0 : legs.back().to;
}

// None means that the course does not drive this register, which a byte of 0 could not tell.
std::optional<quint8> Course::byteAt(int reg, qint64 ms) const
{
    if (reg != high && (!low || reg != *low))
        return std::nullopt;
    const int value = valueAt(ms);
    if (!low)
        return quint8(value);
    // A value of 300 is 0x012C: the high register shows 1 and the low one 44.
    return reg == high ? quint8(value >> 8) : quint8(value & 0xFF);
}

std::optional<Course> ParseCourse(const QString &text, QString *why)
{
    QString reason;
    auto fail = [&](const QString &what) -> std::optional<Course> {
        if (why)
            *why = QStringLiteral("bad course %1: %2").arg(text, what);
        return std::nullopt;
    };
    const QString trimmed = text.trimmed().toLower();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return fail(QStringLiteral("it starts with a register, such as 08:hold:165"));
    Course course;
    const QStringList pair = trimmed.left(colon).split(QLatin1Char('+'));
    const std::optional<quint8> high = registerOf(pair.front());
    const std::optional<quint8> low = registerOf(pair.back());
    // With a single register front and back are the same text, so equal numbers are an error only
    // in a pair.
    if (!high || !low || pair.size() > 2 || (pair.size() == 2 && *high == *low))
        return fail(QStringLiteral("%1 is not a register in hex (08) or a pair (00+01)")
                        .arg(trimmed.left(colon)));
    course.high = *high;
    if (pair.size() == 2)
        course.low = *low;
    const int maximum = course.low ? 0xFFFF : 0xFF;
    const QStringList legs = trimmed.mid(colon + 1).split(QLatin1Char(','));
    for (const QString &legText : legs) {
        const std::optional<CourseLeg> leg = legOf(legText.trimmed(), maximum, &reason);
        if (!leg)
            return fail(reason);
        course.legs.append(*leg);
    }
    // valueAt stops at a leg of length 0, so legs behind it would never be reached.
    for (qsizetype i = 0; i + 1 < course.legs.size(); ++i) {
        if (course.legs[i].ms == 0)
            return fail(QStringLiteral("only the last leg may last for ever: give it a length"));
    }
    return course;
}

} // namespace vortana::ecusim
