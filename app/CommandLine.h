#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace vortana {

struct CommandLine
{
    QString home; // the runtime home folder
    bool demo = false;
    QString record; // the wire capture to write, empty for none
};

// Parses --home DIR (else $VORTANA_HOME, else the executable's folder),
// --demo and --record FILE; --help and --version print and exit as usual.
CommandLine ParseCommandLine(const QCoreApplication &app);

// True when the arguments ask for help or the version, which need no windows.
bool AsksOnlyForInformation(int argc, char *argv[]);

} // namespace vortana
