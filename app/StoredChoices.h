#pragma once

#include <QString>

namespace vortana {

struct UserChoices;

// The port and units the main menu keeps in Local.Ini, section [frmMain]: "Com Port"
// (1 to 4) and "TypeUnits" (1 metric, 2 English). The screens and the link doctor
// read them the same way.
struct StoredChoices
{
    int comPort = 1;
    bool english = false;
};

// From the home's Local.Ini: a port whose leading number is not 1 to 4 is port 1; any
// TypeUnits but "2" is metric. A missing file or key reads as the defaults.
StoredChoices ReadStoredChoices(const QString &home);

// Both choices in one replacement of the file, so a power cut never leaves the new port
// beside the old units. False when the file could not be written.
bool WriteStoredChoices(const UserChoices &choices, const QString &localIniPath);

// TypeUnits and the units the readings are shown in: KPH and C, or MPH and F.
void SetUnits(UserChoices &choices, bool english);

} // namespace vortana
