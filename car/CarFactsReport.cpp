/*
 * Builds the text report on the car's facts and on the readings they allow. CarFactsReport lists
 * the keys from facts.read with value and use, then builds a CarComputer that is fed no frames and
 * asks it which readings are available, so the report follows the same rules as a live session.
 * StreamedOfRegisters turns a plain list of register numbers into the streamed inputs that the
 * report takes.
 */
#include "CarFactsReport.h"

#include "AppState.h"
#include "CarInputs.h"

namespace vortana::car {

namespace {

// The readings each key serves, as the doctor names them.
struct KeyUse
{
    const char *key;
    const char *serves;
};
// The keys must match the names ReadCarFacts asks for. A key read there without a row here still
// gets its line, but with nothing after "for".
constexpr KeyUse kUses[] = {
    {"Enabled", "the car page and every computed reading"},
    {"Tyre", "TRUE SPEED (with TyreStock), GEAR"},
    {"TyreStock", "TRUE SPEED (with Tyre)"},
    {"FinalDrive", "TRUE SPEED (with FinalDriveStock), GEAR"},
    {"FinalDriveStock", "TRUE SPEED (with FinalDrive)"},
    {"Gears", "GEAR"},
    {"SpeedFactor", "TRUE SPEED, in place of the tyre and final drive ratios"},
    {"InjectorCc", "FUEL FLOW, ECONOMY, the trip's fuel"},
    {"InjectorLatencyMs", "FUEL FLOW (none set: 0)"},
    {"Cylinders", "FUEL FLOW, ECONOMY, the trip's fuel"},
    {"InjectionsPerCycle", "INJ DUTY, FUEL FLOW, ECONOMY"},
};

QString servesOf(const QString &key)
{
    for (const KeyUse &use : kUses) {
        if (key == QLatin1String(use.key))
            return QLatin1String(use.serves);
    }
    return {};
}

QString valueOf(const CarFacts &facts, const FactRead &read)
{
    if (!read.text)
        return QStringLiteral("not set");
    // Both texts go in through one arg call, so a "%2" typed into the ini value is printed as it
    // stands and not taken for a placeholder.
    if (!read.problem.isEmpty())
        return QStringLiteral("\"%1\" unreadable: %2").arg(*read.text, read.problem);
    // This point is reached with a text that had no problem; the circumference is added so that
    // two sizes can be compared by eye.
    if (read.key == QLatin1String("Tyre") && facts.tyre)
        return QStringLiteral("%1 (%2 mm round)")
            .arg(read.text->trimmed())
            .arg(facts.tyre->circumferenceMm(), 0, 'f', 1);
    if (read.key == QLatin1String("TyreStock") && facts.tyreStock)
        return QStringLiteral("%1 (%2 mm round)")
            .arg(read.text->trimmed())
            .arg(facts.tyreStock->circumferenceMm(), 0, 'f', 1);
    return read.text->trimmed();
}

} // namespace

StreamedInputs StreamedOfRegisters(const QList<int> &requested)
{
    RegisterTables registers;
    for (const int reg : requested) {
        // Numbers outside the table are skipped, as they would index past its end.
        if (reg >= 0 && reg < int(registers.RequestedRegisters.size()))
            registers.RequestedRegisters[reg] = true;
    }
    return StreamedOf(registers);
}

QStringList CarFactsReport(const CarFacts &facts, std::optional<StreamedInputs> streamed)
{
    QStringList lines;
    lines << (facts.enabled ? QStringLiteral("Car: on ([Car] Enabled)")
                            : QStringLiteral("Car: off ([Car] Enabled is not True)"));
    // The negative width pads the key and its colon on the right to 20 characters, which lines the
    // values up.
    for (const FactRead &read : facts.read)
        lines << QStringLiteral("  %1 %2, for %3")
                     .arg(read.key + u':', -20)
                     .arg(valueOf(facts, read), servesOf(read.key));
    // With the car off the list of keys is still printed, but no reading is judged.
    if (!facts.enabled)
        return lines;
    // Without a stream the inputs are taken as present, so a reading shown as off is off because
    // of the facts; the closing line says so.
    const CarComputer computer(facts, false,
                               streamed.value_or(StreamedInputs{true, true, true, true}));
    if (const auto correction = facts.speedCorrection())
        lines << QStringLiteral("  the speed gauge's number x %1 is the true speed")
                     .arg(*correction, 0, 'f', 4);
    for (const CarReadingRow &row : kCarReadings) {
        lines << (computer.available(row.reading)
                      ? QStringLiteral("  %1 on").arg(row.caption())
                      : QStringLiteral("  %1 off: %2")
                            .arg(row.caption(), computer.whyNot(row.reading)));
    }
    // The run times have no row in kCarReadings, so they get their own line, tied to TRUE SPEED.
    lines << (computer.available(CarReading::TrueSpeed)
                  ? QStringLiteral("  the 0-100 km/h and 400 m times on")
                  : QStringLiteral("  the 0-100 km/h and 400 m times off: TRUE SPEED is off"));
    if (!streamed)
        lines << QStringLiteral("  (judged on the facts alone: the stream did not run)");
    return lines;
}

} // namespace vortana::car
