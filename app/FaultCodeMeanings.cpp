/*
 * Supplies the starting text of the fault code file from a built-in table, and looks codes up in
 * the home's copy of that file. The lookups never fall back to the table: a code whose line was
 * removed from the file has no description, even if the table knows it. FaultCodeMeaning builds on
 * FaultCodeDescription and adds the replacement text.
 */
#include "FaultCodeMeanings.h"

#include "IniFile.h"
#include "Paths.h"

namespace vortana {

namespace {
struct MeaningRow
{
    const char *code;
    const char *meaning;
};

// Used only to build the default text, one line per row in this order; changing a row leaves files
// already written as they are.
constexpr MeaningRow kTypicalMeanings[] = {
    {"11", "crank angle sensor (camshaft position sensor)"},
    {"12", "air flow meter"},
    {"13", "engine coolant temperature sensor"},
    {"14", "vehicle speed sensor"},
    {"21", "ignition signal"},
    {"22", "fuel pump"},
    {"23", "idle switch"},
    {"24", "throttle valve switch / park-neutral switch"},
    {"25", "idle speed control valve"},
    {"28", "cooling fan circuit"},
    {"31", "engine control unit"},
    {"32", "EGR function"},
    {"33", "oxygen sensor (front, or left bank)"},
    {"34", "knock sensor"},
    {"35", "exhaust gas temperature sensor"},
    {"36", "EGR back-pressure transducer"},
    {"37", "knock sensor / closed loop control"},
    {"38", "closed loop control, right bank"},
    {"41", "intake air temperature sensor"},
    {"42", "fuel temperature sensor"},
    {"43", "throttle position sensor"},
    {"45", "injector leak"},
    {"47", "crankshaft position sensor"},
    {"51", "injector circuit"},
    {"53", "oxygen sensor (rear, or right bank)"},
    {"54", "automatic transmission control signal"},
    {"55", "no malfunction"},
    {"63", "cylinder 6 misfire"},
    {"64", "cylinder 5 misfire"},
    {"65", "cylinder 4 misfire"},
    {"66", "cylinder 3 misfire"},
    {"67", "cylinder 2 misfire"},
    {"68", "cylinder 1 misfire"},
};

// Has to match the "[Codes]" header in the default text, or the lookups would find none of its
// lines.
const QString kSection = QStringLiteral("Codes");
} // namespace

QString DefaultFaultCodesIni()
{
    // The second comment line contains an '=', but the ini reader skips it because the text before
    // that sign begins with ';'.
    QString text = QStringLiteral(
        "; What the fault codes of the engine control unit mean: one line per code,\n"
        "; its two digits, '=', the meaning. These are the meanings commonly published;\n"
        "; some engines differ, so change a line to what the engine's manual says.\n"
        "; A code without a line is shown as CODE and its digits.\n"
        "[Codes]\n");
    for (const MeaningRow &row : kTypicalMeanings)
        text += QStringLiteral("%1=%2\n").arg(QLatin1String(row.code), QLatin1String(row.meaning));
    return text;
}

QString FaultCodeDescription(const QString &home, const QString &code)
{
    // A missing file, section or key reads as empty text, the same as a line with nothing after
    // its '='.
    return ReadIniValue(kSection, code, HomeFile(home, QLatin1String(kFaultCodesFile))).trimmed();
}

QString FaultCodeMeaning(const QString &home, const QString &code)
{
    // Both a missing line and an empty one such as "13=" give "CODE 13".
    const QString meaning = FaultCodeDescription(home, code);
    return meaning.isEmpty() ? QStringLiteral("CODE ") + code : meaning;
}

} // namespace vortana
