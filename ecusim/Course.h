#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace vortana::ecusim {

// One stretch of a course: a value held, a step from one value to another after
// a while, or a straight ramp between two values over a while.
struct CourseLeg
{
    enum class Shape
    {
        Hold,
        Step,
        Ramp
    };
    Shape shape = Shape::Hold;
    int from = 0;
    int to = 0;    // Hold: the same as from
    qint64 ms = 0; // how long the leg lasts; 0 on the last leg: for ever
    friend bool operator==(const CourseLeg &, const CourseLeg &) = default;
};

// A register (or a pair, high byte first) that follows a course of raw values
// from the unit's start, in place of the engine's own reading. After the last
// leg the last value holds.
struct Course
{
    quint8 high = 0;
    std::optional<quint8> low; // set: a two-byte value, its low byte in this register
    QList<CourseLeg> legs;

    // The raw value at this time since the unit started.
    int valueAt(qint64 ms) const;
    // This register's byte at this time, or nothing when the course does not drive it.
    std::optional<quint8> byteAt(int reg, qint64 ms) const;
    friend bool operator==(const Course &, const Course &) = default;
};

// "REG:LEG,LEG..." where REG is a register in hex ("08") or a pair ("00+01") and
// each leg is hold:V[:Ns], step:A-B:Ns or ramp:A-B:Ns, values in decimal (0 to
// 255, a pair to 65535), seconds as 60s or 1.5s. Nothing, with a reason, when bad.
std::optional<Course> ParseCourse(const QString &text, QString *why = nullptr);

} // namespace vortana::ecusim
