/*
 * Turns the port and units kept as INI text into typed values and back. SetUnits changes only the
 * choices in memory, so new units reach the file once WriteStoredChoices runs after it.
 */
#include "StoredChoices.h"

#include "AppState.h"
#include "IniFile.h"
#include "LeadingNumber.h"
#include "Paths.h"

namespace vortana {

namespace {
const QString kSection = QStringLiteral("frmMain");
const QString kComPortKey = QStringLiteral("Com Port");
const QString kTypeUnitsKey = QStringLiteral("TypeUnits");
} // namespace

StoredChoices ReadStoredChoices(const QString &home)
{
    const QString ini = HomeFile(home, QStringLiteral("Local.Ini"));
    StoredChoices stored;
    const double port = LeadingNumber(ReadIniValue(kSection, kComPortKey, ini));
    // Compared as a double, not cut to a whole number first: 2.5 equals no candidate, so comPort
    // keeps its default of 1.
    for (int candidate = 1; candidate <= 4; ++candidate) {
        if (port == candidate)
            stored.comPort = candidate;
    }
    // The text must match exactly: "02" reads as metric.
    stored.english = ReadIniValue(kSection, kTypeUnitsKey, ini) == QLatin1String("2");
    return stored;
}

bool WriteStoredChoices(const UserChoices &choices, const QString &localIniPath)
{
    // The port is not range-checked here: a ComPort of 7 is stored as "7" and reads back as 1.
    return WriteIniValues({{kSection, kComPortKey, QString::number(choices.ComPort)},
                           {kSection, kTypeUnitsKey, choices.TypeUnits}},
                          localIniPath);
}

void SetUnits(UserChoices &choices, bool english)
{
    choices.TypeUnits = english ? QStringLiteral("2") : QStringLiteral("1");
    choices.SpeedUnit = english ? QStringLiteral("MPH") : QStringLiteral("KPH");
    choices.TemperatureUnit = english ? QStringLiteral("F") : QStringLiteral("C");
}

} // namespace vortana
