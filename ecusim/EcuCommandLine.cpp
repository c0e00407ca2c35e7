/*
 * Turns command-line flags into an EcuOptions and reports the first bad value as readable text.
 * AddEcuOptions() registers the flags with their help and defaults; once the parser has processed
 * the arguments, EcuOptionsFromParser() reads them back in a fixed order. Flags with a syntax of
 * their own go through the Parse functions, while the plain whole numbers share one table that
 * drives both registering and reading. Defaults are registered as text, so a flag left out passes
 * through the same parsing as one typed in.
 */
#include "EcuCommandLine.h"

#include <limits>

namespace vortana::ecusim {

namespace {

// One whole-number flag. The upper limit is not stored, because the reader holds every row to the
// largest int.
struct IntFlag
{
    const char *name;
    // Where the value is stored; null marks the seed, which is kept as a quint64 and so cannot be
    // reached through a pointer to an int member.
    int EcuOptions::*field;
    // Lowest value accepted, itself included: 1 where a count of zero frames is refused, 0
    // elsewhere.
    int minimum;
    const char *help;
};

// A new int option needs only a row here: its registration, default, range check and storing all
// follow from the table.
constexpr IntFlag kIntFlags[] = {
    {"seed", nullptr, 0, "Seed of the engine model and of garbage bytes."},
    {"reply-latency", &EcuOptions::replyLatencyMs, 0, "Milliseconds before any answer."},
    {"late-delay", &EcuOptions::lateDelayMs, 0,
     "Fault late: extra milliseconds before every answer."},
    {"bad-frame-every", &EcuOptions::badFrameEvery, 1,
     "Faults garbage and wrong-length: spoil every n-th frame."},
    {"garbage-bytes", &EcuOptions::garbageBytes, 0,
     "Fault garbage: stray bytes after each spoilt frame."},
    {"flood-bytes", &EcuOptions::floodBytes, 0, "Fault flood: bytes in the burst."},
    {"flood-after", &EcuOptions::floodAfterFrames, 0, "Fault flood: frames sent before the burst."},
    {"hang-up-after", &EcuOptions::hangUpAfterFrames, 1,
     "Fault hang-up: frames of the data stream sent before the line drops."},
    {"write-batch", &EcuOptions::writeBatchMs, 0,
     "Milliseconds of due bytes sent in one write; 0 writes every byte on its own, "
     "as a serial line delivers them."},
    {"silent-for", &EcuOptions::silentForSeconds, 0,
     "Hear nothing for the first n seconds, as a unit with the ignition off, then answer."},
};

// The air the engine model starts in; a hotter engine is a course of its coolant.
constexpr int kAmbientLowestC = -40;
// Both limits are accepted values, and they feed the help text and the error message as well as
// the check, so the three stay in step.
constexpr int kAmbientHighestC = 80;

// Takes the default from a default-constructed EcuOptions, so the number shown in the help cannot
// drift from the one the struct starts with.
int defaultOf(const IntFlag &flag)
{
    // Built once, on the first call, and shared by all rows.
    static const EcuOptions defaults;
    return flag.field ? defaults.*flag.field : static_cast<int>(defaults.seed);
}

} // namespace

// Call this before the parser processes the arguments, and on the same parser that
// EcuOptionsFromParser() will read, since the reader looks each flag up by the names given here.
void AddEcuOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("registers"),
                      QStringLiteral("Registers the unit offers: default, all, none, or hex "
                                     "numbers and ranges such as 00-0D,0F,11."),
                      QStringLiteral("list"), QStringLiteral("default")});
    // The list of modes comes from the fault table, so a fault added there shows up in the help by
    // itself.
    parser.addOption(
        {QStringLiteral("fault"),
         QStringLiteral("Misbehaviour: %1.").arg(FaultNames().join(QStringLiteral(", "))),
         QStringLiteral("mode"), QStringLiteral("none")});
    parser.addOption({QStringLiteral("wake"),
                      QStringLiteral("The three wake-up bytes the unit listens for, in hex."),
                      QStringLiteral("hex"), QStringLiteral("FFFFEF")});
    parser.addOption({QStringLiteral("codes"),
                      QStringLiteral("Stored fault codes, code:starts (0: present now), "
                                     "such as 13:0,08:3; none: no fault; unoffered: a unit "
                                     "that does not answer the fault code commands."),
                      QStringLiteral("list"), QStringLiteral("none")});
    // The default bytes are written out as hex because the reader runs the text through
    // ParseIdentity() even when the flag is absent.
    parser.addOption({QStringLiteral("identity"),
                      QStringLiteral("The bytes the unit answers to 0xD0, in hex: 22 for the units "
                                     "whose part number is known, later units up to 255."),
                      QStringLiteral("hex"),
                      QString::fromLatin1(DefaultIdentity().toHex().toUpper())});
    parser.addOption({QStringLiteral("ambient"),
                      QStringLiteral("Temperature the engine starts from, in degrees Celsius, "
                                     "from %1 to %2. To drive the coolant beyond, use --course.")
                          .arg(kAmbientLowestC)
                          .arg(kAmbientHighestC),
                      QStringLiteral("celsius"), QStringLiteral("18")});
    // Registered without a default, so the reader gets an empty list and drives no register when
    // the flag is absent.
    parser.addOption(
        {QStringLiteral("course"),
         QStringLiteral(
             "Drive a register along a course of raw values, timed from the unit's start, in "
             "place of the engine's own reading: REG:LEG,LEG... with REG in hex (08), or a "
             "two-byte pair high byte first (00+01), and each leg hold:V[:Ns] (V, for N "
             "seconds), step:A-B:Ns (A for N seconds, then B) or ramp:A-B:Ns (A to B in N "
             "seconds); values are decimal, 0 to 255 (a pair to 65535), and the last one "
             "holds. 08:hold:165 holds the coolant at 115 degrees Celsius (the byte is the "
             "degrees plus 50); 08:ramp:130-165:60s warms it from 80 to 115 in a minute; "
             "00+01:ramp:60-560:20s runs the engine from 750 to 7000 rpm (12.5 rpm each). A "
             "register with a course is offered. May be given more than once."),
         QStringLiteral("course")});
    for (const IntFlag &flag : kIntFlags) {
        parser.addOption({QString::fromLatin1(flag.name), QString::fromLatin1(flag.help),
                          QStringLiteral("n"), QString::number(defaultOf(flag))});
    }
}

// Stops at the first bad value, so one error is reported at a time and no half-filled options get
// out. The error text is left untouched on success.
std::optional<EcuOptions> EcuOptionsFromParser(const QCommandLineParser &parser, QString *error)
{
    // Lets each check return its failure in one statement; a caller that passes no error string
    // still gets the empty result.
    auto fail = [error](const QString &why) -> std::optional<EcuOptions> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    EcuOptions options;
    // For a flag given more than once, value() yields the last one; only the courses are read as a
    // list.
    const std::optional<RegisterSet> offered = ParseRegisterList(parser.value("registers"));
    if (!offered)
        return fail(QStringLiteral("bad register list: %1").arg(parser.value("registers")));
    options.offered = *offered;

    const std::optional<Fault> fault = ParseFault(parser.value("fault"));
    if (!fault)
        return fail(QStringLiteral("unknown fault: %1").arg(parser.value("fault")));
    options.fault = *fault;

    const std::optional<std::array<quint8, 3>> wake = ParseWakeBytes(parser.value("wake"));
    if (!wake)
        return fail(QStringLiteral("bad wake-up bytes: %1").arg(parser.value("wake")));
    options.wakeBytes = *wake;

    // The word "unoffered" has to be caught here, since ParseStoredCodes() would reject it as a
    // code without a start count. The stored codes then fall back to the no-fault entry.
    options.offersCodes = parser.value("codes").trimmed().toLower() != QLatin1String("unoffered");
    const std::optional<StoredCodes> codes =
        options.offersCodes ? ParseStoredCodes(parser.value("codes")) : NoFaultsStored();
    if (!codes)
        return fail(QStringLiteral("bad fault codes: %1").arg(parser.value("codes")));
    options.codes = *codes;

    const std::optional<QByteArray> identity = ParseIdentity(parser.value("identity"));
    if (!identity)
        return fail(
            QStringLiteral("bad identity (22 bytes in hex): %1").arg(parser.value("identity")));
    options.identity = *identity;

    bool ok = false;
    options.ambientC = parser.value("ambient").toDouble(&ok);
    if (!ok || !(options.ambientC >= kAmbientLowestC && options.ambientC <= kAmbientHighestC))
        return fail(QStringLiteral("bad ambient temperature: %1 (from %2 to %3 degrees Celsius; "
                                   "--course drives the coolant beyond)")
                        .arg(parser.value("ambient"))
                        .arg(kAmbientLowestC)
                        .arg(kAmbientHighestC));

    // Runs after the register list is stored, because that assignment would wipe the bits set
    // here. With --registers none and --course 00+01:ramp:60-560:20s, registers 00 and 01 are
    // offered and no others. Courses keep their command-line order, and when two drive the same
    // register, EcuModel writes the later one last.
    for (const QString &text : parser.values(QStringLiteral("course"))) {
        QString why;
        const std::optional<Course> course = ParseCourse(text, &why);
        if (!course)
            return fail(why);
        options.courses.append(*course);
        options.offered.set(course->high);
        if (course->low)
            options.offered.set(*course->low);
    }

    for (const IntFlag &flag : kIntFlags) {
        const QString text = parser.value(QString::fromLatin1(flag.name));
        // Read as 64 bits so the limits are checked before narrowing: 3000000000 parses but is
        // refused as above 2147483647, and the casts below cannot lose digits. An
        // --bad-frame-every of 0 fails on its minimum of 1.
        const qlonglong value = text.toLongLong(&ok);
        if (!ok || value < flag.minimum || value > std::numeric_limits<int>::max())
            return fail(QStringLiteral("bad value for --%1: %2").arg(flag.name, text));
        if (flag.field)
            options.*flag.field = static_cast<int>(value);
        else
            options.seed = static_cast<quint64>(value);
    }
    return options;
}

} // namespace vortana::ecusim
